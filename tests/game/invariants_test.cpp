// CheckInvariants against states that break one rule each: every rule it
// names must be seen, wherever on the board the fault lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/scenario.h"

namespace tarvol::testing {
namespace {

struct Fault {
  const char* name;
  std::function<void(GameState&)> plant;
  std::string expected;
};

const std::vector<Fault> kFaults = {
    {"MissedOnPeopleBoard", [](GameState& g) { g.PeopleBoard[6][6] = Missed; }, "Missed written to PeopleBoard"},
    {"MissedInPeopleRingTop", [](GameState& g) { g.PeopleBoard[4][0] = Missed; }, "Missed written to PeopleBoard"},
    {"MissedInPeopleRingCorner", [](GameState& g) { g.PeopleBoard[11][11] = Missed; },
     "Missed written to PeopleBoard"},
    {"ShipInPeopleRing", [](GameState& g) { g.PeopleBoard[0][5] = Ship; }, "a ship stands in the ring of PeopleBoard"},
    {"StruckInComputerRing", [](GameState& g) { g.ComputerBoard[11][2] = Struck; },
     "the ring of ComputerBoard is not water"},
    {"IndexTwelveWritten", [](GameState& g) { g.ComputerBoard[12][3] = Struck; }, "index 12 of a board was written"},
    {"UnknownCode", [](GameState& g) { g.PeopleBoard[5][5] = 4; }, "a board cell holds an unknown code"},
    {"FlagNotABit", [](GameState& g) { g.CanFire = 2; }, "a flag holds neither 0 nor 1"},
    {"ComputerShipsTouch", [](GameState& g) {
       const Cell ship = FirstCell(g.ComputerBoard, Ship);
       g.ComputerBoard[ship.col][ship.row == kLastCell ? ship.row - 1 : ship.row + 1] = Ship;
     },
     "two ships of one fleet touch"},
    {"CountersDisagree", [](GameState& g) { g.PeopleShips = 9; }, "PeopleBoard ships differ from PeopleShips"},
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class InvariantsTest : public ::testing::TestWithParam<Fault> {};

TEST_P(InvariantsTest, NamesTheBrokenRule) {
  Harness h;
  ToAiming(h);
  ASSERT_EQ(h.Invariants(), std::vector<std::string>{});
  GetParam().plant(h.state);
  const std::vector<std::string> broken = h.Invariants();
  EXPECT_NE(std::find(broken.begin(), broken.end(), GetParam().expected), broken.end())
      << "not reported: " << GetParam().expected;
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, InvariantsTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& param) { return param.param.name; });

}  // namespace
}  // namespace tarvol::testing
