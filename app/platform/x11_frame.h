#pragma once

#include <optional>

#include <QMargins>

class QWidget;

namespace tarvol {

// Under X11, the frame that the window manager will give `window`, asked for
// (_NET_REQUEST_FRAME_EXTENTS) before the window is first shown, so that it
// can be placed once, frame included. None on another platform, with no
// window manager that answers such a request, or when the answer does not
// come soon enough.
std::optional<QMargins> AskFrameBeforeShowing(const QWidget& window);

}  // namespace tarvol
