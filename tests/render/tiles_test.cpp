// Every pixel of every tile against the tile table, and the derived tiles by
// their rules. The table is written out here again on purpose: the pictures
// under assets/ must match it, not the other way round.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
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

// The member of the tile set that holds a tile.
using TileMember = const Tile TileSet::*;

struct TileCase {
  const char* name;
  TileMember tile;
  Rows expected;
};

std::vector<TileCase> AllTiles() {
  Rows k3 = SunkBy(2, 9, 4);
  k3[6][8] = '.';  // the sail's top pixel is gone in this frame
  return {
      {"K_1", &TileSet::K_1, kK_1},      {"K_2", &TileSet::K_2, SunkBy(2, 11, 2)},
      {"K_3", &TileSet::K_3, k3},        {"K_4", &TileSet::K_4, SunkBy(2, 6, 7)},
      {"K1", &TileSet::K1, kK1},         {"K2", &TileSet::K2, kK2},
      {"Pole", &TileSet::Pole, Water()}, {"Mimo", &TileSet::Mimo, kMimo},
      {"B1", &TileSet::B1, kB1},         {"B2", &TileSet::B2, kB2},
      {"B3", &TileSet::B3, kB3},         {"B4", &TileSet::B4, ShiftedDownLeft(kB3, 3, 1)},
  };
}

// Every tile is compared in full and every wrong tile is reported, with how
// many of its pixels differ and the first of them.
TEST(Tiles, EveryPixelMatchesTheTable) {
  const TileSet tiles = LoadTileSet();
  for (const TileCase& tc : AllTiles()) {
    const Tile& tile = tiles.*tc.tile;
    int wrong = 0;
    std::string first;
    for (int y = 0; y < kTileSize; ++y) {
      for (int x = 0; x < kTileSize; ++x) {
        const char code = tc.expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        if (tile.At(x, y) == PaletteColour(code)) continue;
        if (wrong++ == 0) first = "row " + std::to_string(y) + ", column " + std::to_string(x);
      }
    }
    EXPECT_EQ(wrong, 0) << tc.name << ": " << wrong << " pixels differ, the first at " << first;
  }
}

int CountOf(const Rows& rows, char code) {
  int count = 0;
  for (const std::string& row : rows) count += static_cast<int>(std::count(row.begin(), row.end(), code));
  return count;
}

const Rows& ExpectedOf(const char* name) {
  static const std::vector<TileCase> all = AllTiles();
  for (const TileCase& tc : all) {
    if (std::string(tc.name) == name) return tc.expected;
  }
  throw std::out_of_range(name);
}

// The table above is typed out by hand, and the pixel test can only be as
// right as it is: here the table itself is held to the tiles' description
// (its counts and the relations between tiles), which the pictures never
// enter.
TEST(Tiles, TheTableAgreesWithTheDescription) {
  EXPECT_EQ(CountOf(ExpectedOf("K1"), '9'), 31) << "red pixels of the slash";
  EXPECT_EQ(CountOf(ExpectedOf("K2"), '9'), 54) << "red pixels of the cross";
  for (const char* shell : {"B1", "B2", "B3", "B4"}) EXPECT_EQ(CountOf(ExpectedOf(shell), '0'), 34) << shell;
  const Rows& k1 = ExpectedOf("K1");
  const Rows& k2 = ExpectedOf("K2");
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      const auto row = static_cast<std::size_t>(y);
      const auto column = static_cast<std::size_t>(x);
      if (k1[row][column] == '9') {
        EXPECT_EQ(k2[row][column], '9') << "K2 lacks K1's slash at " << x << "," << y;
      }
    }
  }
  for (const char* frame : {"K_1", "K_2", "K_3", "K_4"}) {
    EXPECT_EQ(ExpectedOf(frame)[14], std::string(kTileSize, '.')) << frame << ": the last row is water";
  }
}

}  // namespace
}  // namespace tarvol::render
