#pragma once

namespace tarvol::render {

// A field is ten cells of a 16-pixel pitch plus the closing grid line.
inline constexpr int kCellPitch = 16;
inline constexpr int kCellsPerSide = 10;
inline constexpr int kFieldSize = kCellsPerSide * kCellPitch + 1;  // 161
inline constexpr int kTileSize = kCellPitch - 1;                   // 15

// Left (or top) pixel of the 15 x 15 interior of cell 1..10.
constexpr int TileOrigin(int cell) { return (cell - 1) * kCellPitch + 1; }

// A cell of a field, column and row 1 to 10.
struct Cell {
  int col = 1;
  int row = 1;
  bool operator==(const Cell&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
  [[nodiscard]] Rect United(const Rect& other) const;
  [[nodiscard]] Rect Intersected(const Rect& other) const;
  bool operator==(const Rect&) const = default;
};

}  // namespace tarvol::render
