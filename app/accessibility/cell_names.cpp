#include "app/accessibility/cell_names.h"

namespace tarvol {

std::string_view CellState(const render::TileSet& tiles, const render::Tile* shown, FieldSide side) {
  const bool people = side == FieldSide::People;
  if (shown == &tiles.Mimo) return "промах";
  if (shown == &tiles.B1 || shown == &tiles.B2 || shown == &tiles.B3 || shown == &tiles.B4) return "снаряд";
  if (shown == &tiles.K2 || shown == &tiles.K1) return "підбитий корабель";
  // On the person's field K_1 is a ship standing, also in the first frame of
  // its sinking; on the computer's it is drawn only for a ship going down.
  if (shown == &tiles.K_1) return people ? "корабель" : "корабель тоне";
  if (shown == &tiles.K_2 || shown == &tiles.K_3 || shown == &tiles.K_4) return "корабель тоне";
  return people ? "вода" : "не обстріляна";
}

}  // namespace tarvol
