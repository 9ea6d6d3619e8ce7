#include "app/widgets/fonts.h"

#include <QStringList>

namespace tarvol {

// Qt tries a family's substitutes only when the family itself is missing, so
// wherever the layout's own fonts are installed they are the ones drawn.
void InstallFontSubstitutes() {
#ifdef Q_OS_WIN
  // Windows: its own nearest fonts first. "MS Sans Serif", "MS Serif" and
  // "Comic Sans MS" come with Windows; "Bookman Old Style" and "Book Antiqua"
  // only with some other programs, and Palatino Linotype is Book Antiqua's
  // own design.
  QFont::insertSubstitutions("MS Sans Serif", {"Microsoft Sans Serif"});
  QFont::insertSubstitutions("MS Serif", {"Times New Roman"});
  QFont::insertSubstitutions("Bookman Old Style", {"Georgia"});
  QFont::insertSubstitutions("Comic Sans MS", {"Segoe Print"});
  QFont::insertSubstitutions("Book Antiqua", {"Palatino Linotype"});
#endif
  QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("MS Serif", {"Liberation Serif", "DejaVu Serif"});
  QFont::insertSubstitutions("Bookman Old Style", {"URW Bookman", "DejaVu Serif"});
  QFont::insertSubstitutions("Comic Sans MS", {"Comic Neue", "DejaVu Sans"});
  QFont::insertSubstitutions("Book Antiqua", {"P052", "Liberation Serif", "DejaVu Serif"});
}

QFont LayoutFont(const char* family, int pixelHeight, bool bold) {
  QFont font(family);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

}  // namespace tarvol
