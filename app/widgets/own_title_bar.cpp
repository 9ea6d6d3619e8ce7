#include "app/widgets/own_title_bar.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace tarvol {
namespace {

constexpr int kButtonSize = 18;
constexpr int kButtonSpacing = 5;
constexpr int kRightMargin = 8;
constexpr int kIconSize = 22;
// How much darker than the bar a button under the pointer is drawn, and one
// held down (QColor::darker's factor).
constexpr int kHoverShade = 115;
constexpr int kPressedShade = 140;

class OwnTitleBar : public QWidget {
 public:
  OwnTitleBar(QWidget& window, bool minimise, bool close, WindowMenu windowMenu)
      : QWidget(&window), window_(window), minimise_(minimise), close_(close), windowMenu_(std::move(windowMenu)) {
    setObjectName("OwnTitleBar");
    setGeometry(0, 0, window.width(), kOwnTitleBarHeight);
    // The button under the pointer is lit, as on a desktop's own bar.
    setMouseTracking(true);
    window.installEventFilter(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The desktop's colours, not the window's own (the About window's sea-green).
    const QPalette colours = QGuiApplication::palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    painter.fillRect(0, height() - 1, width(), 1, colours.color(QPalette::Mid));
    const QIcon icon = window_.windowIcon();
    if (!icon.isNull()) icon.paint(&painter, QRect(kButtonSpacing, (height() - kIconSize) / 2, kIconSize, kIconSize));

    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    // As a desktop's own bar does: the title of an inactive window is
    // dimmed, and one too long for the bar ends in an ellipsis.
    const QPalette::ColorGroup group = window_.isActiveWindow() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(colours.color(group, QPalette::WindowText));
    const int textLeft = kButtonSpacing * 2 + kIconSize;
    const int textRight = ButtonRect(minimise_ ? 1 : 0).left() - kButtonSpacing;
    const QRect text(textLeft, 0, textRight - textLeft, height());
    painter.drawText(text, Qt::AlignCenter,
                     QFontMetrics(font).elidedText(window_.windowTitle(), Qt::ElideRight, text.width()));

    // The button under the pointer lit, the one held down darker, while the
    // pointer stays on it.
    for (const Button button : {Button::Close, Button::Minimise}) {
      if (button != hovered_) continue;
      const QColor fill = colours.color(QPalette::Window).darker(pressed_ == button ? kPressedShade : kHoverShade);
      painter.fillRect(ButtonRect(button == Button::Close ? 0 : 1), fill);
    }

    painter.setPen(QPen(colours.color(QPalette::WindowText), 2));
    if (close_) {
      const QRectF cross = QRectF(ButtonRect(0)).adjusted(5, 5, -5, -5);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawLine(cross.topLeft(), cross.bottomRight());
      painter.drawLine(cross.bottomLeft(), cross.topRight());
      painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (minimise_) {
      const QRect line = ButtonRect(1).adjusted(5, 5, -5, -5);
      painter.drawLine(line.bottomLeft(), line.bottomRight());
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton && ButtonAt(at) == Button::None) {
      // The desktop's own window menu, as a right click on its bar gives.
      if (windowMenu_) windowMenu_(mapTo(&window_, at));
      return;
    }
    if (event->button() != Qt::LeftButton) return;
    pressed_ = ButtonAt(at);
    Hover(pressed_);
    update();
    if (pressed_ == Button::None && window_.windowHandle() != nullptr) window_.windowHandle()->startSystemMove();
  }

  void mouseMoveEvent(QMouseEvent* event) override { Hover(ButtonAt(event->position().toPoint())); }

  void leaveEvent(QEvent*) override { Hover(Button::None); }

  // A desktop's bar maximises on a double click; a window of fixed size has
  // nothing to grow into, and the second press must not start another move.
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

  // The window's activation reaches its children; a new title or icon only
  // the window.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) update();
    return QWidget::event(event);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowIconChange) update();
    return QWidget::eventFilter(watched, event);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const Button released = ButtonAt(event->position().toPoint());
    const Button pressed = pressed_;
    pressed_ = Button::None;
    update();
    if (released != pressed) return;
    if (released == Button::Close) window_.close();
    if (released == Button::Minimise) window_.showMinimized();
  }

 private:
  enum class Button { None, Close, Minimise };

  // The n-th button slot from the right: 0 close, 1 minimise.
  QRect ButtonRect(int n) const {
    return {width() - kRightMargin - kButtonSize - n * (kButtonSize + kButtonSpacing), (height() - kButtonSize) / 2,
            kButtonSize, kButtonSize};
  }

  void Hover(Button button) {
    if (button == hovered_) return;
    hovered_ = button;
    update();
  }

  Button ButtonAt(QPoint p) const {
    if (close_ && ButtonRect(0).contains(p)) return Button::Close;
    if (minimise_ && ButtonRect(1).contains(p)) return Button::Minimise;
    return Button::None;
  }

  QWidget& window_;
  bool minimise_;
  bool close_;
  WindowMenu windowMenu_;
  Button pressed_ = Button::None;
  Button hovered_ = Button::None;
};

}  // namespace

void AddOwnTitleBar(QWidget& window, WindowMenu windowMenu) {
  const Qt::WindowFlags flags = window.windowFlags();
  // Only the window's type: Qt drops the frameless hint beside a minimise
  // button hint.
  window.setWindowFlags((flags & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
  auto* bar = new OwnTitleBar(window, flags.testFlag(Qt::WindowMinimizeButtonHint),
                              flags.testFlag(Qt::WindowCloseButtonHint), std::move(windowMenu));

  if (window.layout() != nullptr) {
    window.setContentsMargins(0, kOwnTitleBarHeight, 0, 0);
  } else {
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child != bar && !child->isWindow()) child->move(child->pos() + QPoint(0, kOwnTitleBarHeight));
    }
  }
  const QSize size = window.size() + QSize(0, kOwnTitleBarHeight);
  if (window.minimumSize() == window.maximumSize()) window.setFixedSize(size);
  window.resize(size);
  bar->raise();
}

}  // namespace tarvol
