/*
 * Checks pixel by pixel what drawing leaves on the field, which area it reports as dirty, and that
 * broken XPM data gives no picture. Each field test starts from a freshly painted empty field. The
 * expected background is computed from the grid rule, so a stray pixel outside the drawn area is
 * caught without a stored image.
 */
#include "render/field.h"

#include <gtest/gtest.h>

#include "render/picture.h"

namespace tarvol::render {
namespace {

class FieldTest : public ::testing::Test {
 protected:
  FieldTest() { PaintEmptyField(field, tiles.Pole); }

  // Every pixel outside `changed` still shows the empty field.
  void ExpectEmptyOutside(const Rect& changed) const {
    for (int y = 0; y < kFieldSize; ++y) {
      for (int x = 0; x < kFieldSize; ++x) {
        // An empty `changed` intersects no pixel, so passing {} checks the whole field.
        if (!changed.Intersected({x, y, 1, 1}).Empty()) continue;
        // ASSERT stops this helper at the first wrong pixel, but the calling test goes on.
        ASSERT_EQ(field.At(x, y), EmptyPixel(x, y)) << "at " << x << ", " << y;
      }
    }
  }

  static Pixel EmptyPixel(int x, int y) { return x % kCellPitch == 0 || y % kCellPitch == 0 ? kWhite : kBlue; }

  // Both members are initialised before the constructor body runs, which needs the tiles to paint
  // the field.
  TileSet tiles = LoadTileSet();
  Field field;
};

TEST_F(FieldTest, EmptyFieldIsWhiteExactlyOnTheGrid) {
  ExpectEmptyOutside({});
  EXPECT_EQ(field.At(0, 0), kWhite);
  EXPECT_EQ(field.At(16, 5), kWhite);
  EXPECT_EQ(field.At(160, 160), kWhite);
  EXPECT_EQ(field.At(1, 1), kBlue);
  EXPECT_EQ(field.At(159, 159), kBlue);
}

TEST_F(FieldTest, TileAtTheLastCellTouchesOnlyItsInterior) {
  DrawTile(field, tiles.K2, TileOrigin(10), TileOrigin(10));
  // The last cell starts at 9 * 16 + 1 = 145 and ends at 159, so the grid lines at 144 and 160
  // must stay white.
  ExpectEmptyOutside({145, 145, 15, 15});
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) ASSERT_EQ(field.At(145 + x, 145 + y), tiles.K2.At(x, y));
  }
  EXPECT_EQ(field.At(144, 150), kWhite);
  EXPECT_EQ(field.At(160, 150), kWhite);
}

TEST_F(FieldTest, SecondTileReplacesTheFirstEvenWhereItIsBlue) {
  DrawTile(field, tiles.K_1, 17, 33);
  // Blue tile pixels are drawn like the others: were they skipped, parts of K_1 would show through
  // B1.
  DrawTile(field, tiles.B1, 17, 33);
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) ASSERT_EQ(field.At(17 + x, 33 + y), tiles.B1.At(x, y));
  }
}

struct ClipCase {
  int x;
  int y;
};

class FieldClipTest : public FieldTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(FieldClipTest, PartlyOrWhollyOutsideIsClipped) {
  const auto [x, y] = GetParam();
  DrawTile(field, tiles.K2, x, y);
  // At (150, 150) an 11 by 11 corner remains; at (161, 0) nothing does, and the whole field must
  // be untouched.
  const Rect inside = Rect{x, y, kTileSize, kTileSize}.Intersected({0, 0, kFieldSize, kFieldSize});
  ExpectEmptyOutside(inside);
  for (int row = inside.y; row < inside.y + inside.height; ++row) {
    for (int col = inside.x; col < inside.x + inside.width; ++col) {
      ASSERT_EQ(field.At(col, row), tiles.K2.At(col - x, row - y));
    }
  }
}

// The extreme values catch clipping that adds the tile size to a coordinate first, since
// 2147483647 + 15 overflows an int.
INSTANTIATE_TEST_SUITE_P(Edges, FieldClipTest,
                         ::testing::Values(ClipCase{-7, -7}, ClipCase{150, 150}, ClipCase{-14, 80}, ClipCase{80, 160},
                                           ClipCase{161, 0}, ClipCase{-15, -15}, ClipCase{2147483647, 2147483647},
                                           ClipCase{-2147483647 - 1, 5}));

TEST_F(FieldTest, PaintingEmptyRemovesEveryTileAndIsIdempotent) {
  // Fills the diagonal from cell (1, 10) to cell (10, 1), so each row and column holds a tile.
  for (int cell = 1; cell <= 10; ++cell) DrawTile(field, tiles.Mimo, TileOrigin(cell), TileOrigin(11 - cell));
  PaintEmptyField(field, tiles.Pole);
  ExpectEmptyOutside({});
  PaintEmptyField(field, tiles.Pole);
  ExpectEmptyOutside({});
}

// The first TakeDirty discards the area left by the fixture's painting; each call also resets the
// area for the next one.
TEST_F(FieldTest, DirtyRectangleCoversExactlyWhatChanged) {
  (void)field.TakeDirty();
  DrawTile(field, tiles.B1, 33, 49);
  EXPECT_EQ(field.TakeDirty(), (Rect{33, 49, 15, 15}));
  EXPECT_TRUE(field.TakeDirty().Empty());
  DrawTile(field, tiles.B1, 150, -5);
  // Columns 150 to 160 and rows 0 to 9 are what remains inside the field.
  EXPECT_EQ(field.TakeDirty(), (Rect{150, 0, 11, 10}));
  // Two cells before a repaint: the one rectangle that holds both, no more.
  DrawTile(field, tiles.B1, 49, 81);
  DrawTile(field, tiles.B1, 17, 33);
  // The union runs from x 17 to 63 and from y 33 to 95, hence 47 by 63.
  EXPECT_EQ(field.TakeDirty(), (Rect{17, 33, 47, 63}));
}

TEST(Xpm, RejectsMalformedPictures) {
  // The header gives width, height, number of colours and characters per pixel; here the second
  // row has one pixel instead of two.
  static const char* const shortRow[] = {"2 2 1 1", ". c #0000FF", "..", "."};
  static const char* const unknownColour[] = {"2 1 1 1", ". c #0000FF", ".x"};
  static const char* const badHeader[] = {"two by two"};
  static const char* const missingRows[] = {"1 3 1 1", ". c None", "."};
  EXPECT_FALSE(ParseXpm(shortRow));
  EXPECT_FALSE(ParseXpm(unknownColour));
  EXPECT_FALSE(ParseXpm(badHeader));
  EXPECT_FALSE(ParseXpm(missingRows));
  // A space is a valid colour key, so the row holds one blue and one transparent pixel and must
  // not be trimmed.
  static const char* const good[] = {"2 1 2 1", ". c #0000FF", "  c None", ". "};
  const auto picture = ParseXpm(good);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->At(0, 0), kBlue);
  EXPECT_EQ(picture->At(1, 0), kTransparent);
}

}  // namespace
}  // namespace tarvol::render
