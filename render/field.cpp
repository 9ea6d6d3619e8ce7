/*
 * Draws into the pixel buffer of one playing field and keeps two records in step with it: the
 * dirty rectangle for repainting and the tile last drawn whole into each cell. The fill, the line
 * and the tile copy first clip to the 161 x 161 picture, then write pixels, then update both
 * records from the clipped area.
 */
#include "render/field.h"

#include <algorithm>
#include <utility>

namespace tarvol::render {
namespace {

constexpr Rect kWhole{0, 0, kFieldSize, kFieldSize};

}  // namespace

Field::Field() { pixels_.fill(kBlack); }

void Field::MarkDirty(const Rect& area) { dirty_ = dirty_.United(area); }

Rect Field::TakeDirty() { return std::exchange(dirty_, Rect{}); }

void Field::ForgetCellTiles(const Rect& area) {
  if (area.Empty()) return;
  // Grid lines belong to no cell's interior: a line on one touches none.
  const int firstCol = area.x / kCellPitch + 1;
  // The -2 keeps an area ending on a grid line out of the next cell: a line at x = 16 gives first
  // column 2 and last column 1, so no cell is visited.
  const int lastCol = (area.x + area.width - 2) / kCellPitch + 1;
  const int firstRow = area.y / kCellPitch + 1;
  const int lastRow = (area.y + area.height - 2) / kCellPitch + 1;
  for (int row = firstRow; row <= std::min(lastRow, kCellsPerSide); ++row) {
    for (int col = firstCol; col <= std::min(lastCol, kCellsPerSide); ++col) {
      const Rect interior{TileOrigin(col), TileOrigin(row), kTileSize, kTileSize};
      // The line at x = 0 still selects column 1, since -1 / 16 truncates to 0; this test spares
      // that cell.
      if (!interior.Intersected(area).Empty()) cellTiles_[CellIndex(col, row)] = nullptr;
    }
  }
}

void Field::FillPattern(const Tile& pattern, const Rect& area) {
  const Rect clip = area.Intersected(kWhole);
  for (int y = clip.y; y < clip.y + clip.height; ++y) {
    for (int x = clip.x; x < clip.x + clip.width; ++x) {
      // The pattern repeats every 15 pixels but cells lie 16 apart, so it shifts by one pixel from
      // cell to cell.
      pixels_[Index(x, y)] = pattern.At(x % kTileSize, y % kTileSize);
    }
  }
  MarkDirty(clip);
  ForgetCellTiles(clip);
}

void Field::Line(int x0, int y0, int x1, int y1, Pixel colour) {
  Rect span;
  if (x0 == x1) {
    // Drawn backwards, a line still includes its start: y 5 to 2 covers rows 3 to 5.
    span = y1 >= y0 ? Rect{x0, y0, 1, y1 - y0} : Rect{x0, y1 + 1, 1, y0 - y1};
  } else if (y0 == y1) {
    span = x1 >= x0 ? Rect{x0, y0, x1 - x0, 1} : Rect{x1 + 1, y0, x0 - x1, 1};
  } else {
    return;
  }
  const Rect clip = span.Intersected(kWhole);
  for (int y = clip.y; y < clip.y + clip.height; ++y) {
    for (int x = clip.x; x < clip.x + clip.width; ++x) pixels_[Index(x, y)] = colour;
  }
  MarkDirty(clip);
  ForgetCellTiles(clip);
}

void Field::Blit(const Tile& tile, int x, int y) {
  const Rect clip = Rect{x, y, kTileSize, kTileSize}.Intersected(kWhole);
  for (int row = clip.y; row < clip.y + clip.height; ++row) {
    for (int col = clip.x; col < clip.x + clip.width; ++col) {
      pixels_[Index(col, row)] = tile.At(col - x, row - y);
    }
  }
  MarkDirty(clip);
  // The game always draws at a cell's tile origin; anything else leaves
  // pieces of tiles that no one tile names.
  const bool wholeCell =
      clip.width == kTileSize && clip.height == kTileSize && (x - 1) % kCellPitch == 0 && (y - 1) % kCellPitch == 0;
  if (wholeCell) {
    // Only the address is kept, so the tile must outlive this entry.
    cellTiles_[CellIndex((x - 1) / kCellPitch + 1, (y - 1) / kCellPitch + 1)] = &tile;
  } else {
    ForgetCellTiles(clip);
  }
}

void PaintEmptyField(Field& field, const Tile& pole) {
  // The fill comes first because it would paint over the grid; it also forgets all cell tiles.
  field.FillPattern(pole, kWhole);
  for (int off = 0; off < kFieldSize; off += kCellPitch) {
    field.Line(off, 0, off, kFieldSize, kWhite);
    field.Line(0, off, kFieldSize, off, kWhite);
  }
}

void DrawTile(Field& field, const Tile& tile, int x, int y) { field.Blit(tile, x, y); }

}  // namespace tarvol::render
