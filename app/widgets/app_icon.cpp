/*
 * Turns the compiled-in XPM into one icon holding three pixmap sizes.
 */
#include "app/widgets/app_icon.h"

#include <QPixmap>

#include "app/widgets/picture_image.h"
#include "assets/tarvol.xpm"

namespace tarvol {

QIcon TarvolIcon() {
  const auto picture = render::ParseXpm(tarvol_xpm);
  // An XPM that fails to parse gives a null icon.
  if (!picture) return {};
  const QImage image = ToQImage(*picture, QImage::Format_ARGB32);
  QIcon icon;
  // From 32 pixels a side: 32, 64 and 128.
  for (const int scale : {1, 2, 4}) {
    icon.addPixmap(
        QPixmap::fromImage(image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  }
  return icon;
}

}  // namespace tarvol
