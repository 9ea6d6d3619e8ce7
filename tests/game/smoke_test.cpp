#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace tarvol::testing {
namespace {

TEST(GameSmoke, AWholeGamePlaysToTheNextPlacement) {
  Harness h(7);
  h.New();
  h.PlaceStandardFleet();
  ASSERT_EQ(h.CurrentPhase(), Phase::Aiming);
  // Fire at every cell until a game ends; the invariants hold throughout.
  for (int i = 0; i < 100000 && h.state.PeopleWins + h.state.ComputerWins == 0; ++i) {
    h.ClickCell(FieldId::Computer, i % 10 + 1, i / 10 % 10 + 1);
    h.RunUntilIdle();
    ASSERT_EQ(h.Invariants(), std::vector<std::string>{});
  }
  EXPECT_EQ(h.state.PeopleWins + h.state.ComputerWins, 1);
  EXPECT_EQ(h.CurrentPhase(), Phase::PlacingFleet);
}

}  // namespace
}  // namespace tarvol::testing
