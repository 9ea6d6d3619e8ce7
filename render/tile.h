#pragma once

#include <array>

#include "render/geometry.h"
#include "render/pixel.h"

namespace tarvol::render {

// A 15 x 15 picture, always drawn opaque and at its own size.
struct Tile {
  std::array<Pixel, kTileSize * kTileSize> pixels{};

  [[nodiscard]] Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kTileSize + x)]; }
  bool operator==(const Tile&) const = default;
};

// The twelve tiles, as the window holds them. K1 is part of the set but the
// game never draws it.
struct TileSet {
  Tile K_1, K_2, K_3, K_4;
  Tile K1, K2, Pole, Mimo;
  Tile B1, B2, B3, B4;
};

// The tiles compiled into the program from assets/tiles.
TileSet LoadTileSet();

}  // namespace tarvol::render
