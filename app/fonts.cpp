/*
 * Names substitutes for font families a system may lack, tried in the order listed, and builds
 * fonts by family, height and weight.
 */
#include "app/fonts.h"

#include <QStringList>

namespace tarvol {

void InstallFontSubstitutes() {
  QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("MS Serif", {"Liberation Serif", "DejaVu Serif"});
  QFont::insertSubstitutions("Bookman Old Style", {"URW Bookman", "DejaVu Serif"});
  QFont::insertSubstitutions("Comic Sans MS", {"Comic Neue", "DejaVu Sans"});
  QFont::insertSubstitutions("Book Antiqua", {"P052", "Liberation Serif", "DejaVu Serif"});
}

QFont LayoutFont(const char* family, int pixelHeight, bool bold) {
  QFont font(family);
  // Pixels, not points, so the size does not follow the screen's DPI.
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

}  // namespace tarvol
