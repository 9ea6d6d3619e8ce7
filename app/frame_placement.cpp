#include "app/frame_placement.h"

#include <utility>

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace tarvol {
namespace {

QMargins FrameOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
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
          const QWidget* parent = window_.parentWidget();
          Place(parent != nullptr && parent->isVisible() ? FrameOf(*parent) : QMargins());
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
                Place(FrameOf(window_));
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
  void Place(const QMargins& frame) {
    const QScreen* screen = window_.screen();
    if (screen == nullptr) return;
    // move() places a top-level window by its frame's top-left corner.
    const QPoint p = place_(window_.size().grownBy(frame), screen->geometry(), screen->availableGeometry());
    window_.move(p);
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
