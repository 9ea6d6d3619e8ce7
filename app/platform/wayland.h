#pragma once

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

}  // namespace tarvol
