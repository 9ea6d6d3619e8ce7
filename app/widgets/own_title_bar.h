#pragma once

#include <functional>

class QPoint;
class QWidget;

namespace tarvol {

// What a right click on the bar asks for, at `position` in the window: the
// desktop's window menu, as a right click on a desktop's own bar gives.
using WindowMenu = std::function<void(QPoint position)>;

// A title bar of the window's own at its top, with the icon, the title and
// only the buttons its flags ask for: minimise and close, never maximise
// (both windows are of fixed size). The window becomes frameless and grows
// by the bar's height; its layout or its controls move down by as much, so
// every control keeps its place relative to the rest. For a desktop that
// leaves the bar to its clients (UseOwnTitleBarOnWayland). Without a
// `windowMenu`, a right click does nothing.
void AddOwnTitleBar(QWidget& window, WindowMenu windowMenu = {});

// The bar's height in pixels, where it is drawn.
inline constexpr int kOwnTitleBarHeight = 30;

}  // namespace tarvol
