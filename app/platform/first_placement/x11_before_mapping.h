#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace tarvol {

// Under X11, the frame that the window manager will give `window`, asked for
// (_NET_REQUEST_FRAME_EXTENTS) before the window is first shown, so that it
// can be placed once, frame included. None on another platform, with no
// window manager that answers such a request, or when the answer does not
// come soon enough.
std::optional<QMargins> AskFrameBeforeShowing(const QWidget& window);

// Under X11, starts learning which window manager runs and whether it
// answers that request, on a thread and a connection of its own, while the
// program makes its windows: the first window shown then waits for the
// frame alone. Nothing on another platform; needs the application object.
void StartLookingAtTheWindowManager();

// Under X11, has the X server fill `window` with its background colour the
// moment it is mapped, until the first frame is drawn: Qt leaves the window
// without a background, and some window managers (xfwm4, IceWM) show its
// frame with a black inside for the tens of milliseconds before then. One
// request, no round trip. Nothing on another platform.
void FillBeforeFirstFrame(const QWidget& window);

}  // namespace tarvol
