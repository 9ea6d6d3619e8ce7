/*
 * Builds the set of game tiles from XPM arrays compiled into the program. Each array is parsed,
 * checked for size and copied into a tile; one bad array throws, so no partly loaded set is
 * returned.
 */
#include "render/tile.h"

#include <algorithm>
#include <stdexcept>

#include "assets/tiles/b1.xpm"
#include "assets/tiles/b2.xpm"
#include "assets/tiles/b3.xpm"
#include "assets/tiles/b4.xpm"
#include "assets/tiles/k1.xpm"
#include "assets/tiles/k2.xpm"
#include "assets/tiles/k_1.xpm"
#include "assets/tiles/k_2.xpm"
#include "assets/tiles/k_3.xpm"
#include "assets/tiles/k_4.xpm"
#include "assets/tiles/mimo.xpm"
#include "assets/tiles/pole.xpm"
#include "render/picture.h"

namespace tarvol::render {
namespace {

template <std::size_t N>
Tile TileFromXpm(const char* const (&xpm)[N]) {
  const auto picture = ParseXpm(xpm);
  // The tiles are compiled in; a bad one is a build defect, not user input.
  if (!picture || picture->width != kTileSize || picture->height != kTileSize) {
    throw std::logic_error("a tile picture is not a valid 15 x 15 XPM");
  }
  Tile tile;
  std::copy(picture->pixels.begin(), picture->pixels.end(), tile.pixels.begin());
  return tile;
}

}  // namespace

TileSet LoadTileSet() {
  // The values are matched by position and share one type, so swapping two would still compile and
  // show the wrong tiles.
  return TileSet{
      TileFromXpm(k_1_xpm), TileFromXpm(k_2_xpm), TileFromXpm(k_3_xpm),  TileFromXpm(k_4_xpm),
      TileFromXpm(k1_xpm),  TileFromXpm(k2_xpm),  TileFromXpm(pole_xpm), TileFromXpm(mimo_xpm),
      TileFromXpm(b1_xpm),  TileFromXpm(b2_xpm),  TileFromXpm(b3_xpm),   TileFromXpm(b4_xpm),
  };
}

}  // namespace tarvol::render
