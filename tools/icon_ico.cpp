// Writes the program's icon (assets/tarvol.xpm) as the .ico that the Windows
// build's resource script embeds: one 32 x 32 image of 16 colours, the
// standard VGA palette, transparent where the XPM says None (the AND mask).
// The build runs it on the build machine, also when cross-compiling.
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "render/picture.h"
#include "render/pixel.h"

#include "assets/tarvol.xpm"

namespace {

using tarvol::render::Pixel;
using tarvol::render::Rgb;

// The 16 colours of the VGA palette in Windows' order.
constexpr std::array<Pixel, 16> kPalette = {
    Rgb(0x00, 0x00, 0x00), Rgb(0x80, 0x00, 0x00), Rgb(0x00, 0x80, 0x00), Rgb(0x80, 0x80, 0x00),
    Rgb(0x00, 0x00, 0x80), Rgb(0x80, 0x00, 0x80), Rgb(0x00, 0x80, 0x80), Rgb(0xC0, 0xC0, 0xC0),
    Rgb(0x80, 0x80, 0x80), Rgb(0xFF, 0x00, 0x00), Rgb(0x00, 0xFF, 0x00), Rgb(0xFF, 0xFF, 0x00),
    Rgb(0x00, 0x00, 0xFF), Rgb(0xFF, 0x00, 0xFF), Rgb(0x00, 0xFF, 0xFF), Rgb(0xFF, 0xFF, 0xFF),
};

class Bytes {
 public:
  void U8(unsigned value) { data_.push_back(static_cast<std::uint8_t>(value)); }
  void U16(unsigned value) {
    U8(value & 0xFFu);
    U8(value >> 8);
  }
  void U32(std::uint32_t value) {
    U16(value & 0xFFFFu);
    U16(value >> 16);
  }
  [[nodiscard]] const std::vector<std::uint8_t>& Data() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.ico\n", argv[0]);
    return 2;
  }
  const auto icon = tarvol::render::ParseXpm(tarvol_xpm);
  if (!icon || icon->width != 32 || icon->height != 32) {
    std::fprintf(stderr, "%s: the icon is not a 32 x 32 XPM\n", argv[0]);
    return 1;
  }
  // Rows are stored bottom-up: 4 bits a pixel (16 bytes a row), then the mask
  // at 1 bit a pixel (4 bytes a row); both already 4-byte aligned.
  constexpr std::uint32_t kColourBytes = 32 * 16;
  constexpr std::uint32_t kMaskBytes = 32 * 4;
  constexpr std::uint32_t kHeaderBytes = 40 + 16 * 4;
  Bytes out;
  out.U16(0);  // ICONDIR
  out.U16(1);
  out.U16(1);
  out.U8(32);  // ICONDIRENTRY
  out.U8(32);
  out.U8(16);
  out.U8(0);
  out.U16(1);
  out.U16(4);
  out.U32(kHeaderBytes + kColourBytes + kMaskBytes);
  out.U32(6 + 16);
  out.U32(40);  // BITMAPINFOHEADER; the height counts the colour image and the mask
  out.U32(32);
  out.U32(64);
  out.U16(1);
  out.U16(4);
  out.U32(0);
  out.U32(kColourBytes + kMaskBytes);
  out.U32(0);
  out.U32(0);
  out.U32(16);
  out.U32(0);
  for (const Pixel colour : kPalette) {
    out.U8(colour & 0xFFu);
    out.U8((colour >> 8) & 0xFFu);
    out.U8((colour >> 16) & 0xFFu);
    out.U8(0);
  }
  std::array<std::array<unsigned, 32>, 32> index{};
  std::array<std::uint32_t, 32> mask{};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Pixel colour = icon->At(x, y);
      if ((colour >> 24) == 0) {
        mask[static_cast<std::size_t>(y)] |= 0x80000000u >> x;
        continue;
      }
      unsigned found = 16;
      for (unsigned i = 0; i < 16; ++i) {
        if (kPalette[i] == colour) found = i;
      }
      if (found == 16) {
        std::fprintf(stderr, "%s: colour #%06X is not in the 16-colour palette\n", argv[0], colour & 0xFFFFFFu);
        return 1;
      }
      index[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = found;
    }
  }
  for (int y = 31; y >= 0; --y) {
    const auto& row = index[static_cast<std::size_t>(y)];
    for (std::size_t x = 0; x < 32; x += 2) out.U8(row[x] << 4 | row[x + 1]);
  }
  for (int y = 31; y >= 0; --y) {
    const std::uint32_t bits = mask[static_cast<std::size_t>(y)];
    out.U8(bits >> 24);
    out.U8((bits >> 16) & 0xFFu);
    out.U8((bits >> 8) & 0xFFu);
    out.U8(bits & 0xFFu);
  }
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const auto& data = out.Data();
  const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  return std::fclose(file) == 0 && written ? 0 : 1;
}
