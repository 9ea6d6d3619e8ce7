#pragma once

class QWidget;

namespace tarvol {

// On Wayland the title bar belongs to the client, and the one Qt draws for
// it offers maximise on every window, even one of fixed size. There, a
// window of ours gets a title bar of its own instead, at its top, with the
// icon, the title and only the buttons its flags ask for: minimise and close,
// never maximise (both windows are of fixed size). The window grows by the
// bar's height; its layout or its controls move down by as much, so every
// control keeps its place relative to the rest. Elsewhere this does nothing.
//
// Call it once the window has its flags, fixed size and controls.
void UseOwnTitleBarOnWayland(QWidget& window);

// The bar's height in pixels, where it is drawn.
inline constexpr int kOwnTitleBarHeight = 30;

}  // namespace tarvol
