/*
 * Checks keyboard movement over a field's cells: first single key steps from a table, then that
 * the pixel worked out for a cell, passed to the mouse-move handler, makes the game track that
 * same cell.
 */
#include "access/keyboard_cursor.h"

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/lifecycle.h"
#include "game/placement.h"
#include "tests/support/fake_window.h"

namespace tarvol {
namespace {

// Cells are {col, row}, counted from 1 to 10: PageUp from {5, 7} keeps column 5 and goes to row 1.
struct KeyCase {
  KeyCell from;
  FieldKey key;
  KeyCell to;
};

TEST(KeyboardCursor, EachKeyMovesWithinTheField) {
  const KeyCase cases[] = {
      {{5, 5}, FieldKey::Left, {4, 5}},
      {{5, 5}, FieldKey::Right, {6, 5}},
      {{5, 5}, FieldKey::Up, {5, 4}},
      {{5, 5}, FieldKey::Down, {5, 6}},
      {{5, 7}, FieldKey::Home, {1, 7}},
      {{5, 7}, FieldKey::End, {10, 7}},
      {{5, 7}, FieldKey::PageUp, {5, 1}},
      {{5, 7}, FieldKey::PageDown, {5, 10}},
      // At the edges the cell stays.
      {{1, 4}, FieldKey::Left, {1, 4}},
      {{10, 4}, FieldKey::Right, {10, 4}},
      {{4, 1}, FieldKey::Up, {4, 1}},
      {{4, 10}, FieldKey::Down, {4, 10}},
      {{1, 1}, FieldKey::Home, {1, 1}},
      {{10, 10}, FieldKey::PageDown, {10, 10}},
  };
  for (const KeyCase& c : cases) {
    const KeyCell got = MoveKeyCell(c.from, c.key);
    EXPECT_EQ(got, c.to) << "from " << c.from.col << "," << c.from.row << " key " << static_cast<int>(c.key) << " got "
                         << got.col << "," << got.row;
  }
}

// The pixel of every cell is a move onto that very cell for the game's own
// tracking, on either field.
TEST(KeyboardCursor, TheCellsPixelTracksToTheCell) {
  GameState g;
  testing::ManualClock clock;
  testing::FakeWindow w(clock);
  FormCreate(g, w, 1);
  NNewClick(g, w);
  // The row runs against the column, so cell 3 is tried as column 3, row 8. The two add up to 11
  // and are never equal, so swapped axes would fail.
  for (int cell = 1; cell <= 10; ++cell) {
    IPole1MouseMove(g, w, KeyCellPixel(cell), KeyCellPixel(11 - cell));
    EXPECT_EQ(g.CursorCol, cell);
    EXPECT_EQ(g.CursorRow, 11 - cell);
    EXPECT_EQ(g.CursorX, render::TileOrigin(cell));
  }
}

}  // namespace
}  // namespace tarvol
