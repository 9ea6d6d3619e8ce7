#include "access/cell_names.h"

namespace tarvol {

CellLook LookOf(const render::TileSet& tiles, const render::Tile* shown, FieldSide side) {
  if (shown == &tiles.Mimo) return CellLook::Miss;
  if (shown == &tiles.B1 || shown == &tiles.B2 || shown == &tiles.B3 || shown == &tiles.B4) return CellLook::Shell;
  if (shown == &tiles.K2 || shown == &tiles.K1) return CellLook::Wreck;
  // On the person's field K_1 is a ship standing, also in the first frame of
  // its sinking; on the computer's it is drawn only for a ship going down.
  if (shown == &tiles.K_1) return side == FieldSide::People ? CellLook::Ship : CellLook::Sinking;
  if (shown == &tiles.K_2 || shown == &tiles.K_3 || shown == &tiles.K_4) return CellLook::Sinking;
  return CellLook::Empty;
}

std::string_view LookName(CellLook look, FieldSide side) {
  switch (look) {
    case CellLook::Ship:
      return "корабель";
    case CellLook::Miss:
      return "промах";
    case CellLook::Shell:
      return "снаряд";
    case CellLook::Sinking:
      return "корабель тоне";
    case CellLook::Wreck:
      return "підбитий корабель";
    case CellLook::Empty:
      break;
  }
  return side == FieldSide::People ? "вода" : "не обстріляна";
}

std::string_view CellState(const render::TileSet& tiles, const render::Tile* shown, FieldSide side) {
  return LookName(LookOf(tiles, shown, side), side);
}

}  // namespace tarvol
