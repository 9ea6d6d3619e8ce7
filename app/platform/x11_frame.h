#pragma once

#include <QMargins>
#include <QtGui/qwindowdefs.h>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tarvol {

// Under X11, the frame that the window manager will give `window`, asked for
// (_NET_REQUEST_FRAME_EXTENTS) before the window is first shown, so that it
// can be placed once, frame included. None on another platform, with no
// window manager that answers such a request, or when the answer does not
// come soon enough.
std::optional<QMargins> AskFrameBeforeShowing(const QWidget& window);

// Under X11, asks the window manager to take the maximised and full-screen
// states off `window` (_NET_WM_STATE), whatever Qt believes them to be: Qt
// asks only for a change from the state it asked for last. Nothing on
// another platform.
void AskForNormalState(const QWidget& window);

// Under X11, has the X server fill `window` with its background colour the
// moment it is mapped, until the first frame is drawn: Qt leaves the window
// without a background, and some window managers (xfwm4, IceWM) show its
// frame with a black inside for the tens of milliseconds before then. One
// request, no round trip. Nothing on another platform.
void FillBeforeFirstFrame(const QWidget& window);

// Under X11, while it lives, calls `focused` with each window of the
// program that the X server gives the keyboard focus to; nothing on another
// platform. Qt keeps it quiet when that window is blocked by a modal one: it
// asks the window manager to activate the modal window instead, which
// kwin_x11 5.27 refuses after a click on the blocked window, so that the
// focus stays on a window that takes no input.
class X11FocusWatch {
 public:
  explicit X11FocusWatch(std::function<void(WId)> focused);
  ~X11FocusWatch();
  X11FocusWatch(const X11FocusWatch&) = delete;
  X11FocusWatch& operator=(const X11FocusWatch&) = delete;

  class Filter;

 private:
  std::unique_ptr<Filter> filter_;
};

// Under X11, gives `window` the keyboard focus itself, as a program that
// has the focus may pass it among its own windows (ICCCM's locally active
// input), without asking the window manager; nothing on another platform or
// while the window is not shown.
void PassX11FocusTo(const QWidget& window);

}  // namespace tarvol
