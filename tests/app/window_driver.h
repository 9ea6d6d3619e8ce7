#pragma once

// The main window driven as a person drives it: the pointer and the keys go
// through the window's system handle, so that Qt routes them as it routes
// the real ones; the menu's actions are triggered; the controls are read back
// by their object names. Every offscreen test of the window drives it so.
#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <QWidget>
#include <vector>

#include "app/widgets/field_view.h"
#include "app/windows/main_window.h"

namespace tarvol {

// The middle of the cell (col, row) in its field's pixels, where a person
// points at it: the pixel a key's move onto the cell reports too.
QPoint CellCentre(int col, int row);

class WindowDriver {
 public:
  template <typename T = QWidget>
  T* Control(const char* name) {
    T* control = window.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  FieldView* View(const char* name) { return Control<FieldView>(name); }
  QString Caption(const char* name);
  QString Text(const char* name);
  // The status bar's column and row panels, as one text: "X=3 Y=2".
  QString Status();
  void Trigger(const char* action);

  // A point of a control, in the window's coordinates.
  QPoint At(const char* control, QPoint pos);
  // The pointer at a point of the window, with a button going down or up
  // there.
  void MoveTo(QPoint at);
  void PressAt(Qt::MouseButton button, QPoint at);
  void ReleaseAt(Qt::MouseButton button, QPoint at);
  void Move(const char* field, QPoint pos) { MoveTo(At(field, pos)); }
  // A click where the pointer is: a press is never anywhere else.
  void Press(const char* field, Qt::MouseButton button = Qt::LeftButton);
  // Moves onto the middle of a cell, then clicks.
  void ClickCell(const char* field, int col, int row, Qt::MouseButton button = Qt::LeftButton);
  // After Game > New: ten ships that never touch, on columns 1, 3, .., 9 of
  // rows 1 and 3; the tenth hands the first shot to the person.
  void PlaceFleet();

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void Keys(const std::vector<Qt::Key>& keys);
  void Focus(const char* field);

  TTTarvol window;

 private:
  QPoint pointer_;
};

}  // namespace tarvol
