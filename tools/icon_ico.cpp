// Writes the program's icon (assets/tarvol.xpm) as the .ico that the Windows
// build's resource script embeds: the sizes Windows looks up, from the small
// icons of a title bar and a list (16, 24) through the taskbar and Explorer
// at 100 to 200 % (32, 48, 64) to Explorer's largest views (256). Each is
// drawn from the XPM as tools/icon_scale.h tells (64 is each pixel doubled,
// 256 doubled three times over), in 32-bit colour with alpha; 256 is stored
// as a PNG, as Windows expects at that size.
// The build runs it on the build machine, also when cross-compiling.
#include "tools/icon_ico.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "assets/tarvol.xpm"
#include "render/picture.h"
#include "tools/icon_scale.h"
#include "tools/png.h"

namespace {

using tarvol::tools::Rgba;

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
  void Append(const std::string& bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }
  [[nodiscard]] const std::vector<std::uint8_t>& Data() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// A BITMAPINFOHEADER, the colours bottom-up as BGRA, then the AND mask (set
// where the pixel is wholly transparent, for whatever ignores the alpha).
std::string Dib(const std::vector<Rgba>& pixels, int size) {
  const auto side = static_cast<std::uint32_t>(size);
  const std::uint32_t maskRow = (side + 31) / 32 * 4;
  Bytes out;
  out.U32(40);
  out.U32(side);
  out.U32(2 * side);  // the colours and the mask
  out.U16(1);
  out.U16(32);
  out.U32(0);
  out.U32(side * side * 4 + maskRow * side);
  out.U32(0);
  out.U32(0);
  out.U32(0);
  out.U32(0);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const Rgba& p = pixels[static_cast<std::size_t>(y * size + x)];
      out.U8(p.blue);
      out.U8(p.green);
      out.U8(p.red);
      out.U8(p.alpha);
    }
  }
  for (int y = size - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(maskRow, 0);
    for (int x = 0; x < size; ++x) {
      if (pixels[static_cast<std::size_t>(y * size + x)].alpha == 0)
        row[static_cast<std::size_t>(x / 8)] |= 0x80u >> (x % 8);
    }
    for (const std::uint8_t byte : row) out.U8(byte);
  }
  return {out.Data().begin(), out.Data().end()};
}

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
  std::vector<std::string> images;
  try {
    for (const int size : tarvol::tools::kIcoSizes) {
      const auto pixels = tarvol::tools::Scaled(*icon, size);
      images.push_back(size >= tarvol::tools::kIcoPngFrom ? tarvol::tools::Png(pixels, size) : Dib(pixels, size));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  Bytes out;
  out.U16(0);  // ICONDIR
  out.U16(1);
  out.U16(static_cast<unsigned>(images.size()));
  auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = tarvol::tools::kIcoSizes[i];
    out.U8(size >= 256 ? 0 : static_cast<unsigned>(size));  // ICONDIRENTRY: 0 stands for 256
    out.U8(size >= 256 ? 0 : static_cast<unsigned>(size));
    out.U8(0);
    out.U8(0);
    out.U16(1);
    out.U16(32);
    out.U32(static_cast<std::uint32_t>(images[i].size()));
    out.U32(offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const std::string& image : images) out.Append(image);

  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const auto& data = out.Data();
  const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  return std::fclose(file) == 0 && written ? 0 : 1;
}
