#pragma once

#include <memory>

class QPoint;
class QString;
class QWidget;

namespace tarvol {

// Whether the program is a Wayland client (Qt's wayland platform plugin).
[[nodiscard]] bool OnWayland();

// Whether the Wayland compositor draws its clients' title bars (it offers
// server-side decorations, as sway and KWin do). Asked once, on Wayland only:
// false on every other platform, at no cost.
[[nodiscard]] bool CompositorDrawsTitleBars();

// On Wayland a compositor that draws no title bars (weston, GNOME's mutter)
// leaves the bar to the client, and the one Qt draws then offers maximise on
// every window, even one of fixed size. There, a window of ours gets a title
// bar of its own instead (AddOwnTitleBar). Where the compositor draws the
// bar, and on every other platform, this does nothing: the window keeps its
// flags, and the desktop's own bar honours them.
//
// Call it once the window has its flags, fixed size and controls.
void UseOwnTitleBarOnWayland(QWidget& window);

// On Wayland, ends the process at once with `status`, once the event loop
// has ended and the windows are gone; elsewhere it returns. Qt 6.4 can hang
// while it tears its Wayland connection down at the very end (its threads
// that read the connection are stopped there): the window was gone, the
// process lived on and never reported its status (2 in 120 closes under
// weston on a loaded machine). The compositor cleans up after a client that
// ends, and the game has nothing to save.
void EndNowOnWayland(int status);

// Asks the Wayland compositor for its window menu (xdg_toplevel's
// show_window_menu) at `position` in the window, as a right click on a
// desktop's own title bar does, for the press that is being handled. Only a
// compositor that offers one shows it; Qt 6.4 has no call for this, so it is
// made on Qt's own objects, through its platform interface. Nothing where
// there is none to ask (another platform, or a build without Qt's platform
// headers).
void ShowWindowMenu(QWidget& window, QPoint position);

// On Wayland, while it lives, brings a window of ours to the front and gives
// it the focus as a taskbar does, where the compositor offers that to its
// clients (wlr foreign toplevel management: sway and the other wlroots
// compositors). Sway 1.7 answers an ordinary activation (xdg_activation_v1)
// only by marking the window urgent, and raises a floating window only when
// it is clicked or a taskbar asks; a window shown anew instead would lose
// the place the player gave it. On a connection of its own, made once;
// nothing where it is not offered, or on another platform.
class TaskbarActivation {
 public:
  TaskbarActivation();
  ~TaskbarActivation();
  TaskbarActivation(const TaskbarActivation&) = delete;
  TaskbarActivation& operator=(const TaskbarActivation&) = delete;

  // Asks for the one window of this program titled `title`; false where it
  // cannot: not offered, or no such window, or more than one (another
  // instance of the game).
  bool Activate(const QString& title);

  struct Connection;

 private:
  std::unique_ptr<Connection> connection_;
};

// On Wayland, asks GNOME's compositor to bring `window` forward with the
// focus as GTK asks for a window it presents (gtk_shell1's present, which
// mutter offers to every client); false where that is not offered. Mutter
// 43 takes Qt's activation (xdg_activation_v1) only with a token of a press
// or of the keyboard's focus, and Qt makes it of the last input event: the
// release of a click, where press and release reach the program together
// (a quick click, a loaded machine).
bool PresentOnGnome(QWidget& window);

}  // namespace tarvol
