#pragma once

#include <Qt>

namespace tarvol {

// The window flag that makes a fixed size a fixed frame where the platform
// needs telling. Windows gives every top-level window a sizing border
// (WS_THICKFRAME) unless it asks for the thin dialog frame: the border would
// show a resize cursor that resizes nothing, and under Wine the window
// manager would offer resizing and maximising. X11 and Wayland take the
// fixed size itself as the answer.
inline constexpr Qt::WindowFlags kFixedFrame =
#ifdef Q_OS_WIN
    Qt::MSWindowsFixedSizeDialogHint;
#else
    {};
#endif

}  // namespace tarvol
