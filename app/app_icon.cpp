/*
 * Turns the built-in XPM picture into an icon at one, two and four times its size, or a null icon
 * if it does not parse.
 */
#include "app/app_icon.h"

#include <algorithm>

#include <QImage>
#include <QPixmap>

#include "render/picture.h"

#include "assets/tarvol.xpm"

namespace tarvol {

QIcon TarvolIcon() {
  const auto picture = render::ParseXpm(tarvol_xpm);
  if (!picture) return {};
  QImage image(picture->width, picture->height, QImage::Format_ARGB32);
  for (int y = 0; y < picture->height; ++y) {
    std::copy_n(picture->pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture->width, picture->width,
                reinterpret_cast<render::Pixel*>(image.scanLine(y)));
  }
  QIcon icon;
  // Whole factors without smoothing keep pixels sharp: 10 across become 10, 20 and 40.
  for (const int scale : {1, 2, 4}) {
    icon.addPixmap(QPixmap::fromImage(image.scaled(image.size() * scale, Qt::IgnoreAspectRatio,
                                                   Qt::FastTransformation)));
  }
  return icon;
}

}  // namespace tarvol
