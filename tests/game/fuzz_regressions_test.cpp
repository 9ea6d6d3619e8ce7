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

}  // namespace
}  // namespace tarvol::testing
