#pragma once

class QWidget;

namespace tarvol {

// A title bar of the window's own at its top, with the icon, the title and
// only the buttons its flags ask for: minimise and close, never maximise
// (both windows are of fixed size). The window becomes frameless and grows
// by the bar's height; its layout or its controls move down by as much, so
// every control keeps its place relative to the rest. For a desktop that
// leaves the bar to its clients (UseOwnTitleBarOnWayland).
void AddOwnTitleBar(QWidget& window);

// The bar's height in pixels, where it is drawn.
inline constexpr int kOwnTitleBarHeight = 30;

}  // namespace tarvol
