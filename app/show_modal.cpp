#include "app/show_modal.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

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

// How long a compositor may take to honour an activation.
constexpr int kActivationWaitMs = 250;

void BringForward(QWidget& window) {
  window.raise();
  window.activateWindow();
}

}  // namespace

void ShowModal(QWidget& window) {
  QEventLoop loop;
  QuitOnHide watcher(loop);
  window.installEventFilter(&watcher);
  window.setWindowModality(Qt::ApplicationModal);
  window.show();
  BringForward(window);
  // A click on a blocked window of ours makes the desktop activate it, and
  // under some (sway) raise it over the modal window, which then seems lost
  // behind a game that takes no input. As on Windows, the modal window comes
  // forward instead: raised and activated (_NET_ACTIVE_WINDOW on X11,
  // xdg_activation_v1 on Wayland).
  //
  // A Wayland compositor may refuse: sway by default only marks the window
  // urgent, and mutter wants a token of a fresh input event. Every
  // compositor puts a window it newly maps on top and gives it the focus,
  // so there the window is shown anew, at the place the compositor chooses.
  const auto stillBlocked = [&window] {
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus != nullptr && focus != window.windowHandle() && window.isVisible();
  };
  // Lives no longer than this showing, nor does what it calls.
  QTimer showAnew;
  showAnew.setSingleShot(true);
  showAnew.setInterval(kActivationWaitMs);
  QObject::connect(&showAnew, &QTimer::timeout, &window, [&window, &watcher, stillBlocked] {
    if (!stillBlocked()) return;
    watcher.remapping = true;
    window.hide();
    window.show();
    watcher.remapping = false;
    BringForward(window);
  });
  const QMetaObject::Connection follow = QObject::connect(
      qGuiApp, &QGuiApplication::focusWindowChanged, &window, [&window, &showAnew, stillBlocked](QWindow*) {
        if (!stillBlocked()) return;
        BringForward(window);
        if (QGuiApplication::platformName().startsWith("wayland")) showAnew.start();
      });
  if (window.isVisible()) loop.exec();
  QObject::disconnect(follow);
  window.removeEventFilter(&watcher);
}

}  // namespace tarvol
