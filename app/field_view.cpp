#include "app/field_view.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "app/accessible_events.h"
#include "app/field_accessible.h"

namespace tarvol {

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
  AnnounceChangedCells(dirty);
}

void FieldView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // No smoothing: under a whole scale factor every pixel stays a sharp
  // square (a fractional one repeats pixels unevenly, but never blurs them).
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(event->rect(), image_, event->rect());
  if (ShowsKeyFrame()) PaintKeyFrame(p);
}

namespace {

// The keyboard frame: a yellow ring on the cell's grid lines between two
// black ones, so that it stands out on water, on the grid and on every tile.
constexpr int kFrameReach = 2;  // pixels beyond the cell's interior

QRect KeyFrameRect(KeyCell cell) {
  const int size = render::kTileSize + 2 * kFrameReach;
  return {render::TileOrigin(cell.col) - kFrameReach, render::TileOrigin(cell.row) - kFrameReach, size, size};
}

std::optional<FieldKey> FieldKeyOf(int key) {
  switch (key) {
    case Qt::Key_Left: return FieldKey::Left;
    case Qt::Key_Right: return FieldKey::Right;
    case Qt::Key_Up: return FieldKey::Up;
    case Qt::Key_Down: return FieldKey::Down;
    case Qt::Key_Home: return FieldKey::Home;
    case Qt::Key_End: return FieldKey::End;
    case Qt::Key_PageUp: return FieldKey::PageUp;
    case Qt::Key_PageDown: return FieldKey::PageDown;
    default: return std::nullopt;
  }
}

bool IsPressKey(int key) { return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

void FieldView::keyPressEvent(QKeyEvent* event) {
  // Shortcuts with Ctrl, Alt or Meta are not the field's; Shift and the
  // keypad's own flag do not change a key's meaning here.
  const auto foreign = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  const std::optional<FieldKey> move = FieldKeyOf(event->key());
  if ((event->modifiers() & foreign) || (!move && !IsPressKey(event->key()))) {
    QWidget::keyPressEvent(event);
    return;
  }
  UpdateKeyFrame();  // where it was
  if (move) keyCell_ = MoveKeyCell(keyCell_, *move);
  keyInput_ = true;
  UpdateKeyFrame();
  if (move) NotifyCellFocused(*this, keyCell_);
  // A key is the mouse move onto its cell, and Space or Enter then the click
  // there: the game cannot tell them from the mouse.
  MoveOntoKeyCell();
  if (!move && onPress) onPress();
}

void FieldView::MoveOntoKeyCell() {
  if (onMove) onMove(KeyCellPixel(keyCell_.col), KeyCellPixel(keyCell_.row));
}

void FieldView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (keyInput_) UpdateKeyFrame();
  // After the field's own focus event, which Qt sends once this returns, so
  // that a screen reader lands on the cell, not on the table.
  if (AccessibleEventsWanted()) {
    QTimer::singleShot(0, this, [this] {
      if (hasFocus()) NotifyCellFocused(*this, keyCell_);
    });
  }
}

void FieldView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (keyInput_) UpdateKeyFrame();
}

void FieldView::HideKeyFrame() { SetKeyInput(false); }

void FieldView::SetKeyInput(bool keyInput) {
  if (keyInput_ == keyInput) return;
  keyInput_ = keyInput;
  UpdateKeyFrame();
}

void FieldView::UpdateKeyFrame() { update(KeyFrameRect(keyCell_)); }

void FieldView::PaintKeyFrame(QPainter& p) const {
  const QRect outer = KeyFrameRect(keyCell_);
  const QColor rings[] = {Qt::black, QColor(255, 255, 0), Qt::black};
  for (int i = 0; i < 3; ++i) {
    const QRect r = outer.adjusted(i, i, -i, -i);
    p.fillRect(r.left(), r.top(), r.width(), 1, rings[i]);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, rings[i]);
    p.fillRect(r.left(), r.top(), 1, r.height(), rings[i]);
    p.fillRect(r.right(), r.top(), 1, r.height(), rings[i]);
  }
}

void FieldView::SetCellNames(const render::TileSet& tiles, FieldSide side, const QString& caption) {
  tiles_ = &tiles;
  side_ = side;
  caption_ = caption;
}

QString FieldView::CellName(KeyCell cell) const {
  const std::string_view state =
      tiles_ ? CellState(*tiles_, field_.CellTile(cell.col, cell.row), side_) : std::string_view();
  return QStringLiteral("%1, X=%2, Y=%3")
      .arg(QString::fromUtf8(state.data(), static_cast<qsizetype>(state.size())))
      .arg(cell.col)
      .arg(cell.row);
}

void FieldView::AnnounceChangedCells(const render::Rect& dirty) {
  // A tick dirties one cell; a new game the whole field.
  constexpr int kPitch = render::kCellPitch;
  constexpr int kLast = render::kCellsPerSide;
  const int lastRow = std::min(kLast, (dirty.y + dirty.height - 1) / kPitch + 1);
  const int lastCol = std::min(kLast, (dirty.x + dirty.width - 1) / kPitch + 1);
  for (int row = std::max(1, dirty.y / kPitch + 1); row <= lastRow; ++row) {
    for (int col = std::max(1, dirty.x / kPitch + 1); col <= lastCol; ++col) {
      const auto index = static_cast<std::size_t>((row - 1) * kLast + (col - 1));
      const render::Tile* now = field_.CellTile(col, row);
      const render::Tile* before = std::exchange(shownTiles_[index], now);
      // A cell's name changes with its state, not with every frame of it.
      if (now != before && tiles_ && CellState(*tiles_, now, side_) != CellState(*tiles_, before, side_)) {
        NotifyCellNameChanged(*this, {col, row});
      }
    }
  }
}

}  // namespace tarvol
