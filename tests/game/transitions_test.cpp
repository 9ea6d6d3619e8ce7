// The phase tables of the game as one table of cases: every phase, every
// kind of event, the phase that follows and the writes that matter.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/game/scenario.h"
#include "tests/game/snapshot.h"

namespace tarvol::testing {
namespace {

// Where the pointer goes just before the event (the snapshot is taken after
// it, so "ignored" means the event itself changed nothing).
enum class Aim { None, FreeOnPeople, LastFreeOnPeople, ShipOnPeople, Water, Ship, Missed, Struck, LeftOfComputer };
// The clicks carry no position of their own: they act on the cell the pointer was last moved to,
// which is why an Aim comes before the event.
enum class Event { MoveOverPeople, MoveOverComputer, ClickPeople, ClickComputer, Tick, New };

using Check = std::function<void(const Harness&, const Snapshot& before)>;

// One row of the table: play to `start`, point with `aim`, send `event`, then expect `next`. A row
// either sets `ignored` and compares whole snapshots, or names a `check` for the writes it
// expects.
struct Transition {
  const char* name;
  // Also selects the seed, through SeedFor.
  Start start;
  Aim aim;
  Event event;
  Phase next;
  bool ignored;  // nothing at all changes
  // Runs after the event with the harness as it is now and the snapshot from just before; an empty
  // function means no further checks.
  Check check;
};

void DoAim(Harness& h, Aim aim) {
  const auto onComputer = [&h](Cell cell) {
    // FirstCell gives (0, 0) when the board lacks the code. The assertion then leaves only this
    // lambda, so the pointer stays where it was and the test goes on with the failure recorded.
    ASSERT_NE(cell, Cell{});
    // Seven pixels past the origin is near the middle of the 16-pixel tile: cell (1, 1) starts at
    // 1 and is pointed at in pixel 8.
    h.Move(FieldId::Computer, Origin(cell.col) + 7, Origin(cell.row) + 7);
  };
  switch (aim) {
    case Aim::None:
      break;
    case Aim::FreeOnPeople:
      // Cell (6, 6), pixel 84 both ways. ShipPlaced expects the ship in exactly this cell.
      h.Move(FieldId::People, Origin(6) + 3, Origin(6) + 3);
      break;
    case Aim::LastFreeOnPeople:
      // Cell (9, 3) at the first pixel of its tile, (129, 33). It is the one place PlacingNine
      // leaves in its pattern, and FleetComplete expects the tenth ship there.
      h.Move(FieldId::People, Origin(9), Origin(3));
      break;
    case Aim::ShipOnPeople:
      // Cell (1, 1) near the far edge of its tile, pixel 15 of 1 to 16; PlacingNine has a ship
      // there.
      h.Move(FieldId::People, Origin(1) + 14, Origin(1) + 14);
      break;
    case Aim::Water:
      onComputer(FirstCell(h.state.ComputerBoard, Water));
      break;
    case Aim::Ship:
      onComputer(FirstCell(h.state.ComputerBoard, Ship));
      break;
    case Aim::Missed:
      onComputer(FirstCell(h.state.ComputerBoard, Missed));
      break;
    case Aim::Struck:
      onComputer(FirstCell(h.state.ComputerBoard, Struck));
      break;
    case Aim::LeftOfComputer:
      // A negative x lies outside every column, so the click that follows must not fire.
      h.Move(FieldId::Computer, -20, 40);
      break;
  }
}

void DoEvent(Harness& h, Event event) {
  switch (event) {
    case Event::MoveOverPeople:
      // (100 - 1) / 16 is 6 and (37 - 1) / 16 is 2, which with cells counted from 1 gives (7, 3);
      // TrackedAt73 relies on it.
      h.Move(FieldId::People, 100, 37);
      break;  // cell (7,3)
    case Event::MoveOverComputer:
      h.Move(FieldId::Computer, 37, 100);
      break;  // cell (3,7)
    case Event::ClickPeople:
      h.Click(FieldId::People);
      break;
    case Event::ClickComputer:
      h.Click(FieldId::Computer);
      break;
    case Event::Tick:
      h.Tick();
      break;
    case Event::New:
      h.New();
      break;
  }
}

// Joins what was drawn at the current clock time into one string, so that a single comparison
// covers both the pictures and their order; an empty string means nothing was drawn. Reach clears
// the logs, so drawings from the setup cannot slip in.
std::string DrawnNow(const Harness& h) {
  std::string all;
  for (const std::string& line : h.DrawLog(h.clock.Now())) all += line + "; ";
  return all;
}

// Must stay above kTransitions: objects in one source file are initialised in order, and the table
// copies this one.
const Check kNone;

// --- checks of the writes that the tables list -----------------------------

void TrackedAt73(const Harness& h, const Snapshot&) {
  // The cursor keeps the cell and also its tile origin: column 7 starts at (7 - 1) * 16 + 1 = 97
  // and row 3 at 33.
  EXPECT_EQ(h.state.CursorValid, 1);
  EXPECT_EQ(std::tie(h.state.CursorCol, h.state.CursorRow, h.state.CursorX, h.state.CursorY),
            std::make_tuple(7, 3, 97, 33));
  // The second argument adds the status bar lines to the log. Other checks leave it out, because
  // the move made by DoAim may have written the panels at the same clock time.
  EXPECT_EQ(h.TextLog(h.clock.Now(), true), (std::vector<std::string>{"SB0 X=7 @0", "SB1 Y=3 @0"}));
}

void TrackedAt37(const Harness& h, const Snapshot&) {
  EXPECT_EQ(h.state.CursorValid, 1);
  EXPECT_EQ(std::tie(h.state.CursorCol, h.state.CursorRow, h.state.CursorX, h.state.CursorY),
            std::make_tuple(3, 7, 33, 97));
  EXPECT_EQ(h.window.status[0], "X=3");
  EXPECT_EQ(h.window.status[1], "Y=7");
}

// Serves New from Idle and from PlacingNine; in the second case nine ships are already down, so
// the zero count shows that they were dropped.
void NewGameStarted(const Harness& h, const Snapshot&) {
  EXPECT_EQ(h.state.PlacedCount, 0);
  EXPECT_EQ(h.window.info, "Розставте флот з 10 кораблів");
  EXPECT_EQ(h.window.schet, "0 : 0");
  EXPECT_EQ(h.window.ss, "10 : 10");
  EXPECT_FALSE(h.window.t1.Enabled() || h.window.t2.Enabled());
  EXPECT_EQ(DrawnNow(h), "IPole1 empty @0; IPole2 empty @0; ");
}

// The fixed texts hold only for the first ship of a placement, which is why the row starts from
// Placing and not from PlacingNine.
void ShipPlaced(const Harness& h, const Snapshot& before) {
  EXPECT_EQ(h.state.PlacedCount, before.state.PlacedCount + 1);
  EXPECT_EQ(h.state.PeopleBoard[6][6], Ship);
  EXPECT_EQ(h.window.info, "Залишилося 9 кораблів");
  EXPECT_EQ(DrawnNow(h), "IPole1 K_1 (6,6) @0; ");
}

void FleetComplete(const Harness& h, const Snapshot&) {
  EXPECT_EQ(h.state.PeopleBoard[9][3], Ship);
  // Both lines are written in the same click, the count first, so the window ends up showing the
  // second. The log is needed to see the first.
  EXPECT_EQ(h.TextLog(h.clock.Now()),
            (std::vector<std::string>{"Info Залишилося 0 кораблів @0", "Info Ви стріляєте першим! @0"}));
  EXPECT_EQ(DrawnNow(h), "IPole1 K_1 (9,3) @0; ");  // the computer's fleet stays hidden
  EXPECT_EQ(h.state.Placing, 0);
  EXPECT_EQ(h.state.CanFire, 1);
  EXPECT_EQ(h.state.PlayerTurn, 1);
}

// The shot only starts here: the board stays as it was until the shell lands five ticks later.
// Tracking goes off, so moves are ignored during the flight, but CanFire stays on, which is what
// lets a second click restart the shell.
void ShellStarted(const Harness& h, const Snapshot& before) {
  EXPECT_EQ(h.state.Frame, 1);
  EXPECT_EQ(h.state.Tracking, 0);
  EXPECT_EQ(h.state.CanFire, 1);
  EXPECT_EQ(h.window.t2.NextDue(), h.clock.Now() + 200);
  EXPECT_EQ(h.state.ComputerBoard, before.state.ComputerBoard);
  EXPECT_EQ(DrawnNow(h), "");
}

void ShellRestarted(const Harness& h, const Snapshot& before) {
  // PlayerShell is reached with two ticks played, so Frame was 3 and the second click sets it
  // back.
  EXPECT_EQ(h.state.Frame, 1);
  EXPECT_EQ(h.window.t2.NextDue(), before.due2);  // the period runs on
  EXPECT_EQ(DrawnNow(h), "");
}

// Fits a tick in the middle of a shell or a sinking, for either side: one step of Frame and
// exactly one picture. The ticks that resolve a shot or end a sinking have checks of their own.
void FrameDrawn(const Harness& h, const Snapshot& before) {
  EXPECT_EQ(h.state.Frame, before.state.Frame + 1);
  EXPECT_EQ(h.drawings.size(), before.drawings + 1);
}

void PersonHit(const Harness& h, const Snapshot& before) {
  // The target is read from the snapshot, as the event may move the cursor on.
  const Cell target{before.state.CursorCol, before.state.CursorRow};
  EXPECT_EQ(h.state.ComputerBoard[target.col][target.row], Struck);
  EXPECT_EQ(h.state.ComputerShips, 9);
  // With CanFire off, clicks during the sinking are ignored, unlike those during the shell.
  EXPECT_EQ(h.state.CanFire, 0);
  EXPECT_EQ(h.state.Frame, 1);
  EXPECT_EQ(h.TextLog(h.clock.Now()), (std::vector<std::string>{"Schet 0 : 0 @0", "ss 10 : 9 @0"}));
  EXPECT_EQ(DrawnNow(h), "");
}

// One tick does all of this: it marks and draws the miss, hands over the turn, picks the
// computer's target and starts its shell. The cursor in `h` therefore already names the computer's
// target, and the missed cell has to come from `before`.
void PersonMissed(const Harness& h, const Snapshot& before) {
  const Cell target{before.state.CursorCol, before.state.CursorRow};
  EXPECT_EQ(h.state.ComputerBoard[target.col][target.row], Missed);
  EXPECT_EQ(DrawnNow(h), "IPole2 Mimo " + CellName(Origin(target.col), Origin(target.row)) + " @0; ");
  EXPECT_EQ(h.TextLog(h.clock.Now()), (std::vector<std::string>{"Info Стріляє Комп'ютер! @0"}));
  EXPECT_EQ(h.state.CanFire, 0);
  EXPECT_EQ(h.state.Frame, 1);
  EXPECT_NE(h.state.PeopleBoard[h.state.CursorCol][h.state.CursorRow], Struck);  // the computer has aimed
  EXPECT_EQ(h.window.t2.NextDue(), h.clock.Now() + 200);
}

void PersonFiresAgain(const Harness& h, const Snapshot& before) {
  EXPECT_EQ(DrawnNow(h), "IPole2 K2 " + CellName(before.state.CursorX, before.state.CursorY) + " @0; ");
  // The cursor stays valid on the sunk cell, yet a click without a move does nothing because that
  // cell is Struck; AimingFireAtSunkCellWithoutMove covers this.
  EXPECT_EQ(h.state.CursorValid, 1);
  EXPECT_EQ(h.TextLog(h.clock.Now()), std::vector<std::string>{});
}

// The tick that ends the last sinking also prepares the next game, so the ship counts are back at
// 10 : 10 and only the score shows who won.
void PersonWon(const Harness& h, const Snapshot&) {
  EXPECT_EQ(h.window.schet, "1 : 0");
  EXPECT_EQ(h.window.ss, "10 : 10");
  EXPECT_EQ(h.window.info, "Розставте флот з 10 кораблів");
  EXPECT_EQ(h.state.PlayerTurn, 1);
  EXPECT_EQ(h.state.CursorValid, 0);
  EXPECT_FALSE(h.window.t1.Enabled() || h.window.t2.Enabled());
}

void ComputerWon(const Harness& h, const Snapshot& s) {
  EXPECT_EQ(h.window.schet, "0 : 1");
  EXPECT_EQ(h.window.ss, "10 : 10");
  // The person has the first turn again even after losing.
  EXPECT_EQ(h.state.PlayerTurn, 1);
  EXPECT_EQ(h.state.CursorValid, 0);
  EXPECT_EQ(DrawnNow(h), "IPole1 empty @0; IPole2 empty @0; ");  // the wreck is wiped in the same tick
  (void)s;
}

void ComputerHit(const Harness& h, const Snapshot& before) {
  const int c = before.state.CursorCol;
  const int r = before.state.CursorRow;
  // Unlike PersonHit, which looks at the target alone, this expects the whole block to be closed.
  // Around a ship at the edge the indexes run into the ring, for example 0 to 2 for column 1.
  for (int dc = -1; dc <= 1; ++dc) {
    for (int dr = -1; dr <= 1; ++dr) EXPECT_EQ(h.state.PeopleBoard[c + dc][r + dr], Struck) << dc << "," << dr;
  }
  EXPECT_EQ(h.state.PeopleShips, 9);
  // Both sides aim through the same cursor fields, so the computer's target must not be left as a
  // cell the person could fire at.
  EXPECT_EQ(h.state.CursorValid, 0);
  EXPECT_EQ(h.TextLog(h.clock.Now()), (std::vector<std::string>{"Schet 0 : 0 @0", "ss 9 : 10 @0"}));
  EXPECT_EQ(DrawnNow(h), "");
}

void ComputerMissed(const Harness& h, const Snapshot& before) {
  const int c = before.state.CursorCol;
  const int r = before.state.CursorRow;
  // The computer picks its targets by skipping Struck cells, so its misses need that code to keep
  // it from firing there again.
  EXPECT_EQ(h.state.PeopleBoard[c][r], Struck);  // not Missed
  EXPECT_EQ(DrawnNow(h), "IPole1 Mimo " + CellName(Origin(c), Origin(r)) + " @0; ");
  EXPECT_EQ(h.TextLog(h.clock.Now()), (std::vector<std::string>{"Info Ваш хід! @0"}));
  // The person has to move the mouse before firing; AimingFireWithoutMoveAfterComputersMiss and
  // AimingFireAfterComputersMissAndMove test the two sides of this.
  EXPECT_EQ(h.state.CursorValid, 0);
}

// The computer keeps its turn after a hit: the same tick draws the wreck, picks an open cell and
// starts the next shell, so the drawn cell comes from `before` and the aimed one from `h`.
void ComputerFiresAgain(const Harness& h, const Snapshot& before) {
  // K_4 and the wreck share the tick: the cell shows the wreck.
  EXPECT_EQ(DrawnNow(h), "IPole1 K2 " + CellName(before.state.CursorX, before.state.CursorY) + " @0; ");
  EXPECT_EQ(h.state.Frame, 1);
  EXPECT_EQ(h.window.t2.NextDue(), h.clock.Now() + 200);
  EXPECT_NE(h.state.PeopleBoard[h.state.CursorCol][h.state.CursorRow], Struck);
}

// Each name becomes part of a test's name, so it must be unique and made of letters, digits and
// underscores. Ignored rows pass kNone and keep their phase; every other row names a check. A new
// Start also needs its case in Reach and StartName, a seed from SeedFor if the default does not
// suit, and a row in the list of TransitionStarts.
const Transition kTransitions[] = {
    // Idle: nothing runs and no flag is set.
    {"IdleMove", Start::Idle, Aim::None, Event::MoveOverPeople, Phase::Idle, true, kNone},
    {"IdleClickPeople", Start::Idle, Aim::None, Event::ClickPeople, Phase::Idle, true, kNone},
    {"IdleClickComputer", Start::Idle, Aim::None, Event::ClickComputer, Phase::Idle, true, kNone},
    {"IdleTick", Start::Idle, Aim::None, Event::Tick, Phase::Idle, true, kNone},
    {"IdleNew", Start::Idle, Aim::None, Event::New, Phase::PlacingFleet, false, NewGameStarted},
    // PlacingFleet.
    {"PlacingMoveOverComputer", Start::Placing, Aim::None, Event::MoveOverComputer, Phase::PlacingFleet, false,
     TrackedAt37},
    {"PlacingClickFree", Start::Placing, Aim::FreeOnPeople, Event::ClickPeople, Phase::PlacingFleet, false, ShipPlaced},
    {"PlacingClickOnShip", Start::PlacingNine, Aim::ShipOnPeople, Event::ClickPeople, Phase::PlacingFleet, true, kNone},
    {"PlacingTenthShip", Start::PlacingNine, Aim::LastFreeOnPeople, Event::ClickPeople, Phase::Aiming, false,
     FleetComplete},
    {"PlacingClickComputer", Start::Placing, Aim::FreeOnPeople, Event::ClickComputer, Phase::PlacingFleet, true, kNone},
    {"PlacingNew", Start::PlacingNine, Aim::None, Event::New, Phase::PlacingFleet, false, NewGameStarted},
    // Aiming.
    {"AimingMoveOverPeople", Start::Aiming, Aim::None, Event::MoveOverPeople, Phase::Aiming, false, TrackedAt73},
    {"AimingFireAtWater", Start::Aiming, Aim::Water, Event::ClickComputer, Phase::PlayerShell, false, ShellStarted},
    {"AimingFireAtShip", Start::Aiming, Aim::Ship, Event::ClickComputer, Phase::PlayerShell, false, ShellStarted},
    {"AimingFireAtMissed", Start::AimingAfterComputerMiss, Aim::Missed, Event::ClickComputer, Phase::Aiming, true,
     kNone},
    {"AimingFireAtStruck", Start::AimingAfterHit, Aim::Struck, Event::ClickComputer, Phase::Aiming, true, kNone},
    {"AimingFireAtSunkCellWithoutMove", Start::AimingAfterHit, Aim::None, Event::ClickComputer, Phase::Aiming, true,
     kNone},
    {"AimingFireWithoutMoveAfterComputersMiss", Start::AimingAfterComputerMiss, Aim::None, Event::ClickComputer,
     Phase::Aiming, true, kNone},
    {"AimingFireAfterComputersMissAndMove", Start::AimingAfterComputerMiss, Aim::Water, Event::ClickComputer,
     Phase::PlayerShell, false, ShellStarted},
    {"AimingFireLeftOfTheField", Start::Aiming, Aim::LeftOfComputer, Event::ClickComputer, Phase::Aiming, true, kNone},
    {"AimingNoEleventhShip", Start::Aiming, Aim::FreeOnPeople, Event::ClickPeople, Phase::Aiming, true, kNone},
    {"AimingTick", Start::Aiming, Aim::None, Event::Tick, Phase::Aiming, true, kNone},
    // PlayerShell.
    {"PlayerShellSecondClick", Start::PlayerShell, Aim::None, Event::ClickComputer, Phase::PlayerShell, false,
     ShellRestarted},
    {"PlayerShellMove", Start::PlayerShell, Aim::None, Event::MoveOverComputer, Phase::PlayerShell, true, kNone},
    {"PlayerShellClickPeople", Start::PlayerShell, Aim::None, Event::ClickPeople, Phase::PlayerShell, true, kNone},
    {"PlayerShellTick", Start::PlayerShell, Aim::None, Event::Tick, Phase::PlayerShell, false, FrameDrawn},
    {"PlayerShellLandsOnShip", Start::PlayerShellLandsOnShip, Aim::None, Event::Tick, Phase::PlayerSinking, false,
     PersonHit},
    {"PlayerShellLandsOnWater", Start::PlayerShellLandsOnWater, Aim::None, Event::Tick, Phase::ComputerShell, false,
     PersonMissed},
    // PlayerSinking.
    {"PlayerSinkingClick", Start::PlayerSinking, Aim::None, Event::ClickComputer, Phase::PlayerSinking, true, kNone},
    {"PlayerSinkingMove", Start::PlayerSinking, Aim::None, Event::MoveOverPeople, Phase::PlayerSinking, true, kNone},
    {"PlayerSinkingClickPeople", Start::PlayerSinking, Aim::None, Event::ClickPeople, Phase::PlayerSinking, true,
     kNone},
    {"PlayerSinkingTick", Start::PlayerSinking, Aim::None, Event::Tick, Phase::PlayerSinking, false, FrameDrawn},
    {"PlayerSinkingEnds", Start::PlayerSinkingEnds, Aim::None, Event::Tick, Phase::Aiming, false, PersonFiresAgain},
    {"PlayerSinkingEndsTheGame", Start::PlayerSinkingEndsLast, Aim::None, Event::Tick, Phase::PlacingFleet, false,
     PersonWon},
    // ComputerShell.
    {"ComputerShellClick", Start::ComputerShell, Aim::None, Event::ClickComputer, Phase::ComputerShell, true, kNone},
    {"ComputerShellMove", Start::ComputerShell, Aim::None, Event::MoveOverComputer, Phase::ComputerShell, true, kNone},
    {"ComputerShellClickPeople", Start::ComputerShell, Aim::None, Event::ClickPeople, Phase::ComputerShell, true,
     kNone},
    {"ComputerShellTick", Start::ComputerShell, Aim::None, Event::Tick, Phase::ComputerShell, false, FrameDrawn},
    {"ComputerShellLandsOnShip", Start::ComputerShellLandsOnShip, Aim::None, Event::Tick, Phase::ComputerSinking, false,
     ComputerHit},
    {"ComputerShellLandsOnWater", Start::ComputerShellLandsOnWater, Aim::None, Event::Tick, Phase::Aiming, false,
     ComputerMissed},
    // ComputerSinking.
    {"ComputerSinkingClick", Start::ComputerSinking, Aim::None, Event::ClickComputer, Phase::ComputerSinking, true,
     kNone},
    {"ComputerSinkingMove", Start::ComputerSinking, Aim::None, Event::MoveOverPeople, Phase::ComputerSinking, true,
     kNone},
    {"ComputerSinkingClickPeople", Start::ComputerSinking, Aim::None, Event::ClickPeople, Phase::ComputerSinking, true,
     kNone},
    {"ComputerSinkingTick", Start::ComputerSinking, Aim::None, Event::Tick, Phase::ComputerSinking, false, FrameDrawn},
    {"ComputerSinkingEnds", Start::ComputerSinkingEnds, Aim::None, Event::Tick, Phase::ComputerShell, false,
     ComputerFiresAgain},
    {"ComputerSinkingEndsTheGame", Start::ComputerSinkingEndsLast, Aim::None, Event::Tick, Phase::PlacingFleet, false,
     ComputerWon},
};

// GoogleTest finds this through the namespace of Transition and prints the row's name in failures;
// otherwise it would fall back to dumping the struct's bytes.
void PrintTo(const Transition& t, std::ostream* os) { *os << t.name; }

class TransitionTest : public ::testing::TestWithParam<Transition> {};

// Each row gets a new harness, so rows share no game state and can run alone or in any order.
TEST_P(TransitionTest, LeadsToThePhaseWithTheWritesOfTheTable) {
  const Transition& t = GetParam();
  Harness h(SeedFor(t.start));
  Reach(h, t.start);
  DoAim(h, t.aim);
  // Checked before the event too, so that a broken setup stops the test here and is not blamed on
  // the event.
  ASSERT_EQ(h.Invariants(), std::vector<std::string>{});
  // Taken after DoAim, since the pointer's move itself changes the cursor and the status bar.
  const Snapshot before(h);

  DoEvent(h, t.event);

  EXPECT_EQ(h.CurrentPhase(), t.next) << PhaseName(*h.CurrentPhase());
  EXPECT_EQ(h.Invariants(), std::vector<std::string>{});
  // The comparison covers timers and log sizes as well as the state, so even a write that repeats
  // the old value is noticed.
  if (t.ignored) {
    EXPECT_TRUE(Snapshot(h) == before) << "an ignored event changed something";
  }
  if (t.check) t.check(h, before);
}

// The lambda replaces the default numbering, so a failing case is reported, and can be filtered,
// by its name in the table.
INSTANTIATE_TEST_SUITE_P(Phases, TransitionTest, ::testing::ValuesIn(kTransitions),
                         [](const ::testing::TestParamInfo<Transition>& param) { return param.param.name; });

// Every situation the transition table starts from is the phase it is named
// after, so the table really covers each phase.
TEST(TransitionStarts, AreInTheirPhases) {
  const std::pair<Start, Phase> starts[] = {
      {Start::Idle, Phase::Idle},
      {Start::Placing, Phase::PlacingFleet},
      {Start::PlacingNine, Phase::PlacingFleet},
      {Start::Aiming, Phase::Aiming},
      {Start::AimingAfterHit, Phase::Aiming},
      {Start::AimingAfterComputerMiss, Phase::Aiming},
      {Start::PlayerShell, Phase::PlayerShell},
      {Start::PlayerShellLandsOnShip, Phase::PlayerShell},
      {Start::PlayerShellLandsOnWater, Phase::PlayerShell},
      {Start::PlayerSinking, Phase::PlayerSinking},
      {Start::PlayerSinkingEnds, Phase::PlayerSinking},
      {Start::PlayerSinkingEndsLast, Phase::PlayerSinking},
      {Start::ComputerShell, Phase::ComputerShell},
      {Start::ComputerShellLandsOnShip, Phase::ComputerShell},
      {Start::ComputerShellLandsOnWater, Phase::ComputerShell},
      {Start::ComputerSinking, Phase::ComputerSinking},
      {Start::ComputerSinkingEnds, Phase::ComputerSinking},
      {Start::ComputerSinkingEndsLast, Phase::ComputerSinking},
  };
  // A new harness with its own seed for each start, because Reach expects a game that has not been
  // played yet.
  for (const auto& [start, phase] : starts) {
    Harness h(SeedFor(start));
    Reach(h, start);
    EXPECT_EQ(h.CurrentPhase(), phase) << StartName(start);
    EXPECT_EQ(h.Invariants(), std::vector<std::string>{}) << StartName(start);
  }
}

}  // namespace
}  // namespace tarvol::testing
