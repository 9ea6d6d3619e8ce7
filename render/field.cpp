#include "render/field.h"

#include <utility>

namespace tarvol::render {
namespace {

constexpr Rect kWhole{0, 0, kFieldSize, kFieldSize};

}  // namespace

Field::Field() { pixels_.fill(kBlack); }

void Field::MarkDirty(const Rect& area) { dirty_ = dirty_.United(area); }

Rect Field::TakeDirty() { return std::exchange(dirty_, Rect{}); }

void Field::FillPattern(const Tile& pattern, const Rect& area) {
  const Rect clip = area.Intersected(kWhole);
  for (int y = clip.y; y < clip.y + clip.height; ++y) {
    for (int x = clip.x; x < clip.x + clip.width; ++x) {
      pixels_[Index(x, y)] = pattern.At(x % kTileSize, y % kTileSize);
    }
  }
  MarkDirty(clip);
}

void Field::Line(int x0, int y0, int x1, int y1, Pixel colour) {
  Rect span;
  if (x0 == x1) {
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
}

void Field::Blit(const Tile& tile, int x, int y) {
  const Rect clip = Rect{x, y, kTileSize, kTileSize}.Intersected(kWhole);
  for (int row = clip.y; row < clip.y + clip.height; ++row) {
    for (int col = clip.x; col < clip.x + clip.width; ++col) {
      pixels_[Index(col, row)] = tile.At(col - x, row - y);
    }
  }
  MarkDirty(clip);
}

void PaintEmptyField(Field& field, const Tile& pole) {
  field.FillPattern(pole, kWhole);
  for (int off = 0; off < kFieldSize; off += kCellPitch) {
    field.Line(off, 0, off, kFieldSize, kWhite);
    field.Line(0, off, kFieldSize, off, kWhite);
  }
}

void DrawTile(Field& field, const Tile& tile, int x, int y) { field.Blit(tile, x, y); }

}  // namespace tarvol::render
