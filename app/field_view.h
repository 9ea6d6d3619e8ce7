#pragma once

#include <functional>

#include <QImage>
#include <QWidget>

#include "render/field.h"

namespace tarvol {

// Shows a field's picture at 1:1, straight from the buffer that render/
// draws into. The window's pointer routing (RoutePointerToFields) reports
// the mouse to it in the picture's own pixels.
class FieldView : public QWidget {
  Q_OBJECT

 public:
  FieldView(render::Field& field, QWidget* parent);

  // Repaints what the game drew since the last call.
  void RepaintDirty();

  std::function<void(int x, int y)> onMove;
  std::function<void()> onPress;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  render::Field& field_;
  QImage image_;
};

}  // namespace tarvol
