#include "app/windows/show_modal.h"

#include <QEvent>
#include <QEventLoop>

#include "app/platform/modal_in_front/minimise_as_one.h"
#include "app/platform/modal_in_front/modal_in_front.h"

namespace tarvol {
namespace {

class QuitOnHide : public QObject {
 public:
  explicit QuitOnHide(QEventLoop& loop) : loop_(loop) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // Only hiding closes it; a window manager's minimising also hides it,
    // spontaneously, and the window is still open then.
    if (event->type() == QEvent::Hide && !event->spontaneous() && !remapping) loop_.quit();
    return false;
  }

  bool remapping = false;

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
  BringForward(window);
  {
    // Lives no longer than this showing, nor does what it calls.
    ModalInFront front(window, [&window, &watcher] {
      watcher.remapping = true;
      window.hide();
      window.show();
      watcher.remapping = false;
    });
    const MinimiseAsOne family(window);
    if (window.isVisible()) loop.exec();
  }
  window.removeEventFilter(&watcher);
}

}  // namespace tarvol
