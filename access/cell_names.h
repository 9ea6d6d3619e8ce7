#pragma once

#include <string_view>

#include "render/tile.h"

namespace tarvol {

enum class FieldSide { People, Computer };

// What a cell's picture shows, read off the tile drawn into it (null for the
// empty field). On the computer's field water and an unhit ship are the same
// picture, and so the same look: `Empty`.
enum class CellLook { Empty, Ship, Miss, Shell, Sinking, Wreck };

[[nodiscard]] CellLook LookOf(const render::TileSet& tiles, const render::Tile* shown, FieldSide side);

// What a screen reader says a look is, in the game's language.
[[nodiscard]] std::string_view LookName(CellLook look, FieldSide side);

// What a screen reader says a cell shows: read off the tile its picture
// shows (null for the empty field), so it never tells more than the picture.
// The computer's ships are never drawn before they are hit, so an unhit ship
// reads as any cell not yet fired at.
[[nodiscard]] std::string_view CellState(const render::TileSet& tiles, const render::Tile* shown, FieldSide side);

}  // namespace tarvol
