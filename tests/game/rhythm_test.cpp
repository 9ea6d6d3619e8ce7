// Which tile is drawn on which tick, and when the texts change, in
// milliseconds after the click that starts an exchange.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/game/scenario.h"

namespace tarvol::testing {
namespace {

// The two Fire acts pick the first matching cell of the computer's board at that moment;
// ClickAgain clicks without choosing a new target.
enum class Act { FireAtWater, FireAtShip, ClickAgain };

struct Action {
  // Milliseconds after t = 0. Actions must be listed in ascending time, because runTo finishes by
  // setting the clock to this value.
  long long at;
  Act act;
};

struct RhythmCase {
  const char* name;
  // A function rather than a number, so a search for a fitting seed runs inside the test and not
  // while the table is built.
  std::function<unsigned()> seed;
  std::function<void(Harness&)> setup;  // leaves the game where t = 0 is
  std::vector<Action> actions;
  // Inclusive: a tick due exactly at this time still runs, as the one at 3400 does in the case
  // that ends with C2's first tile.
  long long runFor;
  // P1, P2... stand for the person's targets, C1, C2... for the computer's,
  // in the order they were chosen.
  std::vector<std::string> drawn;
  std::vector<std::string> texts;
};

void PrintTo(const RhythmCase& c, std::ostream* os) { *os << c.name; }

unsigned AnySeed() { return 1; }
unsigned ComputerHitsFirst() { return SeedWhereComputersFirstShot(true); }
unsigned ComputerMissesFirst() { return SeedWhereComputersFirstShot(false); }

// Stops just after the computer has aimed at the only ship left, before the shell's first tile, so
// B1 follows 200 ms later.
void ComputerAimsAtTheLastShip(Harness& h) {
  ToAiming(h);
  const bool reached = PlayMissingUntil(h, [&h] {
    return h.CurrentPhase() == Phase::ComputerShell && h.state.Frame == 1 && h.state.PeopleShips == 1 &&
           h.state.PeopleBoard[h.state.CursorCol][h.state.CursorRow] == Ship;
  });
  ASSERT_TRUE(reached);
}

void PersonHasSunkNine(Harness& h) {
  ToAiming(h);
  ASSERT_TRUE(SinkComputersShips(h, 1));
}

// Has to stand above kCases, whose initialiser reads it: globals in one source file are
// initialised from top to bottom.
const std::string kPrompt = "Info Розставте флот з 10 кораблів";

// A shell ticks every 200 ms: tiles at 200 to 800, the result at 1000. After a hit the ticks are
// 300 ms apart, so K_1 comes at 1300; a sinking ends at 1000 + 5 * 300 = 2500 for the person's
// shot and 1000 + 4 * 300 = 2200 for the computer's. A second click at 450 does not shift the
// ticks: B1 is drawn again at 600, and the result moves to 1400.
const RhythmCase kCases[] = {
    {"PersonMissesThenComputerMisses",
     ComputerMissesFirst,
     ToAiming,
     {{0, Act::FireAtWater}},
     3000,
     {"IPole2 B1 P1 @200", "IPole2 B2 P1 @400", "IPole2 B3 P1 @600", "IPole2 B4 P1 @800", "IPole2 Mimo P1 @1000",
      "IPole1 B1 C1 @1200", "IPole1 B2 C1 @1400", "IPole1 B3 C1 @1600", "IPole1 B4 C1 @1800", "IPole1 Mimo C1 @2000"},
     {"Info Стріляє Комп'ютер! @1000", "Info Ваш хід! @2000"}},
    {"PersonHitsAndSinksInFiveTicks",
     AnySeed,
     ToAiming,
     {{0, Act::FireAtShip}},
     3000,
     {"IPole2 B1 P1 @200", "IPole2 B2 P1 @400", "IPole2 B3 P1 @600", "IPole2 B4 P1 @800", "IPole2 K_1 P1 @1300",
      "IPole2 K_2 P1 @1600", "IPole2 K_3 P1 @1900", "IPole2 K_4 P1 @2200", "IPole2 K2 P1 @2500"},
     {"Schet 0 : 0 @1000", "ss 10 : 9 @1000"}},
    {"ComputerHitsSinksInFourTicksAndFiresAgain",
     ComputerHitsFirst,
     ToAiming,
     {{0, Act::FireAtWater}},
     3400,
     {"IPole2 B1 P1 @200", "IPole2 B2 P1 @400", "IPole2 B3 P1 @600", "IPole2 B4 P1 @800", "IPole2 Mimo P1 @1000",
      "IPole1 B1 C1 @1200", "IPole1 B2 C1 @1400", "IPole1 B3 C1 @1600", "IPole1 B4 C1 @1800", "IPole1 K_1 C1 @2300",
      "IPole1 K_2 C1 @2600", "IPole1 K_3 C1 @2900",
      // K_4 is drawn in this tick too, and covered by the wreck at once.
      "IPole1 K2 C1 @3200", "IPole1 B1 C2 @3400"},
     {"Info Стріляє Комп'ютер! @1000", "Schet 0 : 0 @2000", "ss 9 : 10 @2000"}},
    {"RunOfHitsKeepsTheTurn",
     AnySeed,
     ToAiming,
     {{0, Act::FireAtShip}, {2600, Act::FireAtShip}},
     6000,
     {"IPole2 B1 P1 @200", "IPole2 B2 P1 @400", "IPole2 B3 P1 @600", "IPole2 B4 P1 @800", "IPole2 K_1 P1 @1300",
      "IPole2 K_2 P1 @1600", "IPole2 K_3 P1 @1900", "IPole2 K_4 P1 @2200", "IPole2 K2 P1 @2500", "IPole2 B1 P2 @2800",
      "IPole2 B2 P2 @3000", "IPole2 B3 P2 @3200", "IPole2 B4 P2 @3400", "IPole2 K_1 P2 @3900", "IPole2 K_2 P2 @4200",
      "IPole2 K_3 P2 @4500", "IPole2 K_4 P2 @4800", "IPole2 K2 P2 @5100"},
     {"Schet 0 : 0 @1000", "ss 10 : 9 @1000", "Schet 0 : 0 @3600", "ss 10 : 8 @3600"}},
    {"SecondClickRestartsTheShellOnTheRunningPeriod",
     AnySeed,
     ToAiming,
     {{0, Act::FireAtShip}, {450, Act::ClickAgain}},
     3000,
     {"IPole2 B1 P1 @200", "IPole2 B2 P1 @400", "IPole2 B1 P1 @600", "IPole2 B2 P1 @800", "IPole2 B3 P1 @1000",
      "IPole2 B4 P1 @1200", "IPole2 K_1 P1 @1700", "IPole2 K_2 P1 @2000", "IPole2 K_3 P1 @2300", "IPole2 K_4 P1 @2600",
      "IPole2 K2 P1 @2900"},
     {"Schet 0 : 0 @1400", "ss 10 : 9 @1400"}},
    {"ComputerSinksTheLastShip",
     AnySeed,
     ComputerAimsAtTheLastShip,
     {},
     5000,
     {"IPole1 B1 C1 @200", "IPole1 B2 C1 @400", "IPole1 B3 C1 @600", "IPole1 B4 C1 @800", "IPole1 K_1 C1 @1300",
      "IPole1 K_2 C1 @1600", "IPole1 K_3 C1 @1900", "IPole1 empty @2200", "IPole2 empty @2200"},
     {"Schet 0 : 0 @1000", "ss 0 : 10 @1000", kPrompt + " @2200", "Schet 0 : 1 @2200", "ss 10 : 10 @2200"}},
    {"PersonSinksTheLastShip",
     AnySeed,
     PersonHasSunkNine,
     {{0, Act::FireAtShip}},
     5000,
     {"IPole2 B1 P1 @200", "IPole2 B2 P1 @400", "IPole2 B3 P1 @600", "IPole2 B4 P1 @800", "IPole2 K_1 P1 @1300",
      "IPole2 K_2 P1 @1600", "IPole2 K_3 P1 @1900", "IPole2 K_4 P1 @2200", "IPole1 empty @2500", "IPole2 empty @2500"},
     {"Schet 0 : 0 @1000", "ss 10 : 0 @1000", kPrompt + " @2500", "Schet 1 : 0 @2500", "ss 10 : 10 @2500"}},
};

class RhythmTest : public ::testing::TestWithParam<RhythmCase> {};

TEST_P(RhythmTest, DrawsEachTileOnItsTick) {
  const RhythmCase& c = GetParam();
  Harness h(c.seed());
  c.setup(h);
  // An ASSERT inside a setup function leaves only that function, so its failure has to be picked
  // up here.
  ASSERT_FALSE(HasFatalFailure());
  h.ClearLogs();
  const long long t0 = h.clock.Now();

  std::vector<Cell> persons;
  std::vector<Cell> computers;
  // While the computer's shell is at frame 1, the cursor fields hold its target. Looking after
  // each tick therefore collects the aims in the order C1, C2.
  const auto noteComputersAim = [&] {
    if (h.CurrentPhase() == Phase::ComputerShell && h.state.Frame == 1) {
      computers.push_back({h.state.CursorCol, h.state.CursorRow});
    }
  };
  // Runs the ticks due up to the given time one by one, then sets the clock to that time, so a
  // click at 450 falls between the ticks at 400 and 600.
  const auto runTo = [&](long long until) {
    for (;;) {
      long long next = -1;
      for (const FakeTimer* timer : {&h.window.t1, &h.window.t2}) {
        if (timer->Enabled() && (next < 0 || timer->NextDue() < next)) next = timer->NextDue();
      }
      if (next < 0 || next > t0 + until) break;
      h.Tick();
      ASSERT_EQ(h.Invariants(), std::vector<std::string>{}) << "@" << h.clock.Now() - t0;
      noteComputersAim();
    }
    h.clock.Set(t0 + until);
  };

  // A setup may end with the computer's aim already taken; without this call, C1 would be missed
  // there.
  noteComputersAim();
  for (const Action& a : c.actions) {
    runTo(a.at);
    if (a.act == Act::ClickAgain) {
      h.Click(FieldId::Computer);
      continue;
    }
    // Looked up when the shot is fired, not beforehand: by 2600 the first ship is a wreck, and the
    // search finds the next one as P2.
    const Cell target = FirstCell(h.state.ComputerBoard, a.act == Act::FireAtShip ? Ship : Water);
    persons.push_back(target);
    FireAt(h, target);
  }
  runTo(c.runFor);

  std::vector<std::string> expected = c.drawn;
  // The spaces on both sides keep P1 from matching inside a longer token such as P10; at + 1
  // preserves the leading space.
  const auto substitute = [&expected](const std::string& token, Cell cell) {
    for (std::string& line : expected) {
      const auto at = line.find(" " + token + " ");
      if (at != std::string::npos) line.replace(at + 1, token.size(), CellName(Origin(cell.col), Origin(cell.row)));
    }
  };
  // Tokens count from 1, the vectors from 0. A token whose shot never came stays in the expected
  // line, and the comparison fails.
  for (std::size_t i = 0; i < persons.size(); ++i) substitute("P" + std::to_string(i + 1), persons[i]);
  for (std::size_t i = 0; i < computers.size(); ++i) substitute("C" + std::to_string(i + 1), computers[i]);

  // Whole logs are compared, so an extra, late or reordered entry fails as surely as an absent
  // one.
  EXPECT_EQ(h.DrawLog(t0), expected);
  EXPECT_EQ(h.TextLog(t0), c.texts);
}

INSTANTIATE_TEST_SUITE_P(Exchanges, RhythmTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RhythmCase>& param) { return param.param.name; });

}  // namespace
}  // namespace tarvol::testing
