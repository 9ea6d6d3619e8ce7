/*
 * Reads the program's icon back as pixels: its exact colours and clear corners at 32 x 32, then
 * the same picture at twice the pixel density.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QSet>

#include "app/widgets/app_icon.h"

namespace tarvol {
namespace {

TEST(AboutIconTest, IsASmallShipInItsColoursOnATransparentGround) {
  const QIcon icon = TarvolIcon();
  ASSERT_FALSE(icon.isNull());
  const QImage image = icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(32, 32));

  QSet<QRgb> colours;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) colours.insert(image.pixel(x, y));
  }
  // Comparing whole sets works both ways: a lost colour fails, and so does a single blended shade
  // from smooth scaling.
  const QSet<QRgb> expected{qRgba(0, 0, 0, 0), qRgb(0, 255, 255), qRgb(128, 0, 0), qRgb(255, 255, 0),
                            qRgb(128, 128, 128)};
  EXPECT_EQ(colours, expected);
  for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
    EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
  }
}

TEST(AboutIconTest, LargerSizesAreThePixelsDoubled) {
  const QIcon icon = TarvolIcon();
  const QImage small = icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage large = icon.pixmap(QSize(32, 32), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(large.size(), QSize(64, 64));
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Halving the coordinates maps each 2 x 2 block to one small pixel: (62, 63) reads (31, 31).
      ASSERT_EQ(large.pixel(x, y), small.pixel(x / 2, y / 2)) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace tarvol
