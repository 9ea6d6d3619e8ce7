#pragma once

#include <cstdint>

namespace tarvol::render {

// 0xAARRGGBB in a native 32-bit word: the layout of QImage::Format_RGB32 and
// Format_ARGB32, so the shell can show our buffers without converting them.
using Pixel = std::uint32_t;

constexpr Pixel Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0xFF000000u | (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

inline constexpr Pixel kTransparent = 0x00000000u;

// The entries of the 16-colour VGA palette that the tiles use.
inline constexpr Pixel kBlack = Rgb(0x00, 0x00, 0x00);
inline constexpr Pixel kMaroon = Rgb(0x80, 0x00, 0x00);
inline constexpr Pixel kSilver = Rgb(0xC0, 0xC0, 0xC0);
inline constexpr Pixel kRed = Rgb(0xFF, 0x00, 0x00);
inline constexpr Pixel kYellow = Rgb(0xFF, 0xFF, 0x00);
inline constexpr Pixel kBlue = Rgb(0x00, 0x00, 0xFF);
inline constexpr Pixel kWhite = Rgb(0xFF, 0xFF, 0xFF);

}  // namespace tarvol::render
