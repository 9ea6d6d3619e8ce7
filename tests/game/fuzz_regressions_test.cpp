// Faults that the event fuzzer found, each named after what went wrong; the
// inputs that found them are in fuzz/corpus/ as well.

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace tarvol::testing {
namespace {

// The computer hides its fleet inside the press of the tenth ship and leaves
// its own last ship in CursorCol/CursorRow while CursorX/CursorY still name
// the person's ship. A press on the computer's field before any mouse move
// used to fire at that hidden ship, a sure hit drawn in another cell.
TEST(FuzzRegressions, PressRightAfterPlacementFiresOnlyAfterAMove) {
  Harness h(1);
  h.New();
  h.PlaceStandardFleet();
  ASSERT_EQ(h.CurrentPhase(), Phase::Aiming);

  h.Click(FieldId::Computer);
  EXPECT_EQ(h.CurrentPhase(), Phase::Aiming);
  EXPECT_FALSE(h.window.t2.Enabled());
  EXPECT_EQ(h.state.ComputerShips, kFleetSize);

  h.ClickCell(FieldId::Computer, 2, 2);
  EXPECT_EQ(h.CurrentPhase(), Phase::PlayerShell);
  EXPECT_EQ(h.state.CursorX, render::TileOrigin(2));
  EXPECT_EQ(h.state.CursorY, render::TileOrigin(2));
  EXPECT_EQ(h.Invariants(), std::vector<std::string>{});
}

// The same leftover cursor survives Game > New chosen without the mouse (the
// pointer resting on the person's field): a press before any move used to put
// the ship on the board in the computer's scratch cell and draw it at the
// person's last ship.
TEST(FuzzRegressions, PlacementAfterNewWithoutAMoveKeepsBoardAndPictureTogether) {
  Harness h(3);
  h.New();
  h.PlaceStandardFleet();
  const int scratchCol = h.state.CursorCol;
  const int scratchRow = h.state.CursorRow;
  // The tenth ship of the standard fleet stands at (9, 3).
  ASSERT_FALSE(scratchCol == 9 && scratchRow == 3);
  ASSERT_EQ(h.state.CursorX, render::TileOrigin(9));

  h.New();
  const render::Field before = h.window.field1;
  h.Click(FieldId::People);
  EXPECT_EQ(h.state.PlacedCount, 0);
  EXPECT_EQ(h.state.PeopleBoard[scratchCol][scratchRow], Water);
  for (int y = 0; y < render::kFieldSize; ++y) {
    for (int x = 0; x < render::kFieldSize; ++x) ASSERT_EQ(h.window.field1.At(x, y), before.At(x, y));
  }

  h.ClickCell(FieldId::People, 5, 5);
  EXPECT_EQ(h.state.PlacedCount, 1);
  EXPECT_EQ(h.state.PeopleBoard[5][5], Ship);
  EXPECT_EQ(h.window.field1.At(render::TileOrigin(5) + 5, render::TileOrigin(5) + 13), render::kWhite);  // a porthole
}

}  // namespace
}  // namespace tarvol::testing
