#include "app/field_view.h"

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

}  // namespace tarvol
