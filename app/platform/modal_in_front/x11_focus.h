#pragma once

#include <QtGui/qwindowdefs.h>
#include <functional>
#include <memory>

class QWidget;

namespace tarvol {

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
