// The icon drawn at any size from its 32 x 32 XPM, for the icon theme's PNGs
// and the Windows program's icon (and the tests that read them back).
//
// Each pixel takes the colours of the icon's pixels under it in proportion to
// the area they cover: whole multiples of 32 come out as the pixel art it
// is, each pixel doubled, and the smaller sizes as the SVG looks when a
// desktop renders it that small. Colours are weighted by their opacity, so
// the transparent background does not darken the edges.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/picture.h"

namespace tarvol::tools {

struct Rgba {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// size x size pixels, row by row from the top.
inline std::vector<Rgba> Scaled(const render::Picture& icon, int size) {
  const long long from = icon.width;
  std::vector<Rgba> pixels;
  pixels.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  // In units of 1/(size * from) of the picture: source pixel s spans
  // [s * size, (s + 1) * size), destination pixel d spans [d * from, (d + 1) * from).
  const auto overlap = [&](int s, int d) {
    const long long lo = std::max(s * static_cast<long long>(size), d * from);
    const long long hi = std::min((s + 1) * static_cast<long long>(size), (d + 1) * from);
    return std::max(0LL, hi - lo);
  };
  for (int dy = 0; dy < size; ++dy) {
    for (int dx = 0; dx < size; ++dx) {
      long long alpha = 0;
      long long red = 0;
      long long green = 0;
      long long blue = 0;
      for (int sy = 0; sy < icon.height; ++sy) {
        const long long wy = overlap(sy, dy);
        if (wy == 0) continue;
        for (int sx = 0; sx < icon.width; ++sx) {
          const long long w = wy * overlap(sx, dx);
          if (w == 0) continue;
          const render::Pixel p = icon.At(sx, sy);
          const long long a = (p >> 24) * w;
          alpha += a;
          red += ((p >> 16) & 0xFFu) * a;
          green += ((p >> 8) & 0xFFu) * a;
          blue += (p & 0xFFu) * a;
        }
      }
      const long long area = from * from;
      const auto share = [&](long long sum) {
        return static_cast<std::uint8_t>(alpha == 0 ? 0 : (sum + alpha / 2) / alpha);
      };
      pixels.push_back({share(red), share(green), share(blue), static_cast<std::uint8_t>((alpha + area / 2) / area)});
    }
  }
  return pixels;
}

}  // namespace tarvol::tools
