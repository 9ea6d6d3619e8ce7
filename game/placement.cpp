#include "game/placement.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "game/messages.h"
#include "game/random.h"

namespace tarvol {
namespace {

// Truncates toward zero as the game's arithmetic does: -15..-1 is cell 1.
std::int32_t CellOf(int position) { return std::min<std::int32_t>(position / render::kCellPitch + 1, kLastCell); }

// Tile origin of a cell; cells far off the field (a drag far to the left or
// top) are saturated instead of overflowing.
std::int32_t OriginOf(std::int32_t cell) {
  const long long origin = (static_cast<long long>(cell) - 1) * render::kCellPitch + render::TileOrigin(1);
  return static_cast<std::int32_t>(std::max<long long>(origin, std::numeric_limits<std::int32_t>::min()));
}

bool BlockHolds(const Board& board, int col, int row, auto&& matches) {
  for (int c = col - 1; c <= col + 1; ++c) {
    for (int r = row - 1; r <= row + 1; ++r) {
      if (matches(board[c][r])) return true;
    }
  }
  return false;
}

}  // namespace

void IPole1MouseMove(GameState& g, GameWindow& w, int x, int y) {
  if (!g.Tracking) return;
  g.CursorValid = 1;
  g.CursorCol = CellOf(x);
  g.CursorRow = CellOf(y);
  if (InField(g.CursorCol, g.CursorRow)) {
    w.SetStatusText(0, kColumnText.With(g.CursorCol));
    w.SetStatusText(1, kRowText.With(g.CursorRow));
  } else {
    // The pointer was dragged off the field: there is no cell to name.
    w.SetStatusText(0, "");
    w.SetStatusText(1, "");
  }
  g.CursorX = OriginOf(g.CursorCol);
  g.CursorY = OriginOf(g.CursorRow);
}

void IPole1MouseDown(GameState& g, GameWindow& w) {
  if (!g.Placing) return;
  const int c = g.CursorCol;
  const int r = g.CursorRow;
  // A cursor cell off the field cannot hold a ship; refusing it also keeps
  // the 3 x 3 test inside the board.
  if (!InField(c, r)) return;
  // Right after the computer hid its fleet (and a Game > New with no mouse
  // move since), the cell is the computer's scratch cell while the origin is
  // still the person's last ship: the ship would stand in one cell and be
  // drawn in another.
  if (g.CursorX != OriginOf(c) || g.CursorY != OriginOf(r)) return;
  if (BlockHolds(g.PeopleBoard, c, r, [](std::int32_t cell) { return cell != Water; })) return;

  render::DrawTile(w.IPole1(), *g.ShipFrames[1], g.CursorX, g.CursorY);
  ++g.PlacedCount;
  w.SetInfo(kShipsLeftText.With(kFleetSize - g.PlacedCount));
  g.PeopleBoard[c][r] = Ship;
  if (g.PlacedCount < kFleetSize) return;

  g.Placing = 0;
  PlaceComputerFleet(g);
  // The computer's placement left its last ship in the cursor: until the
  // mouse moves, the cursor names no cell under the pointer, and a press on
  // the computer's field would fire at that hidden ship. The computer's
  // shell clears it for the same reason when it lands.
  g.CursorValid = 0;
  w.SetInfo(kYouFirstText);
  g.CanFire = 1;
  g.PlayerTurn = 1;
}

void PlaceComputerFleet(GameState& g) {
  // Ends: with at most nine ships standing at most 81 cells are closed, so
  // each draw succeeds with a chance of at least 19 in 100.
  int placed = 0;
  while (placed < kFleetSize) {
    g.CursorCol = RandomBelow(kLastCell) + 1;  // the column is always drawn first
    g.CursorRow = RandomBelow(kLastCell) + 1;
    if (BlockHolds(g.ComputerBoard, g.CursorCol, g.CursorRow, [](std::int32_t cell) { return cell == Ship; })) {
      continue;
    }
    g.ComputerBoard[g.CursorCol][g.CursorRow] = Ship;
    ++placed;
  }
}

}  // namespace tarvol
