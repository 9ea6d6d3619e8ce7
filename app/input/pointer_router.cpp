#include "app/input/pointer_router.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "app/input/field_keys.h"
#include "app/widgets/field_view.h"

namespace tarvol {
namespace {

// The pixel under the pointer, also when a scale factor makes positions
// fractional.
QPoint Pixel(QPointF pos) { return {static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y()))}; }

class PointerRouter : public QObject {
 public:
  explicit PointerRouter(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
    Watch();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_) {
      // The window system's window is made when first shown, and made anew
      // when the window's flags change.
      if (event->type() == QEvent::WinIdChange) Watch();
      return false;
    }
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        Press(*static_cast<QMouseEvent*>(event));
        break;
      case QEvent::MouseMove:
        Move(*static_cast<QMouseEvent*>(event));
        break;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) held_ = nullptr;
        break;
      default:
        // A double click is its second press, which came as a press already.
        break;
    }
    return false;
  }

 private:
  void Watch() {
    QWindow* handle = window_.windowHandle();
    if (handle == handle_) return;
    if (handle_ != nullptr) handle_->removeEventFilter(this);
    handle_ = handle;
    if (handle_ != nullptr) handle_->installEventFilter(this);
  }

  FieldView* Under(const QMouseEvent& event) const {
    return qobject_cast<FieldView*>(window_.childAt(Pixel(event.position())));
  }

  // The field that the event belongs to, if any.
  FieldView* Target(const QMouseEvent& event) {
    // A release that never came (taken by a popup, say) ends the hold too.
    if (!(event.buttons() & Qt::LeftButton)) held_ = nullptr;
    return held_ != nullptr ? held_.data() : Under(event);
  }

  void Press(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) held_ = Under(event);
    FieldView* field = Target(event);
    if (field != nullptr && field->onPress) field->onPress();
  }

  void Move(const QMouseEvent& event) {
    FieldView* field = Target(event);
    if (field == nullptr) return;
    if (FieldKeys* keys = FieldKeys::Of(*field)) keys->PointerMoved();
    if (!field->onMove) return;
    // Relative to the field: while the left button holds it, negative or
    // beyond 160 off it.
    const QPoint pos = Pixel(field->mapFrom(&window_, event.position()));
    field->onMove(pos.x(), pos.y());
  }

  QWidget& window_;
  QPointer<QWindow> handle_;
  // The field the held left button went down on.
  QPointer<FieldView> held_;
};

}  // namespace

void RoutePointerToFields(QWidget& window) { new PointerRouter(window); }

}  // namespace tarvol
