#include "app/show_modal.h"

#include <QEvent>
#include <QEventLoop>

namespace tarvol {
namespace {

class QuitOnHide : public QObject {
 public:
  explicit QuitOnHide(QEventLoop& loop) : loop_(loop) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) loop_.quit();
    return false;
  }

 private:
  QEventLoop& loop_;
};

}  // namespace

void ShowModal(QWidget& window) {
  QEventLoop loop;
  QuitOnHide watcher(loop);
  window.installEventFilter(&watcher);
  window.setWindowModality(Qt::ApplicationModal);
  window.show();
  window.raise();
  window.activateWindow();
  if (window.isVisible()) loop.exec();
  window.removeEventFilter(&watcher);
}

}  // namespace tarvol
