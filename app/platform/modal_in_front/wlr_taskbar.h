#pragma once

#include <memory>

class QString;

namespace tarvol {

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

}  // namespace tarvol
