#include "app/frame_placement.h"

#include <utility>

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include "app/x11_frame.h"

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
          if (const QMargins own = FrameOf(window_); own != QMargins()) {
            // The system knew the frame before the window was shown (as
            // Windows does): placed once, by its frame, and done.
            const QScreen* screen = window_.screen();
            if (screen != nullptr) {
              window_.move(place_(window_.size().grownBy(own), screen->geometry(), screen->availableGeometry()));
            }
            window_.removeEventFilter(this);
            deleteLater();
            break;
          }
          if (const auto asked = AskFrameBeforeShowing(window_)) {
            // An X11 window manager told the frame before the window is
            // mapped: placed once, by it, and it does not jump.
            Place(*asked, false);
            window_.removeEventFilter(this);
            deleteLater();
            break;
          }
          const QWidget* parent = window_.parentWidget();
          Place(parent != nullptr && parent->isVisible() ? FrameOf(*parent) : QMargins(), false);
        }
        break;
      case QEvent::Paint:
      case QEvent::WindowActivate:
        // Painted or activated, the window is on the screen: a window
        // manager has framed it by now. Placed by its real frame once, it is
        // left alone from then on.
        if (shown_ && FrameOf(window_) != QMargins()) {
          window_.removeEventFilter(this);
          QMetaObject::invokeMethod(
              this,
              [this] {
                Place(FrameOf(window_), true);
                deleteLater();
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
  // `known` when `frame` is the window manager's real frame, not a guess.
  void Place(const QMargins& frame, bool known) {
    const QScreen* screen = window_.screen();
    if (screen == nullptr) return;
    const QPoint outer = place_(window_.size().grownBy(frame), screen->geometry(), screen->availableGeometry());
    QWindow* handle = window_.windowHandle();
    if (known && handle != nullptr) {
      // By the position of its inside, which window managers take as given.
      // Placing the frame would need Qt and the window manager to agree on
      // it first, and right after the frame appears they may not yet.
      handle->setPosition(outer + QPoint(frame.left(), frame.top()));
    } else {
      // Before the window is on the screen; this also tells a dialog that it
      // has a place of its own and is not to be centred over its parent.
      window_.move(outer + QPoint(frame.left(), frame.top()));
    }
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

}  // namespace tarvol
