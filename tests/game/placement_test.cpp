// Cursor tracking, the person's placement and the computer's hidden fleet.
#include "game/placement.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/random.h"
#include "tests/game/scenario.h"
#include "tests/game/snapshot.h"

namespace tarvol::testing {
namespace {

struct TrackCase {
  int x;
  int y;
  int col;
  int row;
  const char* sb0;  // what the first two panels of the status bar read
  const char* sb1;
  long long cursorX;
  long long cursorY;
};

void PrintTo(const TrackCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

class TrackingTest : public ::testing::TestWithParam<TrackCase> {};

TEST_P(TrackingTest, NamesTheCellUnderThePointer) {
  const TrackCase& c = GetParam();
  Harness h;
  h.New();
  h.ClearLogs();
  h.Move(FieldId::People, c.x, c.y);
  EXPECT_EQ(h.state.CursorValid, 1);
  EXPECT_EQ(h.state.CursorCol, c.col);
  EXPECT_EQ(h.state.CursorRow, c.row);
  EXPECT_EQ(h.state.CursorX, c.cursorX);
  EXPECT_EQ(h.state.CursorY, c.cursorY);
  EXPECT_EQ(h.TextLog(0, true),
            (std::vector<std::string>{std::string("SB0 ") + c.sb0 + " @0", std::string("SB1 ") + c.sb1 + " @0"}));
}

// Cell k takes the pixels 16(k-1) .. 16k-1 with its left grid line; the
// closing line 160 is column 10, as is anything beyond it. Left of or above
// the field (a drag) the division truncates toward zero, so -15..-1 still
// give cell 1 and -16 gives 0: such a cell has no name.
constexpr int kMinCell = INT_MIN / 16 + 1;
const TrackCase kTrackCases[] = {
    {0, 0, 1, 1, "X=1", "Y=1", 1, 1},
    {15, 15, 1, 1, "X=1", "Y=1", 1, 1},
    {16, 16, 2, 2, "X=2", "Y=2", 17, 17},
    {143, 143, 9, 9, "X=9", "Y=9", 129, 129},
    {144, 144, 10, 10, "X=10", "Y=10", 145, 145},
    {160, 160, 10, 10, "X=10", "Y=10", 145, 145},
    {160, 40, 10, 3, "X=10", "Y=3", 145, 33},
    {40, 160, 3, 10, "X=3", "Y=10", 33, 145},
    {5000, INT_MAX, 10, 10, "X=10", "Y=10", 145, 145},
    {-1, -15, 1, 1, "X=1", "Y=1", 1, 1},
    {-16, 40, 0, 3, "", "", -15, 33},
    {40, -17, 3, 0, "", "", 33, -15},
    {-33, -33, -1, -1, "", "", -31, -31},
    {INT_MIN, 40, kMinCell, 3, "", "", kMinCell * 16LL - 15, 33},
    {40, INT_MIN, 3, kMinCell, "", "", 33, kMinCell * 16LL - 15},
};

INSTANTIATE_TEST_SUITE_P(Positions, TrackingTest, ::testing::ValuesIn(kTrackCases));

TEST(Tracking, RewritesBothPanelsOnEveryMoveEvenInTheSameCell) {
  Harness h;
  h.New();
  h.ClearLogs();
  h.Move(FieldId::Computer, 20, 20);
  h.Move(FieldId::Computer, 21, 22);
  EXPECT_EQ(h.TextLog(0, true), (std::vector<std::string>{"SB0 X=2 @0", "SB1 Y=2 @0", "SB0 X=2 @0", "SB1 Y=2 @0"}));
}

TEST(Tracking, BeforeTheFirstGameLeavesTheStatusBarEmpty) {
  Harness h;
  h.Move(FieldId::People, 40, 40);
  h.Move(FieldId::Computer, 40, 40);
  EXPECT_EQ(h.window.status[0], "");
  EXPECT_EQ(h.window.status[1], "");
  EXPECT_EQ(h.state.CursorValid, 0);
}

struct PlacementCase {
  const char* name;
  std::vector<Cell> before;  // ships placed first
  Cell cell;                 // the cell clicked
  bool accepted;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, AcceptsOnlyACellWhoseBlockIsFree) {
  const PlacementCase& c = GetParam();
  Harness h;
  h.New();
  for (const Cell& ship : c.before) h.ClickCell(FieldId::People, ship.col, ship.row);
  ASSERT_EQ(h.state.PlacedCount, static_cast<int>(c.before.size()));
  h.Move(FieldId::People, Origin(c.cell.col) + 1, Origin(c.cell.row) + 13);
  h.ClearLogs();
  const Snapshot before(h);

  h.Click(FieldId::People);

  if (!c.accepted) {
    EXPECT_TRUE(Snapshot(h) == before) << "a refused placement changed something";
    return;
  }
  EXPECT_EQ(h.state.PeopleBoard[c.cell.col][c.cell.row], Ship);
  EXPECT_EQ(h.state.PlacedCount, before.state.PlacedCount + 1);
  EXPECT_EQ(h.DrawLog(),
            std::vector<std::string>{"IPole1 K_1 " + CellName(Origin(c.cell.col), Origin(c.cell.row)) + " @0"});
  EXPECT_EQ(h.window.info, "Залишилося " + std::to_string(10 - h.state.PlacedCount) + " кораблів");
}

const std::vector<Cell> kOneShip = {{5, 5}};
const PlacementCase kPlacementCases[] = {
    {"Occupied", kOneShip, {5, 5}, false},
    {"LeftSide", kOneShip, {4, 5}, false},
    {"RightSide", kOneShip, {6, 5}, false},
    {"Above", kOneShip, {5, 4}, false},
    {"Below", kOneShip, {5, 6}, false},
    {"UpperLeftCorner", kOneShip, {4, 4}, false},
    {"UpperRightCorner", kOneShip, {6, 4}, false},
    {"LowerLeftCorner", kOneShip, {4, 6}, false},
    {"LowerRightCorner", kOneShip, {6, 6}, false},
    {"OneColumnBetween", kOneShip, {7, 5}, true},
    {"OneRowBetween", kOneShip, {5, 7}, true},
    {"DiagonalGap", kOneShip, {3, 3}, true},
    {"TouchesTheSecondOfTwo", {{1, 1}, {5, 5}}, {6, 6}, false},
    {"FieldCornerTopLeft", {}, {1, 1}, true},
    {"FieldCornerBottomRight", {}, {10, 10}, true},
    {"FieldCornerTopRight", {}, {10, 1}, true},
    {"FieldCornerBottomLeft", {}, {1, 10}, true},
    {"FieldEdge", {}, {1, 6}, true},
    {"CornerNextToAShipOnTheEdge", {{10, 9}}, {10, 10}, false},
};

INSTANTIATE_TEST_SUITE_P(Cells, PlacementTest, ::testing::ValuesIn(kPlacementCases),
                         [](const ::testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

// A drag beyond the left or top edge leaves a cursor cell with no place on
// the board; so does the cursor at load, before the first move.
TEST(Placement, RefusesACursorCellOffTheField) {
  const std::pair<int, int> positions[] = {{-16, 40}, {40, -16}, {-40, -40}, {INT_MIN, INT_MIN}};
  for (const auto& [x, y] : positions) {
    Harness h;
    h.New();
    h.Move(FieldId::People, x, y);
    const Snapshot before(h);
    h.Click(FieldId::People);
    EXPECT_TRUE(Snapshot(h) == before) << x << ", " << y;
  }
  Harness atLoad;
  atLoad.New();  // from the keyboard, the pointer never moved
  const Snapshot before(atLoad);
  atLoad.Click(FieldId::People);
  EXPECT_TRUE(Snapshot(atLoad) == before);
}

TEST(Placement, DoubleClickPlacesOneShip) {
  Harness h;
  h.New();
  h.ClickCell(FieldId::People, 4, 4);
  h.Click(FieldId::People);
  EXPECT_EQ(h.state.PlacedCount, 1);
  EXPECT_EQ(h.window.info, "Залишилося 9 кораблів");
}

TEST(Placement, CountsDownInTheMessageLine) {
  Harness h;
  h.New();
  h.ClearLogs();
  h.PlaceStandardFleet();
  std::vector<std::string> expected;
  for (int left = 9; left >= 0; --left) expected.push_back("Info Залишилося " + std::to_string(left) + " кораблів @0");
  expected.push_back("Info Ви стріляєте першим! @0");
  EXPECT_EQ(h.TextLog(), expected);
}

TEST(Placement, TenthShipHidesTheComputersFleet) {
  Harness h(3);
  h.New();
  h.PlaceStandardFleet();
  const Harness fresh(3);
  EXPECT_TRUE(SamePixels(h.window.field2, fresh.window.field2)) << "the computer's fleet was drawn";

  int ships = 0;
  for (int c = 0; c <= 11; ++c) {
    for (int r = 0; r <= 11; ++r) {
      if (h.state.ComputerBoard[c][r] != Ship) continue;
      ++ships;
      EXPECT_TRUE(InField(c, r)) << c << "," << r;
    }
  }
  EXPECT_EQ(ships, 10);
  EXPECT_EQ(h.Invariants(), std::vector<std::string>{});  // no two touch; ring water

  // CursorCol/Row were the placement's scratch: they name the computer's
  // last ship, while CursorX/Y and the status bar still name the person's.
  EXPECT_EQ(h.state.ComputerBoard[h.state.CursorCol][h.state.CursorRow], Ship);
  EXPECT_EQ(std::tie(h.state.CursorX, h.state.CursorY), std::make_tuple(Origin(9), Origin(3)));
  EXPECT_EQ(h.window.status[0], "X=9");
  EXPECT_EQ(h.window.status[1], "Y=3");

  h.Move(FieldId::Computer, 70, 70);
  EXPECT_EQ(std::tie(h.state.CursorCol, h.state.CursorRow, h.state.CursorX, h.state.CursorY),
            std::make_tuple(5, 5, Origin(5), Origin(5)));
}

TEST(Placement, ComputersFirstShipTakesTheColumnDrawBeforeTheRow) {
  for (unsigned seed : {1u, 2u, 99u}) {
    Harness h(seed);
    SeedRandom(seed);
    const int col = NextRandom() % 10 + 1;
    const int row = NextRandom() % 10 + 1;
    SeedRandom(seed);
    h.New();
    h.PlaceStandardFleet();
    EXPECT_EQ(h.state.ComputerBoard[col][row], Ship) << "seed " << seed;
  }
}

// The whole hidden fleet follows from the seed: every ship where the
// generator's numbers put it, rejected cells drawn again in full.
TEST(Placement, ComputersFleetIsTheGeneratorsNumbersInOrder) {
  for (unsigned seed : {1u, 7u, 1765800000u}) {
    const Board predicted = PredictComputer(seed).fleet;
    Harness h(seed);
    ToAiming(h);
    EXPECT_EQ(h.state.ComputerBoard, predicted) << "seed " << seed;
  }
}

TEST(Placement, AfterAnAutomaticNewGameAClickUsesTheLastTarget) {
  Harness h;
  ToAiming(h);
  ASSERT_TRUE(SinkComputersShips(h, 0));
  const Cell last{h.state.CursorCol, h.state.CursorRow};
  ASSERT_EQ(h.CurrentPhase(), Phase::PlacingFleet);
  h.ClearLogs();

  h.Click(FieldId::People);  // the pointer rests; no move yet
  EXPECT_EQ(h.state.PeopleBoard[last.col][last.row], Ship);
  EXPECT_EQ(h.DrawLog(h.clock.Now()),
            std::vector<std::string>{"IPole1 K_1 " + CellName(Origin(last.col), Origin(last.row)) + " @0"});

  h.ClickCell(FieldId::People, last.col <= 5 ? 10 : 1, last.row <= 5 ? 10 : 1);
  EXPECT_EQ(h.state.PlacedCount, 2);
}
}  // namespace
}  // namespace tarvol::testing
