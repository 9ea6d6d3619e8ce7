#pragma once

#include <QMetaObject>
#include <QTimer>
#include <functional>

#include "app/platform/wayland.h"
#include "app/platform/x11_frame.h"

class QWidget;

namespace tarvol {

// While it lives, keeps a modal window in front of the windows it blocks.
// A click on a blocked window of ours makes the desktop activate it, and
// under some (sway) raise it over the modal window, which then seems lost
// behind a game that takes no input. As on Windows, the modal window comes
// forward instead: raised and activated (_NET_ACTIVE_WINDOW on X11,
// xdg_activation_v1 on Wayland). Under X11 a window manager may leave the
// focus on the clicked window all the same (kwin_x11): the modal window then
// takes it itself, as one window of a program may from another.
//
// A Wayland compositor may refuse: sway by default only marks the window
// urgent, and mutter wants a token of a fresh input event (Qt makes it with
// the last one, and a press and release that come together hand it the
// release's, which mutter does not take). So the window is brought forward
// by the compositor's own way where it has one: as a taskbar asks (sway),
// as GTK presents a window (mutter). Elsewhere, where it has not got the
// focus a moment later, it is shown anew by `showAnew`, at the place the
// compositor chooses: every compositor puts a window it newly maps on top
// and gives it the focus.
class ModalInFront {
 public:
  ModalInFront(QWidget& window, std::function<void()> showAnew);
  ~ModalInFront();
  ModalInFront(const ModalInFront&) = delete;
  ModalInFront& operator=(const ModalInFront&) = delete;

 private:
  // Brings the window forward by the compositor's own way; false where it
  // has none.
  bool Forward();

  QWidget& window_;
  QTimer showAnewLater_;
  QMetaObject::Connection follow_;
  X11FocusWatch x11Focus_;
  TaskbarActivation taskbar_;
  int asked_ = 0;
};

// Raises and activates the window.
void BringForward(QWidget& window);

}  // namespace tarvol
