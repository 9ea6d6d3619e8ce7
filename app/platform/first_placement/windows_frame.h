#pragma once

#include "app/platform/first_placement/place_frame.h"

class QWidget;

namespace tarvol {

// Windows: places a top-level window that is about to be shown by its outer
// rectangle as Windows itself measures it (GetWindowRect: the frame, and
// the invisible resize borders where the system has them), through the
// system's own call, so that the whole of it lies where `place` says, on
// the work area of its monitor. Qt's frame margins cannot be used for this:
// Qt subtracts borders it takes to be invisible, which are real borders
// under Wine, and positions the window by those margins, so that a window
// placed by them reached past the screen's edge by its frame.
// Returns false, having done nothing, on every other platform, or when the
// window has no native window yet.
bool PlaceByWindowsFrame(QWidget& window, const PlaceFrame& place);

}  // namespace tarvol
