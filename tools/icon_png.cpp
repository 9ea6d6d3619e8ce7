// Writes the program's icon (assets/tarvol.xpm) as a PNG of SIZE x SIZE for
// the sizes of the desktop's icon theme that menus and taskbars look up. The
// build runs it for each size; tools/icon_scale.h tells how a size is drawn.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "assets/tarvol.xpm"
#include "render/picture.h"
#include "tools/icon_scale.h"
#include "tools/png.h"

namespace {

constexpr int kLargest = 1024;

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
  std::string png;
  try {
    png = tarvol::tools::Png(tarvol::tools::Scaled(*icon, size), size);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
