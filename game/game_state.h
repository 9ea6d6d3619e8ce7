#pragma once

#include <array>
#include <cstdint>

#include "render/tile.h"

namespace tarvol {

// Cell codes. On ComputerBoard `Struck` is a sunk ship; on PeopleBoard it is
// any cell the computer will not fire at again.
inline constexpr std::int32_t Water = 0;
inline constexpr std::int32_t Ship = 1;
inline constexpr std::int32_t Struck = 2;
inline constexpr std::int32_t Missed = 3;

// [column][row]; 1..10 are the field, 0 and 11 a ring that lets every 3 x 3
// block around a field cell be read and written without bounds tests, and
// 12 is never touched.
inline constexpr int kBoardSize = 13;
using Board = std::array<std::array<std::int32_t, kBoardSize>, kBoardSize>;

inline constexpr int kFleetSize = 10;
inline constexpr int kFirstCell = 1;
inline constexpr int kLastCell = 10;

using Flag = std::uint8_t;  // 0 or 1

// The one record of a game. The program owns exactly one; tests and the
// fuzzer make their own. The phase is not stored: see phase.h.
struct GameState {
  Board PeopleBoard{};
  Board ComputerBoard{};

  std::int32_t PlacedCount = 0;
  std::int32_t PeopleWins = 0;
  std::int32_t ComputerWins = 0;
  std::int32_t PeopleShips = 0;
  std::int32_t ComputerShips = 0;

  Flag Placing = 0;
  Flag CanFire = 0;
  Flag Tracking = 0;
  Flag PlayerTurn = 0;
  Flag CursorValid = 0;

  // The one current cell: the person's under the mouse, or the computer's
  // target. CursorX/Y are its tile origin.
  std::int32_t CursorCol = 0;
  std::int32_t CursorRow = 0;
  std::int32_t CursorX = 1;
  std::int32_t CursorY = 1;

  std::int32_t Frame = 0;

  // Non-owning, indexed 1..4 by Frame; slot 0 stays null.
  std::array<const render::Tile*, 5> ShipFrames{};
  std::array<const render::Tile*, 5> ShellFrames{};
  const render::Tile* WreckTile = nullptr;
};

[[nodiscard]] constexpr bool InField(std::int32_t col, std::int32_t row) {
  return col >= kFirstCell && col <= kLastCell && row >= kFirstCell && row <= kLastCell;
}

}  // namespace tarvol
