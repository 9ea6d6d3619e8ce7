#pragma once

#include <string_view>

#include "render/tile.h"

namespace tarvol {

enum class FieldSide { People, Computer };

// What a screen reader says a cell shows: read off the tile its picture
// shows (null for the empty field), so it never tells more than the picture.
// The computer's ships are never drawn before they are hit, so an unhit ship
// reads as any cell not yet fired at.
[[nodiscard]] std::string_view CellState(const render::TileSet& tiles, const render::Tile* shown, FieldSide side);

}  // namespace tarvol
