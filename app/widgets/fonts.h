#pragma once

#include <QFont>

namespace tarvol {

// The layouts name Windows fonts; free fonts with Cyrillic stand in for them.
void InstallFontSubstitutes();

// A font by its layout name, sized as a character height in pixels.
[[nodiscard]] QFont LayoutFont(const char* family, int pixelHeight, bool bold = false);

}  // namespace tarvol
