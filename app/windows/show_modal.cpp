#include "app/windows/show_modal.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "app/platform/modal_in_front.h"

namespace tarvol {
namespace {

// Window managers minimise a window and its dialogs one after the other; a
// dialog minimised alone is known for one once its owner has had this long
// to follow.
constexpr int kFamilySettleMs = 150;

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

// The modal window and the window it belongs to are minimised and restored
// together, as one game: minimising the owner takes the modal window along,
// and restoring it brings the modal window back, in front and active. The
// modal window is not minimised alone (it offers no minimise; a window
// manager that minimises it anyway sees it come straight back), unless its
// owner goes with it, as window managers that minimise a whole family do.
class MinimiseAsOne : public QObject {
 public:
  explicit MinimiseAsOne(QWidget& window) : window_(window), owner_(window.parentWidget()) {
    alone_.setSingleShot(true);
    alone_.setInterval(kFamilySettleMs);
    connect(&alone_, &QTimer::timeout, this, [this] {
      if (window_.isMinimized() && !OwnerMinimised()) Restore();
    });
    window_.installEventFilter(this);
    if (owner_) owner_->installEventFilter(this);
  }
  ~MinimiseAsOne() override {
    window_.removeEventFilter(this);
    if (owner_) owner_->removeEventFilter(this);
  }
  MinimiseAsOne(const MinimiseAsOne&) = delete;
  MinimiseAsOne& operator=(const MinimiseAsOne&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::WindowStateChange || !window_.isVisible()) return false;
    if (watched == &window_) {
      if (window_.isMinimized()) alone_.start();
    } else if (OwnerMinimised()) {
      if (!window_.isMinimized()) window_.showMinimized();
    } else if (window_.isMinimized()) {
      // Restored after the state change has run its course.
      const auto restore = [this] { Restore(); };
      QMetaObject::invokeMethod(this, restore, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  [[nodiscard]] bool OwnerMinimised() const { return owner_ && owner_->isMinimized(); }

  void Restore() {
    if (!window_.isVisible() || OwnerMinimised()) return;
    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    BringForward(window_);
  }

  QWidget& window_;
  QPointer<QWidget> owner_;
  QTimer alone_;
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
