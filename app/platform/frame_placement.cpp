#include "app/platform/frame_placement.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include "app/platform/windows_frame.h"
#include "app/platform/x11_frame.h"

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
    switch (event->type()) {
      case QEvent::Show:
        if (!shown_) {
          shown_ = true;
          if (PlacedForGood()) Finish();
        }
        break;
      case QEvent::Paint:
      case QEvent::WindowActivate:
        // Painted or activated, the window is on the screen: a window
        // manager has framed it by now.
        if (shown_ && FrameOf(window_) != QMargins()) {
          window_.removeEventFilter(this);
          QMetaObject::invokeMethod(
              this,
              [this] {
                PlaceByClient(FrameOf(window_), true);
                Finish();
              },
              Qt::QueuedConnection);
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // Places the window as it is first shown: for good where its frame is
  // known by now, otherwise by a guess that the real frame corrects later.
  bool PlacedForGood() {
    // Windows measures the frame itself (Qt's margins are off there).
    if (PlaceByWindowsFrame(window_, place_)) return true;
    if (const QMargins own = FrameOf(window_); own != QMargins()) {
      // The system knew the frame before the window was shown, and Qt
      // places the frame itself.
      PlaceByFrame(own);
      return true;
    }
    if (const auto asked = AskFrameBeforeShowing(window_)) {
      // An X11 window manager told the frame before the window is mapped:
      // placed once, by it, and it does not jump.
      PlaceByClient(*asked, false);
      return true;
    }
    // The parent's frame stands in for the window's own (none without a
    // parent) until a window manager has framed it.
    const QWidget* parent = window_.parentWidget();
    PlaceByClient(parent != nullptr && parent->isVisible() ? FrameOf(*parent) : QMargins(), false);
    return false;
  }

  QPoint Outer(const QMargins& frame) const {
    const QScreen* screen = window_.screen();
    return place_(window_.size().grownBy(frame), screen->geometry(), screen->availableGeometry());
  }

  void PlaceByFrame(const QMargins& frame) {
    if (window_.screen() != nullptr) window_.move(Outer(frame));
  }

  // By the position of the window's inside. `known` when `frame` is the
  // window manager's real frame, not a guess.
  void PlaceByClient(const QMargins& frame, bool known) {
    if (window_.screen() == nullptr) return;
    const QPoint inside = Outer(frame) + QPoint(frame.left(), frame.top());
    QWindow* handle = window_.windowHandle();
    if (known && handle != nullptr) {
      // Window managers take the inside's position as given. Placing the
      // frame would need Qt and the window manager to agree on it first,
      // and right after the frame appears they may not yet.
      handle->setPosition(inside);
    } else {
      // Before the window is on the screen; this also tells a dialog that it
      // has a place of its own and is not to be centred over its parent.
      window_.move(inside);
    }
  }

  // Placed by its real frame once, the window is left alone from then on.
  void Finish() {
    window_.removeEventFilter(this);
    deleteLater();
  }

  QWidget& window_;
  PlaceFrame place_;
  bool shown_ = false;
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
