// Every pixel of every tile against the tile table, and the derived tiles by
// their rules. The table is written out here again on purpose: the pictures
// under assets/ must match it, not the other way round.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "render/tile.h"

namespace tarvol::render {
namespace {

using Rows = std::vector<std::string>;

const Rows kK_1 = {
    "...............", "...............", ".7......F......", "..7.....FF.....", ".777....FF.....",
    "...7....FFF....", "....7...FFF....", "...77...FFFF...", "....77..FFFF...", "........FFFFF..",
    "....111.FFFFF..", "....111.F......", "....11111111111", ".1111F11F11F11.", "...............",
};
const Rows kK1 = {
    "...............", "...............", "...............", "............9..", "...........999.",
    "..........999..", "........9999...", "......99999....", ".....9999......", "....9999.......",
    "..9999.........", "..999..........", "...............", "...............", "...............",
};
const Rows kK2 = {
    "...............", "...............", "...99..........", "..999.......9..", "...99......999.",
    "...999....999..", "....999.9999...", ".....999999....", ".....9999......", "....999999.....",
    "..9999..9999...", "..999....999...", "...............", "...............", "...............",
};
const Rows kMimo = {
    "...............", "...............", "...............", "...0...B...0...", "....0.....0....",
    ".......0.......", "......000......", "...B.00000.B...", "......000......", ".......0.......",
    "....0.....0....", "...0...B...0...", "...............", "...............", "...............",
};
const Rows kB1 = {
    "...........000.", ".......000000..", "......00000000.", "......00000000.", ".......000000..",
    "...........000.", "...............", "...............", "...............", "...............",
    "...............", "...............", "...............", "...............", "...............",
};
const Rows kB2 = {
    "........00..0..", ".........000...", ".......00000...", "......00000000.", ".....000000.0..",
    ".....00000.....", ".....000.......", "...............", "...............", "...............",
    "...............", "...............", "...............", "...............", "...............",
};
const Rows kB3 = {
    "...............", "...............", "....0.00.0.....", "....000000.....", "....000000.....",
    ".....0000......", ".....0000......", ".....0000......", ".....0000......", "......00.......",
    "...............", "...............", "...............", "...............", "...............",
};

Pixel PaletteColour(char code) {
  static const std::map<char, Pixel> palette = {
      {'.', kBlue}, {'0', kBlack}, {'1', kMaroon}, {'7', kSilver}, {'9', kRed}, {'B', kYellow}, {'F', kWhite},
  };
  return palette.at(code);
}

Rows Water() { return Rows(kTileSize, std::string(kTileSize, '.')); }

// K_2..K_4: rows first..last of K_1 drawn `down` rows lower, the rest water.
Rows SunkBy(int first, int last, int down) {
  Rows rows = Water();
  for (int r = first; r <= last; ++r) rows[static_cast<std::size_t>(r + down)] = kK_1[static_cast<std::size_t>(r)];
  return rows;
}

Rows ShiftedDownLeft(const Rows& source, int down, int left) {
  Rows rows = Water();
  for (int r = 0; r < kTileSize; ++r) {
    for (int c = 0; c < kTileSize; ++c) {
      const char code = source[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (code != '.') rows[static_cast<std::size_t>(r + down)][static_cast<std::size_t>(c - left)] = code;
    }
  }
  return rows;
}

struct TileCase {
  const char* name;
  const Tile TileSet::*tile;
  Rows expected;
};

std::vector<TileCase> AllTiles() {
  Rows k3 = SunkBy(2, 9, 4);
  k3[6][8] = '.';  // the sail's top pixel is gone in this frame
  return {
      {"K_1", &TileSet::K_1, kK_1},
      {"K_2", &TileSet::K_2, SunkBy(2, 11, 2)},
      {"K_3", &TileSet::K_3, k3},
      {"K_4", &TileSet::K_4, SunkBy(2, 6, 7)},
      {"K1", &TileSet::K1, kK1},
      {"K2", &TileSet::K2, kK2},
      {"Pole", &TileSet::Pole, Water()},
      {"Mimo", &TileSet::Mimo, kMimo},
      {"B1", &TileSet::B1, kB1},
      {"B2", &TileSet::B2, kB2},
      {"B3", &TileSet::B3, kB3},
      {"B4", &TileSet::B4, ShiftedDownLeft(kB3, 3, 1)},
  };
}

TEST(Tiles, EveryPixelMatchesTheTable) {
  const TileSet tiles = LoadTileSet();
  for (const TileCase& tc : AllTiles()) {
    const Tile& tile = tiles.*tc.tile;
    for (int y = 0; y < kTileSize; ++y) {
      for (int x = 0; x < kTileSize; ++x) {
        const char code = tc.expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        ASSERT_EQ(tile.At(x, y), PaletteColour(code)) << tc.name << " at row " << y << ", column " << x;
      }
    }
  }
}

int CountOf(const Tile& tile, Pixel colour) {
  int count = 0;
  for (Pixel p : tile.pixels) count += p == colour ? 1 : 0;
  return count;
}

TEST(Tiles, CountsOfTheDescription) {
  const TileSet tiles = LoadTileSet();
  EXPECT_EQ(CountOf(tiles.K1, kRed), 31);
  EXPECT_EQ(CountOf(tiles.K2, kRed), 54);
  for (const Tile* shell : {&tiles.B1, &tiles.B2, &tiles.B3, &tiles.B4}) EXPECT_EQ(CountOf(*shell, kBlack), 34);
  // K2 is K1's slash pixel for pixel plus a second stroke.
  for (int i = 0; i < kTileSize * kTileSize; ++i) {
    if (tiles.K1.pixels[static_cast<std::size_t>(i)] == kRed) {
      EXPECT_EQ(tiles.K2.pixels[static_cast<std::size_t>(i)], kRed);
    }
  }
  // Row 14 of every sinking frame is water.
  for (const Tile* frame : {&tiles.K_1, &tiles.K_2, &tiles.K_3, &tiles.K_4}) {
    for (int x = 0; x < kTileSize; ++x) EXPECT_EQ(frame->At(x, 14), kBlue);
  }
}

}  // namespace
}  // namespace tarvol::render
