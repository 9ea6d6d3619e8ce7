#pragma once

#include <array>

#include "render/geometry.h"
#include "render/pixel.h"
#include "render/tile.h"

namespace tarvol::render {

// The persistent picture of one playing field. Drawing only changes the
// buffer and widens the dirty rectangle; whoever shows the field takes the
// dirty rectangle and repaints just that.
class Field {
 public:
  Field();

  [[nodiscard]] Pixel At(int x, int y) const { return pixels_[Index(x, y)]; }
  [[nodiscard]] const Pixel* Data() const { return pixels_.data(); }
  [[nodiscard]] static constexpr int BytesPerLine() { return kFieldSize * static_cast<int>(sizeof(Pixel)); }

  // Brush fill of [left, right) x [top, bottom) with a tile as pattern,
  // aligned to the picture's origin; clipped.
  void FillPattern(const Tile& pattern, const Rect& area);
  // A one-pixel line that includes its start and excludes its end; only
  // horizontal and vertical lines are ever needed.
  void Line(int x0, int y0, int x1, int y1, Pixel colour);
  // Opaque copy at the tile's own size, clipped to the picture.
  void Blit(const Tile& tile, int x, int y);

  // The part changed since the last call, then forgets it.
  Rect TakeDirty();

  // The tile last drawn whole into the cell (column, row 1 to 10), or null
  // when the cell shows the empty field, or anything but one whole tile.
  // What the cell's picture shows, without reading a pixel back.
  [[nodiscard]] const Tile* CellTile(int col, int row) const { return cellTiles_[CellIndex(col, row)]; }

 private:
  static constexpr std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * kFieldSize + x); }
  static constexpr std::size_t CellIndex(int col, int row) {
    return static_cast<std::size_t>((row - 1) * kCellsPerSide + (col - 1));
  }
  void MarkDirty(const Rect& area);
  // Forgets the tile of every cell whose interior `area` reaches.
  void ForgetCellTiles(const Rect& area);

  std::array<Pixel, kFieldSize * kFieldSize> pixels_;
  Rect dirty_;
  std::array<const Tile*, kCellsPerSide * kCellsPerSide> cellTiles_{};
};

// Water with the white grid, no tiles. `pole` is the water tile.
void PaintEmptyField(Field& field, const Tile& pole);

// Puts one tile with its top-left pixel at (x, y); nothing outside the
// picture changes.
void DrawTile(Field& field, const Tile& tile, int x, int y);

}  // namespace tarvol::render
