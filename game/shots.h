#pragma once

#include "game/game_state.h"
#include "game/game_window.h"

namespace tarvol {

// Any button pressed on the computer's field: fires at the cursor cell.
void IPole2MouseDown(GameState& g, GameWindow& w);
// 200 ms: one frame of a falling shell; the fifth tick resolves the shot.
void T2Timer(GameState& g, GameWindow& w);
// 300 ms: one frame of a sinking ship, then the wreck mark.
void T1Timer(GameState& g, GameWindow& w);
// The computer's next target: a random cell it has not closed.
void AimComputerShot(GameState& g);

}  // namespace tarvol
