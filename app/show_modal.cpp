#include "app/show_modal.h"

#include <QEvent>
#include <QEventLoop>

namespace tarvol {
namespace {

class QuitOnHide : public QObject {
 public:
  explicit QuitOnHide(QEventLoop& loop) : loop_(loop) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // Only hiding closes it; a window manager's minimising also hides it,
    // spontaneously, and the window is still open then.
    if (event->type() == QEvent::Hide && !event->spontaneous()) loop_.quit();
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
