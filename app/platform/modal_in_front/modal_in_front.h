#pragma once

// The modal window in front: while the About window is shown, a click on the
// main window it blocks leaves the About window in front and active, as on
// Windows, and the two are minimised and restored as one (MinimiseAsOne).
//
// | system          | on its own                                   | the program                          | held by |
// |-----------------|----------------------------------------------|--------------------------------------|---------|
// | openbox,        | activate the modal window when Qt asks       | raises and activates it              | a, b    |
// | fluxbox, IceWM, | (_NET_ACTIVE_WINDOW); minimise a window and  | (BringForward); minimises and        |         |
// | xfwm4, metacity | its dialogs one after the other              | restores the two as one              |         |
// | kwin_x11 5.27   | refuses that activation after a click on the | the About window takes the focus     | b       |
// |                 | blocked window; gives the About window a     | itself (X11FocusWatch,               |         |
// |                 | minimise button all the same                 | PassX11FocusTo); minimised alone, it |         |
// |                 |                                              | comes back unless its owner follows  |         |
// | sway 1.7        | raises the clicked window; an activation     | asks as a taskbar does (wlr foreign  | c       |
// |                 | only marks the About window urgent           | toplevel: TaskbarActivation)         |         |
// | mutter 43       | refuses an activation whose token is a       | presents it as GTK does (gtk_shell1: | c       |
// |                 | release's; may give the focus back while the | PresentOnGnome), again 0.25 s later, |         |
// |                 | button is held                               | up to four times                     |         |
// | KWin on Wayland | keeps dialogs above; focuses when asked      | asks (xdg_activation_v1)             | c       |
// | weston 10       | keeps the dialog above its window and active | nothing beyond Qt's request          | c       |
// | a compositor    | refuses all the same                         | shows the About window anew 0.25 s   | c       |
// |                 |                                              | later (showAnew)                     |         |
// | Windows, Wine   | keeps an owned window above its owner        | nothing beyond Qt's request          | -       |
//
// The tests (ctest names; the window managers' matrix runs as WindowManagers.<manager>):
// a. Screen/Openbox.AClickOnTheBlockedMainWindowBringsTheAboutWindowForward/1024x768,
//    Screen/Openbox.MinimisingTheAboutWindowMinimisesTheGameAsOneAndItComesBackModal/1024x768
// b. Light/Managers.AClickOnTheBlockedMainWindowLeavesTheAboutWindowActive/<manager>,
//    Light/Managers.MinimisingTheMainWindowWithAboutOpenMinimisesBothUntilRestored/<manager>
//    (openbox, fluxbox, icewm, xfwm4, kwin_x11, metacity)
// c. Compositors/Wayland.AClickOnTheBlockedMainWindowBringsTheAboutWindowForward/<compositor>
//    (weston, mutter, sway, kwin_wayland)

#include <QMetaObject>
#include <QTimer>
#include <functional>

#include "app/platform/modal_in_front/wlr_taskbar.h"
#include "app/platform/modal_in_front/x11_focus.h"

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
