#include "app/widgets/field_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace tarvol {
namespace {

// The keyboard frame: a yellow ring on the cell's grid lines between two
// black ones, so that it stands out on water, on the grid and on every tile.
constexpr int kFrameReach = 2;  // pixels beyond the cell's interior

QRect FrameRect(render::Cell cell) {
  const int size = render::kTileSize + 2 * kFrameReach;
  return {render::TileOrigin(cell.col) - kFrameReach, render::TileOrigin(cell.row) - kFrameReach, size, size};
}

}  // namespace

FieldView::FieldView(render::Field& field, QWidget* parent)
    : QWidget(parent),
      field_(field),
      // Read-only and shared: the view never copies the field's pixels.
      image_(reinterpret_cast<const uchar*>(field.Data()), render::kFieldSize, render::kFieldSize,
             render::Field::BytesPerLine(), QImage::Format_RGB32) {
  setFixedSize(render::kFieldSize, render::kFieldSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

void FieldView::RepaintDirty() {
  const render::Rect dirty = field_.TakeDirty();
  if (dirty.Empty()) return;
  update(dirty.x, dirty.y, dirty.width, dirty.height);
  if (onRepainted) onRepainted(dirty);
}

void FieldView::MoveFrame(render::Cell cell) {
  UpdateFrame();  // where it was
  frameCell_ = cell;
  UpdateFrame();
  if (onFrameMoved) onFrameMoved(cell);
}

void FieldView::ShowFrame(bool shown) {
  if (frameShown_ == shown) return;
  frameShown_ = shown;
  UpdateFrame();
}

void FieldView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // No smoothing: under a whole scale factor every pixel stays a sharp
  // square (a fractional one repeats pixels unevenly, but never blurs them).
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(event->rect(), image_, event->rect());
  if (frameShown_) PaintFrame(p);
}

void FieldView::UpdateFrame() { update(FrameRect(frameCell_)); }

void FieldView::PaintFrame(QPainter& p) const {
  const QRect outer = FrameRect(frameCell_);
  const QColor rings[] = {Qt::black, QColor(255, 255, 0), Qt::black};
  for (int i = 0; i < 3; ++i) {
    const QRect r = outer.adjusted(i, i, -i, -i);
    p.fillRect(r.left(), r.top(), r.width(), 1, rings[i]);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, rings[i]);
    p.fillRect(r.left(), r.top(), 1, r.height(), rings[i]);
    p.fillRect(r.right(), r.top(), 1, r.height(), rings[i]);
  }
}

}  // namespace tarvol
