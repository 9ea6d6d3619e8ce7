#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "render/field.h"

namespace tarvol {

// Shows a field's picture at 1:1, straight from the buffer that render/
// draws into, and the frame that marks the keyboard's cell. The pointer and
// the keys reach the game through `onMove` and `onPress`, set by the window;
// the input and the screen-reader view attach from outside (input/,
// accessibility/).
class FieldView : public QWidget {
  Q_OBJECT

 public:
  FieldView(render::Field& field, QWidget* parent);

  [[nodiscard]] const render::Field& Field() const { return field_; }

  // Repaints what the game drew since the last call.
  void RepaintDirty();

  // The keyboard's cell, (1, 1) until a key moves it, and whether its frame
  // is drawn.
  [[nodiscard]] render::Cell FrameCell() const { return frameCell_; }
  [[nodiscard]] bool FrameShown() const { return frameShown_; }
  void MoveFrame(render::Cell cell);
  void ShowFrame(bool shown);

  // The game's handlers: a move to a pixel of the field, and a press.
  std::function<void(int x, int y)> onMove;
  std::function<void()> onPress;
  // Observers: what a repaint covered, and where the frame was moved to.
  std::function<void(const render::Rect& dirty)> onRepainted;
  std::function<void(render::Cell cell)> onFrameMoved;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateFrame();
  void PaintFrame(QPainter& p) const;

  render::Field& field_;
  QImage image_;
  render::Cell frameCell_;
  bool frameShown_ = false;
};

}  // namespace tarvol
