#pragma once

#include "render/geometry.h"

// Keyboard play: the keys of a focused field move a keyboard cursor cell, and
// the shell turns that cell into the very mouse move and press a player with
// a mouse would make. Free of Qt, so that the event fuzzer and the headless
// tests drive the same translation as the window.
namespace tarvol {

enum class FieldKey {
  Left,
  Right,
  Up,
  Down,
  Home,      // column 1
  End,       // column 10
  PageUp,    // row 1
  PageDown,  // row 10
};

// The keyboard's cell on a field.
using KeyCell = render::Cell;

// The cell a key moves to, kept on the field.
[[nodiscard]] constexpr KeyCell MoveKeyCell(KeyCell cell, FieldKey key) {
  constexpr int kLast = render::kCellsPerSide;
  auto clamp = [](int v) { return v < 1 ? 1 : (v > kLast ? kLast : v); };
  switch (key) {
    case FieldKey::Left:
      return {clamp(cell.col - 1), clamp(cell.row)};
    case FieldKey::Right:
      return {clamp(cell.col + 1), clamp(cell.row)};
    case FieldKey::Up:
      return {clamp(cell.col), clamp(cell.row - 1)};
    case FieldKey::Down:
      return {clamp(cell.col), clamp(cell.row + 1)};
    case FieldKey::Home:
      return {1, clamp(cell.row)};
    case FieldKey::End:
      return {kLast, clamp(cell.row)};
    case FieldKey::PageUp:
      return {clamp(cell.col), 1};
    case FieldKey::PageDown:
      return {clamp(cell.col), kLast};
  }
  return cell;
}

// The field pixel a mouse move onto the cell reports: the middle of its tile,
// well inside the cell whatever the rounding of a scaled screen.
[[nodiscard]] constexpr int KeyCellPixel(int cell) { return render::TileOrigin(cell) + render::kTileSize / 2; }

}  // namespace tarvol
