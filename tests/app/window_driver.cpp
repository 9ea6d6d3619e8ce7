/*
 * Turns a test's steps into mouse and key events on the main window's native handle, and reads
 * results back from named controls. Positions inside a control are mapped to window coordinates
 * first; MoveTo records the last one in pointer_, and Press clicks there.
 */
#include "tests/app/window_driver.h"

#include <QAction>
#include <QLabel>
#include <QtTest/QTest>

#include "access/keyboard_cursor.h"
#include "app/widgets/bevel_panel.h"

namespace tarvol {

QPoint CellCentre(int col, int row) { return {KeyCellPixel(col), KeyCellPixel(row)}; }

QString WindowDriver::Caption(const char* name) { return Control<BevelPanel>(name)->Caption(); }

QString WindowDriver::Text(const char* name) { return Control<QLabel>(name)->text(); }

QString WindowDriver::Status() { return Caption("SB0") + " " + Caption("SB1"); }

void WindowDriver::Trigger(const char* action) { Control<QAction>(action)->trigger(); }

QPoint WindowDriver::At(const char* control, QPoint pos) { return Control(control)->mapTo(&window, pos); }

void WindowDriver::MoveTo(QPoint at) {
  pointer_ = at;
  QTest::mouseMove(window.windowHandle(), at);
}

// Leaves pointer_ alone, so a later Press still clicks where MoveTo last went.
void WindowDriver::PressAt(Qt::MouseButton button, QPoint at) {
  QTest::mousePress(window.windowHandle(), button, {}, at);
}

void WindowDriver::ReleaseAt(Qt::MouseButton button, QPoint at) {
  QTest::mouseRelease(window.windowHandle(), button, {}, at);
}

void WindowDriver::Press(const char* field, Qt::MouseButton button) {
  // isNull holds for (0, 0), so a pointer not yet moved, or moved to the window's corner, is first
  // put on the field.
  if (pointer_.isNull()) Move(field, {80, 80});
  QTest::mouseClick(window.windowHandle(), button, {}, pointer_);
}

void WindowDriver::ClickCell(const char* field, int col, int row, Qt::MouseButton button) {
  Move(field, CellCentre(col, row));
  Press(field, button);
}

void WindowDriver::PlaceFleet() {
  // For i = 7 the column is 1 + 2 * 2 = 5 and the row 1 + 1 * 2 = 3.
  for (int i = 0; i < 10; ++i) ClickCell("IPole1", 1 + i % 5 * 2, 1 + i / 5 * 2);
}

void WindowDriver::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(window.windowHandle(), key, modifiers);
}

void WindowDriver::Keys(const std::vector<Qt::Key>& keys) {
  for (Qt::Key k : keys) Key(k);
}

void WindowDriver::Focus(const char* field) {
  View(field)->setFocus(Qt::OtherFocusReason);
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_TRUE(View(field)->hasFocus());
}

}  // namespace tarvol
