#include "app/platform/first_placement/first_placement.h"

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "app/platform/first_placement/windows_frame.h"
#include "app/platform/first_placement/x11_before_mapping.h"

namespace tarvol {
namespace {

// The frame as the window system reports it (under X11, the window
// manager's _NET_FRAME_EXTENTS); none while it is unknown, and none rather
// than a nonsense one.
QMargins FrameOf(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  if (handle == nullptr) return {};
  const QMargins frame = handle->frameMargins();
  const bool sane = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0 &&
                    frame.left() + frame.right() < window.width() && frame.top() + frame.bottom() < window.height();
  return sane ? frame : QMargins();
}

class Placer : public QObject {
 public:
  Placer(QWidget& window, PlaceFrame place) : QObject(&window), window_(window), place_(std::move(place)) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // Once, before the window is first mapped; later showings keep
      // wherever it was.
      window_.removeEventFilter(this);
      FillBeforeFirstFrame(window_);
      Place();
      deleteLater();
    }
    return false;
  }

 private:
  // Places the window once, as it is first shown: by its own frame where
  // that is known by now, otherwise by a stand-in. It is not moved again
  // once the real frame is known: a window that jumps right after it
  // appears looks broken, one a few pixels off the centre does not.
  void Place() {
    if (window_.screen() == nullptr) return;
    // Windows measures the frame itself (Qt's margins are off there).
    if (PlaceByWindowsFrame(window_, place_)) return;
    if (const QMargins own = FrameOf(window_); own != QMargins()) {
      // The system knew the frame before the window was shown, and Qt
      // places the frame itself.
      window_.move(Outer(own));
      return;
    }
    // An X11 window manager tells the frame before the window is mapped
    // where asked; otherwise the parent's frame stands in for the window's
    // own (none without a parent).
    const QWidget* parent = window_.parentWidget();
    const QMargins frame = AskFrameBeforeShowing(window_).value_or(
        parent != nullptr && parent->isVisible() ? FrameOf(*parent) : QMargins());
    // By the position of the window's inside, which window managers take as
    // given; before the window is mapped, this also tells a dialog that it
    // has a place of its own and is not to be centred over its parent.
    window_.move(Outer(frame) + QPoint(frame.left(), frame.top()));
  }

  QPoint Outer(const QMargins& frame) const {
    const QScreen* screen = window_.screen();
    return place_(window_.size().grownBy(frame), screen->geometry(), screen->availableGeometry());
  }

  QWidget& window_;
  PlaceFrame place_;
};

}  // namespace

void PlaceWhenShown(QWidget& window, PlaceFrame place) { new Placer(window, std::move(place)); }

QPoint CentreOnScreen(const QSize& outer, const QRect& screen, const QRect&) {
  return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, outer, screen).topLeft();
}

QPoint FitOnScreen(const QRect& frame, const QRect& screen) {
  const auto fit = [](int start, int size, int low, int high) {
    // high is one past the screen's last pixel
    return std::max(low, std::min(start, high - size));
  };
  return {fit(frame.left(), frame.width(), screen.left(), screen.left() + screen.width()),
          fit(frame.top(), frame.height(), screen.top(), screen.top() + screen.height())};
}

}  // namespace tarvol
