#pragma once

#include <array>
#include <functional>

#include <QImage>
#include <QWidget>

#include "app/cell_names.h"
#include "app/keyboard_cursor.h"
#include "render/field.h"

namespace tarvol {

// Shows a field's picture at 1:1, straight from the buffer that render/
// draws into. The window's pointer routing (RoutePointerToFields) reports
// the mouse to it in the picture's own pixels; the keys of a focused field
// become the same moves and clicks on its keyboard cell.
class FieldView : public QWidget {
  Q_OBJECT

 public:
  FieldView(render::Field& field, QWidget* parent);

  // Repaints what the game drew since the last call.
  void RepaintDirty();

  // The keyboard's cell on this field, (1, 1) until a key moves it.
  [[nodiscard]] KeyCell KeyboardCell() const { return keyCell_; }
  // Whether the keyboard cursor's frame is on screen: only while the field
  // has focus and the last input to it was a key.
  [[nodiscard]] bool ShowsKeyFrame() const { return keyInput_ && hasFocus(); }
  // The mouse moved over the field: the frame goes until the next key.
  void HideKeyFrame();

  // What a screen reader reads: the field by its caption, a cell as
  // "<state>, X=<col>, Y=<row>", the state told by the tile the cell shows.
  void SetCellNames(const render::TileSet& tiles, FieldSide side, const QString& caption);
  [[nodiscard]] const QString& Caption() const { return caption_; }
  [[nodiscard]] QString CellName(KeyCell cell) const;

  std::function<void(int x, int y)> onMove;
  std::function<void()> onPress;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void PaintKeyFrame(QPainter& p) const;
  void SetKeyInput(bool keyInput);
  void UpdateKeyFrame();
  void MoveOntoKeyCell();
  void AnnounceChangedCells(const render::Rect& dirty);

  render::Field& field_;
  QImage image_;
  KeyCell keyCell_;
  bool keyInput_ = false;
  const render::TileSet* tiles_ = nullptr;
  FieldSide side_ = FieldSide::People;
  QString caption_;
  // The tile each cell showed when last repainted, to tell a screen reader
  // which cells changed.
  std::array<const render::Tile*, render::kCellsPerSide * render::kCellsPerSide> shownTiles_{};
};

}  // namespace tarvol
