/*
 * Brings games into chosen situations by playing them through the harness, and works out the
 * computer's moves separately from the generator's numbers. A caller takes a seed from SeedFor,
 * builds a Harness with it and hands that to Reach, which opens with New or ToAiming, fires at
 * cells found by FirstCell and stops after a counted number of ticks. Those counts rest on the
 * game's timing: a shell resolves on the fifth tick after the shot. PredictComputer must draw from
 * the generator in the same order as the game does.
 */
#include "tests/game/scenario.h"

#include <stdexcept>

#include "game/random.h"

namespace tarvol::testing {

// The ring around the field is not searched, so a Struck code that a sunk ship at the edge leaves
// there is never returned.
Cell FirstCell(const Board& board, std::int32_t code) {
  for (int c = kFirstCell; c <= kLastCell; ++c) {
    for (int r = kFirstCell; r <= kLastCell; ++r) {
      if (board[c][r] == code) return {c, r};
    }
  }
  return {};
}

void FireAt(Harness& h, Cell cell) { h.ClickCell(FieldId::Computer, cell.col, cell.row); }

void ToAiming(Harness& h) {
  h.New();
  h.PlaceStandardFleet();
}

unsigned SeedWhereComputersFirstShot(bool hits) {
  for (unsigned seed = 1; seed < 10000; ++seed) {
    Harness h(seed);
    ToAiming(h);
    FireAt(h, FirstCell(h.state.ComputerBoard, Water));
    h.Advance(1000);  // the person's miss resolves; the computer has aimed
    // The computer has aimed but its shell has not landed, so the cursor holds its target and the
    // board still shows Ship there if it is going to hit.
    if ((h.state.PeopleBoard[h.state.CursorCol][h.state.CursorRow] == Ship) == hits) return seed;
  }
  throw std::runtime_error("no seed found");
}

// The condition is tested before each tick and once more after the last, so a situation that
// already holds costs no tick and one reached on the final tick still counts.
bool TickUntil(Harness& h, const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    if (!h.Tick()) return done();
  }
  return done();
}

// A step is either one shot or one tick, so a miss that resolves uses up six steps of the limit:
// the shot and five ticks.
bool PlayMissingUntil(Harness& h, const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    if (h.CurrentPhase() == Phase::Aiming) {
      FireAt(h, FirstCell(h.state.ComputerBoard, Water));
    } else if (!h.Tick()) {
      return done();
    }
  }
  return done();
}

bool SinkComputersShips(Harness& h, int left) {
  const int wins = h.state.PeopleWins;
  // Sinking the last ship starts a new game with ComputerShips back at full strength, so the count
  // alone would never stop the loop for left == 0; the change in PeopleWins does.
  for (int shot = 0; shot < kFleetSize && h.state.ComputerShips > left && h.state.PeopleWins == wins; ++shot) {
    FireAt(h, FirstCell(h.state.ComputerBoard, Ship));
    h.RunUntilIdle();
  }
  return left == 0 ? h.state.PeopleWins == wins + 1 : h.state.ComputerShips == left;
}

PredictedGame PredictComputer(unsigned seed) {
  // The person's fleet first: its placement draws the computer's numbers too.
  Harness standard;
  standard.New();
  standard.PlaceStandardFleet();
  Board people = standard.state.PeopleBoard;

  // Seeding has to come after the standard fleet is placed, as that placement draws from the same
  // generator and would shift every number below.
  SeedRandom(seed);
  // The remainder plus one gives 1 to kLastCell: a multiple of kLastCell gives 1.
  const auto draw = [] { return NextRandom() % kLastCell + 1; };
  // For a cell at the edge the block reaches into the ring, for example rows 0 to 2 around row 1,
  // so the board needs that ring to stay within bounds.
  const auto blockHolds = [](const Board& board, Cell cell, std::int32_t code) {
    for (int c = cell.col - 1; c <= cell.col + 1; ++c) {
      for (int r = cell.row - 1; r <= cell.row + 1; ++r) {
        if (board[c][r] == code) return true;
      }
    }
    return false;
  };

  PredictedGame game;
  for (int placed = 0; placed < kFleetSize;) {
    Cell cell;
    cell.col = draw();
    cell.row = draw();
    if (blockHolds(game.fleet, cell, Ship)) continue;
    game.fleet[cell.col][cell.row] = Ship;
    ++placed;
  }

  for (int afloat = kFleetSize; afloat > 0;) {
    Cell target;
    do {
      target.col = draw();
      target.row = draw();
    } while (people[target.col][target.row] == Struck);
    game.targets.push_back(target);
    if (people[target.col][target.row] == Ship) {
      // The hit closes the whole block around the ship, as the game does; for a target at (1, 1)
      // that is columns and rows 0 to 2.
      for (int c = target.col - 1; c <= target.col + 1; ++c) {
        for (int r = target.row - 1; r <= target.row + 1; ++r) people[c][r] = Struck;
      }
      --afloat;
    } else {
      people[target.col][target.row] = Struck;
    }
  }
  return game;
}

std::string StartName(Start start) {
  switch (start) {
    case Start::Idle:
      return "Idle";
    case Start::Placing:
      return "Placing";
    case Start::PlacingNine:
      return "PlacingNine";
    case Start::Aiming:
      return "Aiming";
    case Start::AimingAfterHit:
      return "AimingAfterHit";
    case Start::AimingAfterComputerMiss:
      return "AimingAfterComputerMiss";
    case Start::PlayerShell:
      return "PlayerShell";
    case Start::PlayerShellLandsOnShip:
      return "PlayerShellLandsOnShip";
    case Start::PlayerShellLandsOnWater:
      return "PlayerShellLandsOnWater";
    case Start::PlayerSinking:
      return "PlayerSinking";
    case Start::PlayerSinkingEnds:
      return "PlayerSinkingEnds";
    case Start::PlayerSinkingEndsLast:
      return "PlayerSinkingEndsLast";
    case Start::ComputerShell:
      return "ComputerShell";
    case Start::ComputerShellLandsOnShip:
      return "ComputerShellLandsOnShip";
    case Start::ComputerShellLandsOnWater:
      return "ComputerShellLandsOnWater";
    case Start::ComputerSinking:
      return "ComputerSinking";
    case Start::ComputerSinkingEnds:
      return "ComputerSinkingEnds";
    case Start::ComputerSinkingEndsLast:
      return "ComputerSinkingEndsLast";
  }
  return "?";
}

// Only starts that depend on whether the computer's first shot hits need a search; its result is
// kept in a static, so each search that succeeds runs once per process.
unsigned SeedFor(Start start) {
  switch (start) {
    case Start::ComputerShellLandsOnShip:
    case Start::ComputerSinking:
    case Start::ComputerSinkingEnds: {
      static const unsigned hit = SeedWhereComputersFirstShot(true);
      return hit;
    }
    case Start::AimingAfterComputerMiss:
    case Start::ComputerShellLandsOnWater: {
      static const unsigned miss = SeedWhereComputersFirstShot(false);
      return miss;
    }
    default:
      return 1;
  }
}

namespace {

void Require(bool ok, Start start) {
  if (!ok) throw std::logic_error("could not reach " + StartName(start));
}

// After ToAiming: the person's miss, resolved, then `ticks` more ticks.
void AfterPersonsMiss(Harness& h, int ticks) {
  FireAt(h, FirstCell(h.state.ComputerBoard, Water));
  // Four ticks draw the shell and the fifth resolves the miss and lets the computer aim, so
  // `ticks` counts from the start of the computer's shell.
  for (int i = 0; i < 5 + ticks; ++i) h.Tick();
}

}  // namespace

void Reach(Harness& h, Start start) {
  const auto phase = [&h](Phase p) { return h.CurrentPhase() == p; };
  switch (start) {
    case Start::Idle:
      break;
    case Start::Placing:
      h.New();
      break;
    case Start::PlacingNine:
      h.New();
      // Five ships in row 1 and four in row 3, every second column so that none touch; (9, 3)
      // stays free for the tenth.
      for (int col = 1; col <= 9; col += 2) h.ClickCell(FieldId::People, col, 1);
      for (int col = 1; col <= 7; col += 2) h.ClickCell(FieldId::People, col, 3);
      break;
    case Start::Aiming:
      ToAiming(h);
      break;
    case Start::AimingAfterHit:
      ToAiming(h);
      FireAt(h, FirstCell(h.state.ComputerBoard, Ship));
      h.RunUntilIdle();
      break;
    case Start::AimingAfterComputerMiss:
      ToAiming(h);
      AfterPersonsMiss(h, 5);
      break;
    case Start::PlayerShell:
      ToAiming(h);
      FireAt(h, FirstCell(h.state.ComputerBoard, Water));
      h.Tick();
      h.Tick();
      break;
    case Start::PlayerShellLandsOnShip:
    case Start::PlayerShellLandsOnWater:
      ToAiming(h);
      FireAt(h, FirstCell(h.state.ComputerBoard, start == Start::PlayerShellLandsOnShip ? Ship : Water));
      for (int i = 0; i < 4; ++i) h.Tick();
      break;
    case Start::PlayerSinking:
    case Start::PlayerSinkingEnds:
      ToAiming(h);
      FireAt(h, FirstCell(h.state.ComputerBoard, Ship));
      // The hit resolves on tick 5, so 6 leaves one sinking frame drawn and 9 leaves four, with
      // the sinking due to end on tick 10.
      for (int i = 0; i < (start == Start::PlayerSinking ? 6 : 9); ++i) h.Tick();
      break;
    case Start::PlayerSinkingEndsLast:
      ToAiming(h);
      Require(SinkComputersShips(h, 1), start);
      FireAt(h, FirstCell(h.state.ComputerBoard, Ship));
      for (int i = 0; i < 9; ++i) h.Tick();
      break;
    case Start::ComputerShell:
      ToAiming(h);
      AfterPersonsMiss(h, 2);
      break;
    case Start::ComputerShellLandsOnShip:
    case Start::ComputerShellLandsOnWater:
      ToAiming(h);
      AfterPersonsMiss(h, 4);
      break;
    case Start::ComputerSinking:
      ToAiming(h);
      AfterPersonsMiss(h, 6);
      break;
    case Start::ComputerSinkingEnds:
      ToAiming(h);
      // The computer's hit resolves on its fifth tick and its sinking ends on the ninth, one tick
      // sooner than the person's sinking would.
      AfterPersonsMiss(h, 8);
      break;
    case Start::ComputerSinkingEndsLast:
      ToAiming(h);
      Require(PlayMissingUntil(h, [&] { return phase(Phase::ComputerSinking) && h.state.PeopleShips == 0; }), start);
      // Frame is 1 when the hit resolves, so this takes three ticks and the next one ends the
      // game.
      Require(TickUntil(h, [&] { return h.state.Frame == 4; }), start);
      break;
  }
  h.ClearLogs();
}

}  // namespace tarvol::testing
