// The computer's aiming and the cells it closes.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/scenario.h"

namespace tarvol::testing {
namespace {

// The computer sinks the person's ship in the corner (1, 1): the block it
// closes reaches into the ring, nothing but the sinking is drawn, it never
// fires into the block afterwards, and the next game finds the ring clear.
TEST(ComputersHit, AtTheCornerClosesRingCellsUntilTheBoardsAreCleared) {
  Harness h;
  ToAiming(h);
  std::vector<Cell> targets;
  const auto aimingAtTheCorner = [&h, &targets] {
    if (h.CurrentPhase() != Phase::ComputerShell || h.state.Frame != 1) return false;
    targets.push_back({h.state.CursorCol, h.state.CursorRow});
    return targets.back() == Cell{1, 1};
  };
  ASSERT_TRUE(PlayMissingUntil(h, aimingAtTheCorner));
  const Board before = h.state.PeopleBoard;
  h.ClearLogs();
  ASSERT_TRUE(TickUntil(h, [&h] { return h.CurrentPhase() == Phase::ComputerSinking; }));

  const Cell closed[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
  Board expected = before;
  for (const Cell& c : closed) expected[c.col][c.row] = Struck;
  EXPECT_EQ(h.state.PeopleBoard, expected);
  EXPECT_EQ(h.DrawLog(h.clock.Now() - 1000),
            (std::vector<std::string>{"IPole1 B1 (1,1) @200", "IPole1 B2 (1,1) @400", "IPole1 B3 (1,1) @600",
                                      "IPole1 B4 (1,1) @800"}));

  const std::size_t hitAt = targets.size();
  ASSERT_TRUE(PlayMissingUntil(h, [&] {
    aimingAtTheCorner();
    return h.state.ComputerWins == 1;
  }));
  const std::set<std::pair<int, int>> neighbours = {{2, 1}, {1, 2}, {2, 2}};
  for (std::size_t i = hitAt; i < targets.size(); ++i) {
    EXPECT_FALSE(neighbours.contains({targets[i].col, targets[i].row})) << targets[i].col << "," << targets[i].row;
  }
  for (const Cell& c : closed) EXPECT_EQ(h.state.PeopleBoard[c.col][c.row], Water);
}

// The computer never fires at a cell twice, nor next to a ship it sank, over
// a whole game in which it sinks the whole fleet.
TEST(ComputersAim, NeverHitsAClosedCell) {
  for (unsigned seed : {1u, 2u, 3u}) {
    Harness h(seed);
    ToAiming(h);
    std::set<std::pair<int, int>> fired;
    bool repeated = false;
    ASSERT_TRUE(PlayMissingUntil(h, [&] {
      if (h.CurrentPhase() == Phase::ComputerShell && h.state.Frame == 1) {
        const int c = h.state.CursorCol;
        const int r = h.state.CursorRow;
        repeated = repeated || !fired.insert({c, r}).second || h.state.PeopleBoard[c][r] == Struck;
        EXPECT_EQ(std::tie(h.state.CursorX, h.state.CursorY), std::make_tuple(Origin(c), Origin(r)));
      }
      return h.state.ComputerWins == 1;
    }));
    EXPECT_FALSE(repeated) << "seed " << seed;
    EXPECT_GE(fired.size(), 10u);
  }
}

// Every target of the computer over a whole game follows from the seed: a
// column, then a row, and both again whenever the cell is closed.
TEST(ComputersAim, TargetsAreTheGeneratorsNumbersInOrder) {
  for (unsigned seed : {1u, 7u, 1765800000u}) {
    const PredictedGame predicted = PredictComputer(seed);
    Harness h(seed);
    ToAiming(h);
    std::vector<Cell> targets;
    ASSERT_TRUE(PlayMissingUntil(h, [&] {
      if (h.CurrentPhase() == Phase::ComputerShell && h.state.Frame == 1) {
        targets.push_back({h.state.CursorCol, h.state.CursorRow});
      }
      return h.state.ComputerWins == 1;
    }));
    EXPECT_EQ(targets, predicted.targets) << "seed " << seed;
  }
}

// The computer's turn writes no status bar panel: it keeps the cell that the
// person's mouse last named.
TEST(ComputersAim, LeavesTheStatusBarAlone) {
  Harness h(SeedWhereComputersFirstShot(true));
  ToAiming(h);
  FireAt(h, FirstCell(h.state.ComputerBoard, Water));
  const std::string status[] = {h.window.status[0], h.window.status[1]};
  h.ClearLogs();
  h.RunUntilIdle();
  ASSERT_LT(h.state.PeopleShips, kFleetSize) << "the computer never hit";
  for (const std::string& line : h.TextLog(0, true)) EXPECT_NE(line.rfind("SB", 0), 0u) << line;
  EXPECT_EQ(h.window.status[0], status[0]);
  EXPECT_EQ(h.window.status[1], status[1]);
}

}  // namespace
}  // namespace tarvol::testing
