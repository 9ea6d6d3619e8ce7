// Writes the program's icon (assets/tarvol.xpm) as a PNG of SIZE x SIZE for
// the sizes of the desktop's icon theme that menus and taskbars look up. The
// build runs it for each size.
//
// Each pixel of the PNG takes the colours of the icon's pixels under it in
// proportion to the area they cover: whole multiples of 32 come out as the
// pixel art it is, and the smaller sizes as the SVG looks when a desktop
// renders it that small. Colours are weighted by their opacity, so the
// transparent background does not darken the edges.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/picture.h"

#include "assets/tarvol.xpm"

namespace {

using tarvol::render::Picture;
using tarvol::render::Pixel;

constexpr int kLargest = 1024;

// Rows of RGBA bytes, each with the PNG filter byte 0 in front.
std::vector<unsigned char> Scaled(const Picture& icon, int size) {
  const long long from = icon.width;
  std::vector<unsigned char> rows;
  rows.reserve(static_cast<std::size_t>(size) * (4 * static_cast<std::size_t>(size) + 1));
  // In units of 1/(size * from) of the picture: source pixel s spans
  // [s * size, (s + 1) * size), destination pixel d spans [d * from, (d + 1) * from).
  const auto overlap = [&](int s, int d) {
    const long long lo = std::max(s * static_cast<long long>(size), d * from);
    const long long hi = std::min((s + 1) * static_cast<long long>(size), (d + 1) * from);
    return std::max(0LL, hi - lo);
  };
  for (int dy = 0; dy < size; ++dy) {
    rows.push_back(0);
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
          const Pixel p = icon.At(sx, sy);
          const long long a = (p >> 24) * w;
          alpha += a;
          red += ((p >> 16) & 0xFFu) * a;
          green += ((p >> 8) & 0xFFu) * a;
          blue += (p & 0xFFu) * a;
        }
      }
      const long long area = from * from;
      const auto share = [&](long long sum) {
        return static_cast<unsigned char>(alpha == 0 ? 0 : (sum + alpha / 2) / alpha);
      };
      rows.push_back(share(red));
      rows.push_back(share(green));
      rows.push_back(share(blue));
      rows.push_back(static_cast<unsigned char>((alpha + area / 2) / area));
    }
  }
  return rows;
}

void Chunk(std::string& png, const char* type, const std::vector<unsigned char>& data) {
  const auto u32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xFFu));
  };
  u32(static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.append(type, 4);
  png.append(data.begin(), data.end());
  const auto* bytes = reinterpret_cast<const Bytef*>(png.data() + start);
  u32(static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(png.size() - start))));
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 1 || size > kLargest) {
    std::fprintf(stderr, "usage: %s SIZE OUTPUT.png  (SIZE from 1 to %d)\n", argv[0], kLargest);
    return 2;
  }
  const auto icon = tarvol::render::ParseXpm(tarvol_xpm);
  if (!icon || icon->width != icon->height) {
    std::fprintf(stderr, "%s: the icon is not a square XPM\n", argv[0]);
    return 1;
  }
  const std::vector<unsigned char> rows = Scaled(*icon, size);
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) !=
      Z_OK) {
    std::fprintf(stderr, "%s: zlib failed\n", argv[0]);
    return 1;
  }
  packed.resize(packedSize);

  const auto high = static_cast<unsigned char>(size >> 8);
  const auto low = static_cast<unsigned char>(size & 0xFF);
  // Width and height, 8 bits a channel, RGBA, deflate, no interlace.
  const std::vector<unsigned char> header = {0, 0, high, low, 0, 0, high, low, 8, 6, 0, 0, 0};
  std::string png("\x89PNG\r\n\x1a\n", 8);
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});

  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
