#include "app/field_view.h"

#include <cmath>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tarvol {

FieldView::FieldView(render::Field& field, QWidget* parent)
    : QWidget(parent),
      field_(field),
      // Read-only and shared: the view never copies the field's pixels.
      image_(reinterpret_cast<const uchar*>(field.Data()), render::kFieldSize, render::kFieldSize,
             render::Field::BytesPerLine(), QImage::Format_RGB32) {
  setFixedSize(render::kFieldSize, render::kFieldSize);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void FieldView::RepaintDirty() {
  const render::Rect dirty = field_.TakeDirty();
  if (!dirty.Empty()) update(dirty.x, dirty.y, dirty.width, dirty.height);
}

void FieldView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // No smoothing: under a whole scale factor every pixel stays a sharp
  // square (a fractional one repeats pixels unevenly, but never blurs them).
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(event->rect(), image_, event->rect());
}

void FieldView::mouseMoveEvent(QMouseEvent* event) {
  // Qt sends every move to the field a button was pressed on while any
  // button is held; only the left button keeps the moves on that field.
  // With another one held, a move belongs to the field under the pointer, or
  // to none.
  FieldView* target = this;
  if (event->buttons() != Qt::NoButton && !(event->buttons() & Qt::LeftButton)) {
    target = qobject_cast<FieldView*>(window()->childAt(window()->mapFromGlobal(event->globalPosition()).toPoint()));
    if (target == nullptr) return;
  }
  // The pixel under the pointer, also when a scale factor makes positions
  // fractional; during a left-button drag they may be negative or beyond 160.
  const QPointF pos = target == this ? event->position() : target->mapFromGlobal(event->globalPosition());
  if (target->onMove) target->onMove(static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y())));
}

void FieldView::mousePressEvent(QMouseEvent*) {
  if (onPress) onPress();
}

}  // namespace tarvol
