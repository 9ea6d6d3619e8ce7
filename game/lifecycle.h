#pragma once

#include "game/game_state.h"
#include "game/game_window.h"

namespace tarvol {

void ClearBoards(GameState& g, GameWindow& w);
void ResetWins(GameState& g);
void StartGame(GameState& g, GameWindow& w);
void ShowScore(const GameState& g, GameWindow& w);
// True while both fleets have ships afloat (and nothing changed); false when
// the game was over and the next one has begun.
bool CheckGameOver(GameState& g, GameWindow& w);

// The window's creation: `seed` is the calendar time in seconds in the
// program, a fixed number in tests.
void FormCreate(GameState& g, GameWindow& w, unsigned seed);
// Game > New.
void NNewClick(GameState& g, GameWindow& w);

}  // namespace tarvol
