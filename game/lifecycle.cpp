/*
 * Brings boards, counters, timers and window texts to a starting state together, both at window
 * creation and for each new round. FormCreate seeds the random generator and sets the tile
 * pointers but leaves Placing at 0, so no round begins until NNewClick. CheckGameOver starts the
 * following round itself and keeps the wins, which NNewClick zeroes.
 */
#include "game/lifecycle.h"

#include "game/messages.h"
#include "game/random.h"

namespace tarvol {

void ClearBoards(GameState& g, GameWindow& w) {
  g.Placing = 0;
  g.CanFire = 0;
  g.CursorValid = 0;
  const render::Tile& pole = w.Tiles().Pole;
  render::PaintEmptyField(w.IPole1(), pole);
  render::PaintEmptyField(w.IPole2(), pole);
  // Index 12 is outside the game and stays untouched.
  for (int c = 0; c <= kLastCell + 1; ++c) {
    for (int r = 0; r <= kLastCell + 1; ++r) {
      g.PeopleBoard[c][r] = Water;
      g.ComputerBoard[c][r] = Water;
    }
  }
}

void ResetWins(GameState& g) {
  g.PeopleWins = 0;
  g.ComputerWins = 0;
}

// The boards are not touched here, so callers run ClearBoards first; the other order would lose
// Placing, which ClearBoards zeroes.
void StartGame(GameState& g, GameWindow& w) {
  w.SetInfo(kPlaceFleetText.With(kFleetSize));
  g.Placing = 1;
  g.Tracking = 1;
  g.PlacedCount = 0;
  g.PeopleShips = kFleetSize;
  g.ComputerShips = kFleetSize;
}

void ShowScore(const GameState& g, GameWindow& w) {
  w.SetSchet(PairText(g.PeopleWins, g.ComputerWins));
  w.SetSs(PairText(g.PeopleShips, g.ComputerShips));
}

bool CheckGameOver(GameState& g, GameWindow& w) {
  // The person's fleet is tested first, so with both counts at 0 the computer gets the win.
  if (g.PeopleShips <= 0) {
    ++g.ComputerWins;
  } else if (g.ComputerShips <= 0) {
    ++g.PeopleWins;
  } else {
    return true;
  }
  // Both timers stop before the fields are cleared, so no tick of the
  // finished game can reach the next one.
  w.T2().SetEnabled(false);
  w.T1().SetEnabled(false);
  g.Placing = 0;
  g.CanFire = 0;
  g.Tracking = 0;
  g.PlayerTurn = 1;
  g.CursorValid = 0;
  ClearBoards(g, w);
  StartGame(g, w);
  ShowScore(g, w);
  return false;
}

void FormCreate(GameState& g, GameWindow& w, unsigned seed) {
  SeedRandom(seed);
  const render::TileSet& tiles = w.Tiles();
  g.WreckTile = &tiles.K2;
  // Slot 0 is filled with null so that Frame, which counts from 1, indexes the tiles directly.
  g.ShipFrames = {nullptr, &tiles.K_1, &tiles.K_2, &tiles.K_3, &tiles.K_4};
  g.ShellFrames = {nullptr, &tiles.B1, &tiles.B2, &tiles.B3, &tiles.B4};
  ClearBoards(g, w);
  ResetWins(g);
  ShowScore(g, w);
}

void NNewClick(GameState& g, GameWindow& w) {
  w.T2().SetEnabled(false);
  w.T1().SetEnabled(false);
  ClearBoards(g, w);
  ResetWins(g);
  StartGame(g, w);
  ShowScore(g, w);
}

}  // namespace tarvol
