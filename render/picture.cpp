/*
 * Turns XPM text into a picture in three steps: the header gives the sizes, the colour lines fill
 * a table keyed by character, and each pixel row is looked up in that table. The first thing that
 * does not fit ends the parse with no picture.
 */
#include "render/picture.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace tarvol::render {
namespace {

std::optional<Pixel> ParseColour(std::string_view text) {
  if (text == "None" || text == "none") return kTransparent;
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  Pixel value = 0;
  for (char ch : text.substr(1)) {
    int digit = 0;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    else return std::nullopt;
    value = (value << 4) | static_cast<Pixel>(digit);
  }
  // Six hex digits fill the low 24 bits and the alpha is set opaque: #0000FF gives 0xFF0000FF.
  return 0xFF000000u | value;
}

}  // namespace

std::optional<Picture> ParseXpm(const char* const* xpm, std::size_t lines) {
  if (lines == 0 || xpm[0] == nullptr) return std::nullopt;
  int width = 0, height = 0, colours = 0, perPixel = 0;
  if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4) return std::nullopt;
  // These limits also keep width * height within an int, and the line count ensures that every
  // index used below exists.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || colours <= 0 || colours > 256 || perPixel != 1 ||
      lines < static_cast<std::size_t>(1 + colours + height)) {
    return std::nullopt;
  }

  std::array<std::optional<Pixel>, 256> table{};
  for (int i = 0; i < colours; ++i) {
    const std::string_view line = xpm[1 + i] ? xpm[1 + i] : "";
    // "<char> c <colour>"
    if (line.size() < 5 || line.substr(1, 3) != " c ") return std::nullopt;
    const auto colour = ParseColour(line.substr(4));
    if (!colour) return std::nullopt;
    // The cast keeps characters above 127 from becoming negative indexes where char is signed. A
    // repeated character takes its last colour.
    table[static_cast<unsigned char>(line[0])] = colour;
  }

  Picture picture{width, height, std::vector<Pixel>(static_cast<std::size_t>(width * height))};
  for (int y = 0; y < height; ++y) {
    const char* row = xpm[1 + colours + y];
    if (row == nullptr || std::strlen(row) != static_cast<std::size_t>(width)) return std::nullopt;
    for (int x = 0; x < width; ++x) {
      const auto& colour = table[static_cast<unsigned char>(row[x])];
      // An empty entry means the row uses a character that no colour line defined.
      if (!colour) return std::nullopt;
      picture.pixels[static_cast<std::size_t>(y * width + x)] = *colour;
    }
  }
  return picture;
}

}  // namespace tarvol::render
