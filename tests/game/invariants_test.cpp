// CheckInvariants against states that break one rule each: every rule it
// names must be seen, wherever on the board the fault lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/scenario.h"

namespace tarvol::testing {
namespace {

// One broken rule: how to break it in a running game, and the exact message that must come back.
// The name becomes part of the test's name, so it has to be unique in the list and made of
// letters, digits and underscores.
struct Fault {
  const char* name;
  std::function<void(GameState&)> plant;
  std::string expected;
};

// The plants run on a game that is being aimed, so both fleets are on their boards and neither
// timer has to be considered. The message must match the checker's text character for character.
const std::vector<Fault> kFaults = {
    {"MissedOnPeopleBoard", [](GameState& g) { g.PeopleBoard[6][6] = Missed; }, "Missed written to PeopleBoard"},
    {"MissedInPeopleRingTop", [](GameState& g) { g.PeopleBoard[4][0] = Missed; }, "Missed written to PeopleBoard"},
    {"MissedInPeopleRingCorner", [](GameState& g) { g.PeopleBoard[11][11] = Missed; }, "Missed written to PeopleBoard"},
    {"ShipInPeopleRing", [](GameState& g) { g.PeopleBoard[0][5] = Ship; }, "a ship stands in the ring of PeopleBoard"},
    {"StruckInComputerRing", [](GameState& g) { g.ComputerBoard[11][2] = Struck; },
     "the ring of ComputerBoard is not water"},
    {"IndexTwelveWritten", [](GameState& g) { g.ComputerBoard[12][3] = Struck; }, "index 12 of a board was written"},
    {"UnknownCode", [](GameState& g) { g.PeopleBoard[5][5] = 4; }, "a board cell holds an unknown code"},
    {"FlagNotABit", [](GameState& g) { g.CanFire = 2; }, "a flag holds neither 0 nor 1"},
    {"ComputerShipsTouch",
     [](GameState& g) {
       // The neighbour is taken one row further on, or one row back when the ship stands in the
       // last row, so the second ship stays inside the field and does not break the ring rule
       // instead. The extra ship also puts the board at odds with ComputerShips, so more than one
       // message can come back.
       const Cell ship = FirstCell(g.ComputerBoard, Ship);
       g.ComputerBoard[ship.col][ship.row == kLastCell ? ship.row - 1 : ship.row + 1] = Ship;
     },
     "two ships of one fleet touch"},
    {"CountersDisagree", [](GameState& g) { g.PeopleShips = 9; }, "PeopleBoard ships differ from PeopleShips"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fault.
// Failures then show the name instead of the bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class InvariantsTest : public ::testing::TestWithParam<Fault> {};

// The state must pass every check before the plant, otherwise a message that was there already
// could be taken for the planted fault.
TEST_P(InvariantsTest, NamesTheBrokenRule) {
  Harness h;
  ToAiming(h);
  ASSERT_EQ(h.Invariants(), std::vector<std::string>{});
  GetParam().plant(h.state);
  const std::vector<std::string> broken = h.Invariants();
  // The message is searched for rather than compared with the whole list, because one changed cell
  // or counter can break several rules at once.
  EXPECT_NE(std::find(broken.begin(), broken.end(), GetParam().expected), broken.end())
      << "not reported: " << GetParam().expected;
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, InvariantsTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& param) { return param.param.name; });

// The same rules planted on every side: a check that sees only part of a
// rule (one side of the ring, index 12 as a column but not as a row, one end
// of a range, one of the timers, one phase) misses one of these.

// Where a fault is planted: a game brought there by playing it.
enum class Situation { Placing, Aiming, ShellFalling, ShipSinking };

// Plays real clicks and ticks rather than setting fields, so the state is consistent before a
// fault goes in. The counter faults depend on what is left here: while placing, three ships stand
// at (1,1), (3,1) and (5,1), with an empty column between them so that they do not touch.
void BringTo(Harness& h, Situation at) {
  h.New();
  if (at == Situation::Placing) {
    for (const int col : {1, 3, 5}) h.ClickCell(FieldId::People, col, 1);
    return;
  }
  h.PlaceStandardFleet();
  if (at == Situation::ShellFalling) {
    // A shot at water, then two ticks, leaves the shell in the air with t2 running. More ticks
    // could let it land and end the phase.
    FireAt(h, FirstCell(h.state.ComputerBoard, Water));
    h.Tick();
    h.Tick();
  } else if (at == Situation::ShipSinking) {
    // A shot at a ship is ticked until t1 takes over from t2, then once more, so the sinking has
    // begun but is still running when the fault is planted.
    FireAt(h, FirstCell(h.state.ComputerBoard, Ship));
    TickUntil(h, [&h] { return h.window.t1.Enabled(); });
    h.Tick();
  }
}

[[nodiscard]] Phase PhaseAt(Situation at) {
  switch (at) {
    case Situation::Placing:
      return Phase::PlacingFleet;
    case Situation::Aiming:
      return Phase::Aiming;
    case Situation::ShellFalling:
      return Phase::PlayerShell;
    case Situation::ShipSinking:
      return Phase::PlayerSinking;
  }
  // Reached only by a value outside the enumeration. None of the situations maps to Idle, so the
  // phase assertion would fail rather than pass by chance.
  return Phase::Idle;
}

using Plant = std::function<void(Harness&)>;

// Unlike Fault, the plant gets the whole harness, because the timer faults have to reach the
// window as well as the game state. The name is an owned string since it is put together in loops.
struct SidedFault {
  std::string name;
  Situation at;
  Plant plant;
  std::string expected;
};

void PrintTo(const SidedFault& fault, std::ostream* out) { *out << fault.name; }

// A test name cannot hold a minus sign, so -1 becomes "Minus1". The parameter is long long because
// negating INT_MIN as an int would overflow; here it gives "Minus2147483648".
std::string Num(long long v) { return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v); }

// The underscore keeps cells apart that would otherwise share a name: (1,11) gives "At1_11" and
// (11,1) gives "At11_1".
std::string CellTag(int col, int row) { return "At" + Num(col) + "_" + Num(row); }

// Returns a reference, so a plant that writes through it changes the game's own board and not a
// copy.
Board& BoardOf(GameState& g, bool people) { return people ? g.PeopleBoard : g.ComputerBoard; }

std::string BoardTag(bool people) { return people ? "People" : "Computer"; }

// The ring's four corners, and on each side the two cells next to the
// corners and one between them.
const std::vector<std::pair<int, int>> kRingSpots = {
    {0, 0},  {11, 0}, {0, 11},  {11, 11},  // corners
    {0, 1},  {0, 6},  {0, 10},             // left
    {11, 1}, {11, 5}, {11, 10},            // right
    {1, 0},  {4, 0},  {10, 0},             // top
    {1, 11}, {7, 11}, {10, 11},            // bottom
};

// Every code but Water, for the ring of ComputerBoard.
const std::vector<std::pair<std::int32_t, std::string>> kRingCodes = {
    {Ship, "Ship"}, {Struck, "Struck"}, {Missed, "Missed"}};

// Cells of the field and of the ring on every side, for unknown codes.
const std::vector<std::pair<int, int>> kCodeSpots = {{5, 5}, {1, 10}, {10, 1}, {0, 0}, {11, 11},
                                                     {0, 6}, {6, 0},  {11, 6}, {6, 11}};

const std::vector<std::pair<Situation, std::string>> kSituations = {
    {Situation::Placing, "Placing"},
    {Situation::Aiming, "Aiming"},
    {Situation::ShellFalling, "ShellFalling"},
    {Situation::ShipSinking, "ShipSinking"},
};

// Pointers to members let one loop set or flip each flag in turn, with the name beside it for the
// test. A flag added to GameState has to be added here to be covered.
const std::vector<std::pair<std::string, Flag GameState::*>> kFlags = {
    {"Placing", &GameState::Placing},         {"CanFire", &GameState::CanFire},
    {"Tracking", &GameState::Tracking},       {"PlayerTurn", &GameState::PlayerTurn},
    {"CursorValid", &GameState::CursorValid},
};

// The nearest values on either side of 1..10, then the extremes of an int. 0 and 11 are the ring:
// valid indexes of a board, but not cells that can be fired at.
const std::vector<long long> kOutOfCellRange = {0, 11, INT_MIN, INT_MAX};

// Everything here is planted while aiming, when both boards hold a fleet.
void AddBoardFaults(std::vector<SidedFault>& faults) {
  auto add = [&faults](std::string name, std::string expected, Plant plant) {
    faults.push_back({std::move(name), Situation::Aiming, std::move(plant), std::move(expected)});
  };
  // Each of the 16 spots yields five faults: two on PeopleBoard and one per code on ComputerBoard.
  // The plants capture by value because they run long after these loops have ended.
  for (const auto& [c, r] : kRingSpots) {
    add("ShipInPeopleRing" + CellTag(c, r), "a ship stands in the ring of PeopleBoard",
        [c, r](Harness& h) { h.state.PeopleBoard[c][r] = Ship; });
    add("MissedInPeopleRing" + CellTag(c, r), "Missed written to PeopleBoard",
        [c, r](Harness& h) { h.state.PeopleBoard[c][r] = Missed; });
    for (const auto& [code, tag] : kRingCodes) {
      add(tag + "InComputerRing" + CellTag(c, r), "the ring of ComputerBoard is not water",
          [c, r, code](Harness& h) { h.state.ComputerBoard[c][r] = code; });
    }
  }
  for (const auto& [c, r] : std::vector<std::pair<int, int>>{{6, 6}, {1, 10}, {10, 1}}) {
    add("MissedOnPeopleField" + CellTag(c, r), "Missed written to PeopleBoard",
        [c, r](Harness& h) { h.state.PeopleBoard[c][r] = Missed; });
  }

  for (const bool people : {true, false}) {
    // Index 12 lies beyond the ring at 11. Each position is written once as a column and once as a
    // row; for 12 both plants hit the same corner cell under two names.
    for (const int i : {0, 1, 6, 11, 12}) {
      add("Index12AsColumnOf" + BoardTag(people) + "Row" + Num(i), "index 12 of a board was written",
          [people, i](Harness& h) { BoardOf(h.state, people)[12][i] = Struck; });
      add("Index12AsRowOf" + BoardTag(people) + "Column" + Num(i), "index 12 of a board was written",
          [people, i](Harness& h) { BoardOf(h.state, people)[i][12] = Struck; });
    }
    for (const auto& [c, r] : kCodeSpots) {
      for (const int code : {-1, 4, INT_MIN, INT_MAX}) {
        add("Code" + Num(code) + "On" + BoardTag(people) + CellTag(c, r), "a board cell holds an unknown code",
            [people, c, r, code](Harness& h) { BoardOf(h.state, people)[c][r] = code; });
      }
    }
    // Two ships side by side or corner to corner, in every direction, in the
    // middle and at each corner of the field.
    for (const auto& [c, r] : std::vector<std::pair<int, int>>{{5, 5}, {1, 1}, {10, 1}, {1, 10}, {10, 10}}) {
      for (const int dc : {-1, 0, 1}) {
        for (const int dr : {-1, 0, 1}) {
          // A ship cannot touch itself, and a neighbour in the ring would break a different rule.
          // All eight directions remain at (5,5), but only three at a corner: from (1,1) these are
          // (2,1), (1,2) and (2,2).
          if ((dc == 0 && dr == 0) || !InField(c + dc, r + dr)) continue;
          add(BoardTag(people) + "ShipsTouch" + CellTag(c, r) + "Towards" + Num(dc) + "_" + Num(dr),
              "two ships of one fleet touch", [people, c, r, dc, dr](Harness& h) {
                // Both cells are overwritten whatever they held, so the pair touches wherever the
                // fleets happen to stand.
                Board& board = BoardOf(h.state, people);
                board[c][r] = Ship;
                board[c + dc][r + dr] = Ship;
              });
        }
      }
    }
  }
}

void AddCounterFaults(std::vector<SidedFault>& faults) {
  auto add = [&faults](std::string name, Situation at, std::string expected, Plant plant) {
    faults.push_back({std::move(name), at, std::move(plant), std::move(expected)});
  };
  // One below and one above 0..10, then the int extremes. They are kept as long long for Num and
  // narrowed once for the plants.
  for (const long long v : {-1LL, 11LL, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)}) {
    const auto value = static_cast<std::int32_t>(v);
    for (const Situation at : {Situation::Placing, Situation::Aiming}) {
      add("PlacedCount" + Num(v) + (at == Situation::Placing ? "WhilePlacing" : "WhileAiming"), at,
          "PlacedCount outside 0..10", [value](Harness& h) { h.state.PlacedCount = value; });
    }
    add("PeopleShips" + Num(v), Situation::Aiming, "PeopleShips outside 0..10",
        [value](Harness& h) { h.state.PeopleShips = value; });
    add("ComputerShips" + Num(v), Situation::Aiming, "ComputerShips outside 0..10",
        [value](Harness& h) { h.state.ComputerShips = value; });
  }
  for (const long long v : {-1LL, static_cast<long long>(INT_MIN)}) {
    const auto value = static_cast<std::int32_t>(v);
    add("PeopleWins" + Num(v), Situation::Aiming, "a win counter is negative",
        [value](Harness& h) { h.state.PeopleWins = value; });
    add("ComputerWins" + Num(v), Situation::Aiming, "a win counter is negative",
        [value](Harness& h) { h.state.ComputerWins = value; });
  }
  // Only the count changes, so the Placing flag contradicts it. The board still holds three ships,
  // which breaks the count rule too.
  add("PlacingWithAFullFleet", Situation::Placing, "Placing set with a full fleet",
      [](Harness& h) { h.state.PlacedCount = kFleetSize; });

  // The ships on each board against their counter, one too many and one too
  // few, while placing and in each later situation.
  const std::string placing = "PeopleBoard ships differ from PlacedCount while placing";
  // With three ships on the board the counter becomes 4, and 2 in the next fault. Both lie within
  // 0..10, so the range check cannot catch them and the ships themselves must be counted.
  add("PlacedCountOneUp", Situation::Placing, placing, [](Harness& h) { ++h.state.PlacedCount; });
  add("PlacedCountOneDown", Situation::Placing, placing, [](Harness& h) { --h.state.PlacedCount; });
  add("PeopleShipAddedWhilePlacing", Situation::Placing, placing, [](Harness& h) { h.state.PeopleBoard[9][9] = Ship; });
  // (1,1) is the first ship that BringTo places, so this leaves two ships against a count of
  // three.
  add("PeopleShipRemovedWhilePlacing", Situation::Placing, placing,
      [](Harness& h) { h.state.PeopleBoard[1][1] = Water; });
  for (const auto& [c, r] : std::vector<std::pair<int, int>>{{1, 10}, {10, 10}, {10, 1}}) {
    add("ComputerShipWhilePlacing" + CellTag(c, r), Situation::Placing, "ComputerBoard has ships while placing",
        [c, r](Harness& h) { h.state.ComputerBoard[c][r] = Ship; });
  }
  for (const auto& [at, where] : kSituations) {
    // While placing, the people's board is compared with PlacedCount and the computer's must be
    // empty; those cases are planted above.
    if (at == Situation::Placing) continue;
    const std::string people = "PeopleBoard ships differ from PeopleShips";
    const std::string computer = "ComputerBoard ships differ from ComputerShips";
    add("PeopleShipsOneUpWhile" + where, at, people, [](Harness& h) { ++h.state.PeopleShips; });
    add("PeopleShipsOneDownWhile" + where, at, people, [](Harness& h) { --h.state.PeopleShips; });
    // This and the next fault rely on the standard fleet having a ship at (1,1) and none at
    // (10,10). With another layout the plant would change nothing and the test would fail.
    add("PeopleShipAddedWhile" + where, at, people, [](Harness& h) { h.state.PeopleBoard[10][10] = Ship; });
    add("PeopleShipRemovedWhile" + where, at, people, [](Harness& h) { h.state.PeopleBoard[1][1] = Water; });
    add("ComputerShipsOneUpWhile" + where, at, computer, [](Harness& h) { ++h.state.ComputerShips; });
    add("ComputerShipsOneDownWhile" + where, at, computer, [](Harness& h) { --h.state.ComputerShips; });
    // The cell is looked up when the plant runs, so it works wherever the computer has hidden its
    // fleet.
    add("ComputerShipAddedWhile" + where, at, computer, [](Harness& h) {
      const Cell water = FirstCell(h.state.ComputerBoard, Water);
      h.state.ComputerBoard[water.col][water.row] = Ship;
    });
    add("ComputerShipRemovedWhile" + where, at, computer, [](Harness& h) {
      const Cell ship = FirstCell(h.state.ComputerBoard, Ship);
      h.state.ComputerBoard[ship.col][ship.row] = Water;
    });
  }
}

void AddPhaseFaults(std::vector<SidedFault>& faults) {
  auto add = [&faults](std::string name, Situation at, std::string expected, Plant plant) {
    faults.push_back({std::move(name), at, std::move(plant), std::move(expected)});
  };
  for (const auto& [name, flag] : kFlags) {
    for (const int value : {2, 255}) {
      add(name + "Holds" + Num(value), Situation::Aiming, "a flag holds neither 0 nor 1",
          [flag, value](Harness& h) { h.state.*flag = static_cast<Flag>(value); });
    }
  }
  const std::string noPhase = "the flags and timers name no phase";
  for (const auto& [at, where] : kSituations) {
    for (const auto& [name, flag] : kFlags) {
      // Flags that the phase leaves free: flipped, they name the same phase.
      const bool free = (flag == &GameState::CursorValid && (at == Situation::Placing || at == Situation::Aiming)) ||
                        (flag == &GameState::PlayerTurn && at == Situation::Placing);
      // Such a flip leaves a valid state, so a test for it would wait for a message that does not
      // come. Of the 20 pairs of flag and situation, three are skipped here and 17 become tests.
      if (free) continue;
      add(name + "FlippedWhile" + where, at, noPhase, [flag](Harness& h) { h.state.*flag ^= 1; });
    }
    // Each timer switched: a second timer, or the running one stopped.
    const bool t1Runs = at == Situation::ShipSinking;
    const bool t2Runs = at == Situation::ShellFalling;
    // The expected message depends on the other timer. Starting t1 while a shell falls makes both
    // run; starting it while aiming, or stopping it during a sinking, leaves a combination that
    // fits no phase.
    add(std::string(t1Runs ? "T1StoppedWhile" : "T1StartedWhile") + where, at, t2Runs ? "both timers run" : noPhase,
        [](Harness& h) { h.window.t1.SetEnabled(!h.window.t1.Enabled()); });
    add(std::string(t2Runs ? "T2StoppedWhile" : "T2StartedWhile") + where, at, t1Runs ? "both timers run" : noPhase,
        [](Harness& h) { h.window.t2.SetEnabled(!h.window.t2.Enabled()); });
  }

  // The target of an animation, under either timer.
  for (const Situation at : {Situation::ShellFalling, Situation::ShipSinking}) {
    const std::string where = at == Situation::ShellFalling ? "WhileShellFalls" : "WhileShipSinks";
    for (const long long v : kOutOfCellRange) {
      const auto value = static_cast<std::int32_t>(v);
      add("TargetColumn" + Num(v) + where, at, "an animated target lies outside the field",
          [value](Harness& h) { h.state.CursorCol = value; });
      add("TargetRow" + Num(v) + where, at, "an animated target lies outside the field",
          [value](Harness& h) { h.state.CursorRow = value; });
    }
    // CursorX and CursorY are pixels that must match the tile origin of the target cell exactly,
    // so a shift of one pixel either way has to be noticed.
    for (const int d : {-1, 1}) {
      add("TargetXOffBy" + Num(d) + where, at, "an animated target is not at its tile origin",
          [d](Harness& h) { h.state.CursorX += d; });
      add("TargetYOffBy" + Num(d) + where, at, "an animated target is not at its tile origin",
          [d](Harness& h) { h.state.CursorY += d; });
    }
    // 0 and 6 are the nearest values outside 1..5.
    for (const long long v : {0LL, 6LL, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)}) {
      const auto value = static_cast<std::int32_t>(v);
      add("Frame" + Num(v) + where, at, "Frame outside 1..5 during an animation",
          [value](Harness& h) { h.state.Frame = value; });
    }
  }
}

// Builds descriptions only; no game is played until a test runs. Names must be unique across all
// three groups, since they end up in one test suite.
std::vector<SidedFault> SidedFaults() {
  std::vector<SidedFault> faults;
  AddBoardFaults(faults);
  AddCounterFaults(faults);
  AddPhaseFaults(faults);
  return faults;
}

class FaultOnEverySideTest : public ::testing::TestWithParam<SidedFault> {};

TEST_P(FaultOnEverySideTest, NamesTheBrokenRule) {
  Harness h;
  BringTo(h, GetParam().at);
  // Checked before planting, because a situation that was not reached would test the rule in the
  // wrong phase, and some plants change the phase themselves.
  ASSERT_EQ(h.CurrentPhase(), PhaseAt(GetParam().at));
  ASSERT_EQ(h.Invariants(), std::vector<std::string>{});
  GetParam().plant(h);
  const std::vector<std::string> broken = h.Invariants();
  EXPECT_NE(std::find(broken.begin(), broken.end(), GetParam().expected), broken.end())
      << "not reported: " << GetParam().expected;
}

INSTANTIATE_TEST_SUITE_P(EverySide, FaultOnEverySideTest, ::testing::ValuesIn(SidedFaults()),
                         [](const ::testing::TestParamInfo<SidedFault>& param) { return param.param.name; });

}  // namespace
}  // namespace tarvol::testing
