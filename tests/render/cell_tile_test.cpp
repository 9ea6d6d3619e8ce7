#include <gtest/gtest.h>

#include "render/field.h"

namespace tarvol::render {
namespace {

class CellTileTest : public ::testing::Test {
 protected:
  CellTileTest() { PaintEmptyField(field, tiles.Pole); }

  // Every cell but (col, row) names no tile.
  void ExpectOnlyCell(int col, int row, const Tile* tile) const {
    for (int r = 1; r <= kCellsPerSide; ++r) {
      for (int c = 1; c <= kCellsPerSide; ++c) {
        ASSERT_EQ(field.CellTile(c, r), c == col && r == row ? tile : nullptr) << c << "," << r;
      }
    }
  }

  TileSet tiles = LoadTileSet();
  Field field;
};

TEST_F(CellTileTest, ACellNamesTheLastTileDrawnAtItsOriginUntilTheFieldIsPaintedEmpty) {
  ExpectOnlyCell(0, 0, nullptr);
  DrawTile(field, tiles.K_1, TileOrigin(3), TileOrigin(7));
  ExpectOnlyCell(3, 7, &tiles.K_1);
  DrawTile(field, tiles.B2, TileOrigin(3), TileOrigin(7));
  ExpectOnlyCell(3, 7, &tiles.B2);
  DrawTile(field, tiles.K2, TileOrigin(10), TileOrigin(10));
  EXPECT_EQ(field.CellTile(10, 10), &tiles.K2);
  EXPECT_EQ(field.CellTile(1, 1), nullptr);
  PaintEmptyField(field, tiles.Pole);
  ExpectOnlyCell(0, 0, nullptr);
}

// A tile off a cell's origin is part of no one cell: every cell it reaches
// forgets its tile, and the others keep theirs.
TEST_F(CellTileTest, ATileOffTheGridForgetsTheCellsItReaches) {
  DrawTile(field, tiles.K_1, TileOrigin(2), TileOrigin(2));
  DrawTile(field, tiles.Mimo, TileOrigin(4), TileOrigin(2));
  DrawTile(field, tiles.B1, TileOrigin(2) + 8, TileOrigin(2));
  EXPECT_EQ(field.CellTile(2, 2), nullptr);
  EXPECT_EQ(field.CellTile(4, 2), &tiles.Mimo);
  DrawTile(field, tiles.Mimo, TileOrigin(10) + 3, TileOrigin(10));  // clipped at the edge
  EXPECT_EQ(field.CellTile(10, 10), nullptr);
  DrawTile(field, tiles.Mimo, -2147483647 - 1, 5);
  EXPECT_EQ(field.CellTile(4, 2), &tiles.Mimo);
}

// The grid lines of an empty field touch no cell's interior.
TEST_F(CellTileTest, GridLinesLeaveTheCellsTiles) {
  DrawTile(field, tiles.K_1, TileOrigin(5), TileOrigin(5));
  for (int off = 0; off < kFieldSize; off += kCellPitch) {
    field.Line(off, 0, off, kFieldSize, kWhite);
    field.Line(0, off, kFieldSize, off, kWhite);
  }
  EXPECT_EQ(field.CellTile(5, 5), &tiles.K_1);
  field.Line(70, 0, 70, kFieldSize, kWhite);  // through column 5's interior
  EXPECT_EQ(field.CellTile(5, 5), nullptr);
}

}  // namespace
}  // namespace tarvol::render
