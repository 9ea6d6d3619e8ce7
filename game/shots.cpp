#include "game/shots.h"

#include "game/lifecycle.h"
#include "game/messages.h"
#include "game/placement.h"
#include "game/random.h"

namespace tarvol {
namespace {

constexpr std::int32_t kLastFrame = 4;

void DrawAtCursor(const GameState& g, render::Field& field, const render::Tile& tile) {
  render::DrawTile(field, tile, g.CursorX, g.CursorY);
}

void StartSinking(GameState& g, GameWindow& w) {
  w.T1().SetEnabled(true);
  g.Frame = 1;
  w.T2().SetEnabled(false);
}

void ResolvePlayerShot(GameState& g, GameWindow& w) {
  const int c = g.CursorCol;
  const int r = g.CursorRow;
  g.CanFire = 0;
  if (g.ComputerBoard[c][r] == Water) DrawAtCursor(g, w.IPole2(), w.Tiles().Mimo);
  if (g.ComputerBoard[c][r] == Ship) {
    g.ComputerBoard[c][r] = Struck;
    StartSinking(g, w);
    --g.ComputerShips;
    ShowScore(g, w);
    return;
  }
  g.ComputerBoard[c][r] = Missed;
  w.SetInfo(kComputerFiresText);
  g.PlayerTurn = 0;
  AimComputerShot(g);
  g.Frame = 1;  // T2 runs on: the computer's shell starts on its next tick
}

void ResolveComputerShot(GameState& g, GameWindow& w) {
  const int c = g.CursorCol;
  const int r = g.CursorRow;
  g.CursorValid = 0;
  if (g.PeopleBoard[c][r] == Water) DrawAtCursor(g, w.IPole1(), w.Tiles().Mimo);
  if (g.PeopleBoard[c][r] == Ship) {
    // Ships never touch, so the block around a hit is water (and ring) that
    // the computer need never fire at.
    for (int row = r - 1; row <= r + 1; ++row) {
      for (int col = c - 1; col <= c + 1; ++col) g.PeopleBoard[col][row] = Struck;
    }
    StartSinking(g, w);
    --g.PeopleShips;
    ShowScore(g, w);
    return;
  }
  g.PeopleBoard[c][r] = Struck;
  w.SetInfo(kYourMoveText);
  g.CanFire = 1;
  g.Tracking = 1;
  g.PlayerTurn = 1;
  w.T2().SetEnabled(false);
}

}  // namespace

void IPole2MouseDown(GameState& g, GameWindow& w) {
  if (!g.CanFire) return;
  if (!g.CursorValid) return;
  // A cursor dragged off the field names no target.
  if (!InField(g.CursorCol, g.CursorRow)) return;
  const std::int32_t target = g.ComputerBoard[g.CursorCol][g.CursorRow];
  if (target == Struck || target == Missed) return;
  // A second click while the shell falls only restarts its frames: T2 is
  // already enabled, so its period runs on.
  w.T2().SetEnabled(true);
  g.Frame = 1;
  g.Tracking = 0;
}

void T2Timer(GameState& g, GameWindow& w) {
  const bool player = g.PlayerTurn != 0;
  if (g.Frame <= kLastFrame) {
    DrawAtCursor(g, player ? w.IPole2() : w.IPole1(), *g.ShellFrames[g.Frame]);
    ++g.Frame;
    return;
  }
  if (player) {
    ResolvePlayerShot(g, w);
  } else {
    ResolveComputerShot(g, w);
  }
}

void T1Timer(GameState& g, GameWindow& w) {
  if (g.PlayerTurn) {
    if (g.Frame <= kLastFrame) {
      DrawAtCursor(g, w.IPole2(), *g.ShipFrames[g.Frame]);
      ++g.Frame;
      return;
    }
    g.Tracking = 1;
    g.CanFire = 1;
    w.T1().SetEnabled(false);
    DrawAtCursor(g, w.IPole2(), *g.WreckTile);
    CheckGameOver(g, w);
    return;
  }

  // The person's ship sinks a tick sooner: K_4 and the wreck share a tick.
  DrawAtCursor(g, w.IPole1(), *g.ShipFrames[g.Frame]);
  ++g.Frame;
  if (g.Frame <= kLastFrame) return;
  w.T1().SetEnabled(false);
  DrawAtCursor(g, w.IPole1(), *g.WreckTile);
  if (!CheckGameOver(g, w)) return;
  AimComputerShot(g);
  g.Frame = 1;
  w.T2().SetEnabled(true);
}

void AimComputerShot(GameState& g) {
  // Ends: it runs only while the person has a ship afloat, and no closed
  // block ever covers one.
  do {
    g.CursorCol = RandomBelow(kLastCell) + 1;
    g.CursorX = render::TileOrigin(g.CursorCol);
    g.CursorRow = RandomBelow(kLastCell) + 1;
    g.CursorY = render::TileOrigin(g.CursorRow);
  } while (g.PeopleBoard[g.CursorCol][g.CursorRow] == Struck);
}

}  // namespace tarvol
