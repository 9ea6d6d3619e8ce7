#include "app/platform/first_placement/windows_frame.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <windows.h>
#endif

namespace tarvol {

#ifdef Q_OS_WIN

bool PlaceByWindowsFrame(QWidget& window, const PlaceFrame& place) {
  const QScreen* screen = window.screen();
  if (screen == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return false;
  auto* const handle = reinterpret_cast<HWND>(window.winId());
  RECT outer{};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetWindowRect(handle, &outer) ||
      !GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return false;
  }
  // Qt's coordinates keep the monitor's origin and divide lengths by the
  // ratio; the window's outer size is rounded up, so that it never seems
  // smaller than it is.
  const qreal ratio = screen->devicePixelRatio();
  const long width = outer.right - outer.left;
  const long height = outer.bottom - outer.top;
  const QSize size(static_cast<int>(std::ceil(static_cast<double>(width) / ratio)),
                   static_cast<int>(std::ceil(static_cast<double>(height) / ratio)));
  const QPoint at = place(size, screen->geometry(), screen->availableGeometry()) - screen->geometry().topLeft();
  // Back in the monitor's pixels, and rounding kept inside the work area
  // (the top-left corner wins where the window is larger than it).
  const RECT& work = monitor.rcWork;
  const auto fit = [](long start, long length, long low, long high) {
    return std::max(low, std::min(start, high - length));
  };
  const long x = fit(monitor.rcMonitor.left + std::lround(at.x() * ratio), width, work.left, work.right);
  const long y = fit(monitor.rcMonitor.top + std::lround(at.y() * ratio), height, work.top, work.bottom);
  // Qt puts the inside it is given where Windows has it, and the frame
  // around it: the inside goes where the outer rectangle's place and the
  // frame as Windows measures it say.
  POINT inside{0, 0};
  ClientToScreen(handle, &inside);
  // Qt's coordinate of the inside whose frame starts at `start`, `offset`
  // pixels before it: the nearest whose frame, back in pixels, stays
  // within [low, high) (a frame of an odd width at an even ratio falls
  // between two of Qt's coordinates).
  const auto logical = [&](long start, long offset, long origin, long length, long low, long high) {
    const double exact = static_cast<double>(start + offset - origin) / ratio;
    for (const double candidate : {std::round(exact), std::floor(exact), std::ceil(exact)}) {
      const long back = origin + std::lround(candidate * ratio) - offset;
      if (back >= low && back + length <= high) return static_cast<int>(candidate);
    }
    return static_cast<int>(std::round(exact));
  };
  const QPoint target = screen->geometry().topLeft() +
                        QPoint(logical(x, inside.x - outer.left, monitor.rcMonitor.left, width, work.left, work.right),
                               logical(y, inside.y - outer.top, monitor.rcMonitor.top, height, work.top, work.bottom));
  // Also tells a dialog that it has a place of its own and is not to be
  // centred over its parent.
  window.setGeometry(QRect(target, window.size()));
  return true;
}

#else

bool PlaceByWindowsFrame(QWidget&, const PlaceFrame&) { return false; }

#endif

}  // namespace tarvol
