#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/harness.h"

// Ways of bringing a game into a given situation by playing it through its
// handlers. Where the situation depends on the computer's draws, the seed is
// found by playing, so no test depends on the numbers of one generator.
namespace tarvol::testing {

struct Cell {
  int col = 0;
  int row = 0;
  bool operator==(const Cell&) const = default;
};

// Tile origin of a cell.
[[nodiscard]] inline int Origin(int cell) { return (cell - 1) * 16 + 1; }

// The first cell of the field (column by column) whose code on `board` is
// `code`; (0, 0) when there is none.
[[nodiscard]] Cell FirstCell(const Board& board, std::int32_t code);

// Moves onto the cell of the computer's field and clicks it.
void FireAt(Harness& h, Cell cell);

// Game > New and the person's ten ships: the game is in Aiming.
void ToAiming(Harness& h);

// A seed whose game, after ToAiming and the person's miss at the first
// water cell, has the computer's first shot hit (or miss) a ship.
[[nodiscard]] unsigned SeedWhereComputersFirstShot(bool hits);

// Ticks until `done` holds; false if the timers stopped first or `limit`
// ticks went by.
bool TickUntil(Harness& h, const std::function<bool()>& done, int limit = 100);

// Plays on with the person firing at the first water cell each time it may
// fire, until `done` holds. The person never hits, so the computer ends up
// sinking the whole fleet.
bool PlayMissingUntil(Harness& h, const std::function<bool()>& done, int limit = 100000);

// The person fires at the computer's ships until only `left` are afloat (or
// the game is won, for 0), each shot played to its end; false if the game
// did not go that way.
bool SinkComputersShips(Harness& h, int left);

// The computer's side of a game worked out from the generator's numbers
// alone: seeded with `seed`, it hides its fleet (a column, then a row, both
// drawn again while the cell touches a ship), then fires at the standard
// fleet of a person who never hits (a column, then a row, both drawn again
// while the cell is closed) until that fleet is gone.
struct PredictedGame {
  Board fleet{};
  std::vector<Cell> targets;
};
[[nodiscard]] PredictedGame PredictComputer(unsigned seed);

// Situations named after their phase; "Lands" and "Ends" are one tick before
// the shot resolves or the sinking ends.
enum class Start {
  Idle,
  Placing,
  PlacingNine,
  Aiming,
  AimingAfterHit,
  AimingAfterComputerMiss,
  PlayerShell,
  PlayerShellLandsOnShip,
  PlayerShellLandsOnWater,
  PlayerSinking,
  PlayerSinkingEnds,
  PlayerSinkingEndsLast,
  ComputerShell,
  ComputerShellLandsOnShip,
  ComputerShellLandsOnWater,
  ComputerSinking,
  ComputerSinkingEnds,
  ComputerSinkingEndsLast,
};

[[nodiscard]] std::string StartName(Start start);

// A harness with a suitable seed, brought into `start`; logs cleared.
void Reach(Harness& h, Start start);
[[nodiscard]] unsigned SeedFor(Start start);

}  // namespace tarvol::testing
