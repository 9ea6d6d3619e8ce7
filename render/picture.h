#pragma once

#include <optional>
#include <vector>

#include "render/pixel.h"

namespace tarvol::render {

// A small owned bitmap, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  [[nodiscard]] Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Reads an XPM image as compiled into the program (the array an .xpm file
// declares). One character per pixel; colours as #RRGGBB or None. Returns
// nothing for anything malformed rather than guessing.
std::optional<Picture> ParseXpm(const char* const* xpm, std::size_t lines);

template <std::size_t N>
std::optional<Picture> ParseXpm(const char* const (&xpm)[N]) {
  return ParseXpm(xpm, N);
}

}  // namespace tarvol::render
