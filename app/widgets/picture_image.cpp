/*
 * Copies a picture's pixels, unconverted, into a new QImage row by row.
 */
#include "app/widgets/picture_image.h"

#include <algorithm>

namespace tarvol {

QImage ToQImage(const render::Picture& picture, QImage::Format format) {
  QImage image(picture.width, picture.height, format);
  for (int y = 0; y < picture.height; ++y) {
    // Needs a 32-bit format: with fewer bits a pixel, the copy would overrun the scan line.
    std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width, picture.width,
                reinterpret_cast<render::Pixel*>(image.scanLine(y)));
  }
  return image;
}

}  // namespace tarvol
