/*
 * Derives the phase of a game from its flags and the two timers, and checks that the whole state
 * is consistent. PhaseOf accepts only the combinations that belong to a phase and answers nullopt
 * for the others. CheckInvariants picks the rules for the ship counts and the animated target by
 * that phase. Nothing here changes the state.
 */
#include "game/phase.h"

#include <cstdlib>

namespace tarvol {
namespace {

// Counts over the playable cells, or over the ring too.
int CountCells(const Board& board, std::int32_t code, bool withRing = false) {
  const int first = withRing ? kFirstCell - 1 : kFirstCell;
  const int last = withRing ? kLastCell + 1 : kLastCell;
  int count = 0;
  for (int c = first; c <= last; ++c) {
    for (int r = first; r <= last; ++r) count += board[c][r] == code ? 1 : 0;
  }
  return count;
}

// A ship is one cell, and diagonal neighbours count too. The ring keeps the indexes valid: from
// column 1 or 10 the block reaches 0 or 11, both inside the array. A ship in the ring next to one
// on the field is found as well.
bool ShipsTouch(const Board& board) {
  for (int c1 = kFirstCell; c1 <= kLastCell; ++c1) {
    for (int r1 = kFirstCell; r1 <= kLastCell; ++r1) {
      if (board[c1][r1] != Ship) continue;
      for (int c2 = c1 - 1; c2 <= c1 + 1; ++c2) {
        for (int r2 = r1 - 1; r2 <= r1 + 1; ++r2) {
          if ((c2 != c1 || r2 != r1) && board[c2][r2] == Ship) return true;
        }
      }
    }
  }
  return false;
}

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

}  // namespace

std::string_view PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Idle:
      return "Idle";
    case Phase::PlacingFleet:
      return "PlacingFleet";
    case Phase::Aiming:
      return "Aiming";
    case Phase::PlayerShell:
      return "PlayerShell";
    case Phase::PlayerSinking:
      return "PlayerSinking";
    case Phase::ComputerShell:
      return "ComputerShell";
    case Phase::ComputerSinking:
      return "ComputerSinking";
  }
  return "?";
}

std::optional<Phase> PhaseOf(const GameState& g, bool t1, bool t2) {
  if (t1 && t2) return std::nullopt;
  const bool anyTimer = t1 || t2;
  // PlayerTurn and CursorValid are left free while placing: a round begun by CheckGameOver has
  // PlayerTurn at 1, one begun by NNewClick on a freshly created game has it at 0.
  if (g.Placing) {
    if (g.CanFire || !g.Tracking || anyTimer) return std::nullopt;
    return Phase::PlacingFleet;
  }
  if (!anyTimer) {
    if (!g.CanFire && !g.Tracking && !g.PlayerTurn && !g.CursorValid) return Phase::Idle;
    if (g.CanFire && g.Tracking && g.PlayerTurn) return Phase::Aiming;
    return std::nullopt;
  }
  if (g.Tracking) return std::nullopt;
  if (t2) {
    if (g.PlayerTurn && g.CanFire && g.CursorValid) return Phase::PlayerShell;
    if (!g.PlayerTurn && !g.CanFire) return Phase::ComputerShell;
    return std::nullopt;
  }
  // Only t1 can be running here. PlayerTurn 1, CanFire 0 and CursorValid 1 give PlayerSinking; the
  // same flags with CursorValid 0 name no phase.
  if (g.PlayerTurn && !g.CanFire && g.CursorValid) return Phase::PlayerSinking;
  if (!g.PlayerTurn && !g.CanFire && !g.CursorValid) return Phase::ComputerSinking;
  return std::nullopt;
}

std::vector<std::string> CheckInvariants(const GameState& g, bool t1, bool t2) {
  std::vector<std::string> broken;
  // Runs after every event of a fuzzing run: no string is made for a rule
  // that holds.
  auto require = [&broken](bool ok, const char* what) {
    if (!ok) broken.emplace_back(what);
  };

  // A Flag is a whole byte, and PhaseOf takes 2 for true just like 1, so the raw values are tested
  // on their own.
  for (const Flag flag : {g.Placing, g.CanFire, g.Tracking, g.PlayerTurn, g.CursorValid}) {
    require(flag == 0 || flag == 1, "a flag holds neither 0 nor 1");
  }
  require(!(t1 && t2), "both timers run");
  const auto phase = PhaseOf(g, t1, t2);
  require(phase.has_value(), "the flags and timers name no phase");

  require(InRange(g.PlacedCount, 0, kFleetSize), "PlacedCount outside 0..10");
  // The event that places the tenth ship must also clear Placing.
  require(!g.Placing || g.PlacedCount < kFleetSize, "Placing set with a full fleet");
  require(InRange(g.PeopleShips, 0, kFleetSize), "PeopleShips outside 0..10");
  require(InRange(g.ComputerShips, 0, kFleetSize), "ComputerShips outside 0..10");
  require(g.PeopleWins >= 0 && g.ComputerWins >= 0, "a win counter is negative");

  for (const Board* board : {&g.PeopleBoard, &g.ComputerBoard}) {
    bool codesOk = true;
    for (int c = 0; c < kBoardSize - 1; ++c) {
      for (int r = 0; r < kBoardSize - 1; ++r) codesOk = codesOk && InRange((*board)[c][r], Water, Missed);
    }
    require(codesOk, "a board cell holds an unknown code");
    bool unusedOk = true;
    for (int i = 0; i < kBoardSize; ++i) {
      unusedOk = unusedOk && (*board)[kBoardSize - 1][i] == Water && (*board)[i][kBoardSize - 1] == Water;
    }
    require(unusedOk, "index 12 of a board was written");
    require(!ShipsTouch(*board), "two ships of one fleet touch");
  }
  // The two rings follow different rules: ComputerBoard's stays water, while PeopleBoard's may
  // also hold Struck, since only Ship is barred here and Missed by the count that follows.
  for (int i = 0; i <= kLastCell + 1; ++i) {
    const bool ringWater = g.ComputerBoard[0][i] == Water && g.ComputerBoard[kLastCell + 1][i] == Water &&
                           g.ComputerBoard[i][0] == Water && g.ComputerBoard[i][kLastCell + 1] == Water;
    require(ringWater, "the ring of ComputerBoard is not water");
    const bool ringNoShip = g.PeopleBoard[0][i] != Ship && g.PeopleBoard[kLastCell + 1][i] != Ship &&
                            g.PeopleBoard[i][0] != Ship && g.PeopleBoard[i][kLastCell + 1] != Ship;
    require(ringNoShip, "a ship stands in the ring of PeopleBoard");
  }
  require(CountCells(g.PeopleBoard, Missed, true) == 0, "Missed written to PeopleBoard");

  const int peopleShips = CountCells(g.PeopleBoard, Ship);
  const int computerShips = CountCells(g.ComputerBoard, Ship);
  if (phase == Phase::PlacingFleet) {
    // StartGame sets PeopleShips to 10 at once, so the board is compared with PlacedCount instead:
    // after three ships it holds 3 Ship cells while PeopleShips is already 10.
    require(peopleShips == g.PlacedCount, "PeopleBoard ships differ from PlacedCount while placing");
    require(computerShips == 0, "ComputerBoard has ships while placing");
  } else if (phase && phase != Phase::Idle) {
    // Once placing is over, a cell and its counter must change within the same event, or the check
    // after it finds them apart.
    require(peopleShips == g.PeopleShips, "PeopleBoard ships differ from PeopleShips");
    require(computerShips == g.ComputerShips, "ComputerBoard ships differ from ComputerShips");
  }

  // A shot in flight or a sinking ship is drawn at the target's tile origin.
  if (phase && (t1 || t2)) {
    const bool inField = InField(g.CursorCol, g.CursorRow);
    require(inField, "an animated target lies outside the field");
    // Only a cell on the field has an origin to compare: far off it the
    // product would overflow.
    require(!inField || (g.CursorX == render::TileOrigin(g.CursorCol) && g.CursorY == render::TileOrigin(g.CursorRow)),
            "an animated target is not at its tile origin");
    // 5 is one past the last slot of ShipFrames and ShellFrames, so a Frame that passes this rule
    // is not always a valid index.
    require(InRange(g.Frame, 1, 5), "Frame outside 1..5 during an animation");
  }
  return broken;
}

}  // namespace tarvol
