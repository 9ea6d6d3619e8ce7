// A PNG of RGBA pixels, as the icon tools write it: 8 bits a channel, no
// interlace, one IDAT chunk packed by zlib at its best level, nothing else.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

#include "tools/icon_scale.h"

namespace tarvol::tools {

namespace png_detail {

inline void Chunk(std::string& png, const char* type, const std::vector<unsigned char>& data) {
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

}  // namespace png_detail

// size x size pixels, row by row from the top.
inline std::string Png(const std::vector<Rgba>& pixels, int size) {
  std::vector<unsigned char> rows;
  rows.reserve(pixels.size() * 4 + static_cast<std::size_t>(size));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i % static_cast<std::size_t>(size) == 0) rows.push_back(0);  // filter: none
    rows.insert(rows.end(), {pixels[i].red, pixels[i].green, pixels[i].blue, pixels[i].alpha});
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib failed");
  }
  packed.resize(packedSize);

  const auto high = static_cast<unsigned char>(size >> 8);
  const auto low = static_cast<unsigned char>(size & 0xFF);
  // Width and height, 8 bits a channel, RGBA, deflate, no interlace.
  const std::vector<unsigned char> header = {0, 0, high, low, 0, 0, high, low, 8, 6, 0, 0, 0};
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png_detail::Chunk(png, "IHDR", header);
  png_detail::Chunk(png, "IDAT", packed);
  png_detail::Chunk(png, "IEND", {});
  return png;
}

}  // namespace tarvol::tools
