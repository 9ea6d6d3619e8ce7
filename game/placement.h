#pragma once

#include "game/game_state.h"
#include "game/game_window.h"

namespace tarvol {

// Mouse move over either field; x, y relative to the field that reported it.
void IPole1MouseMove(GameState& g, GameWindow& w, int x, int y);
// Any button pressed on the person's field: places a ship at the cursor cell,
// never at the position of the click.
void IPole1MouseDown(GameState& g, GameWindow& w);

// Hides ten ships on ComputerBoard; uses CursorCol/CursorRow as scratch.
void PlaceComputerFleet(GameState& g);

}  // namespace tarvol
