// Writes the program's icon (assets/tarvol.xpm) as an SVG for the desktop's
// icon theme: one square per pixel, runs of a colour merged, edges kept crisp
// so that it scales like the pixel art it is. The build runs it.
#include <cstdio>

#include "assets/tarvol.xpm"
#include "render/picture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.svg\n", argv[0]);
    return 2;
  }
  const auto icon = tarvol::render::ParseXpm(tarvol_xpm);
  if (!icon) {
    std::fprintf(stderr, "%s: the icon is not a valid XPM\n", argv[0]);
    return 1;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
               "shape-rendering=\"crispEdges\">\n",
               icon->width, icon->height, icon->width, icon->height);
  for (int y = 0; y < icon->height; ++y) {
    for (int x = 0; x < icon->width;) {
      const tarvol::render::Pixel colour = icon->At(x, y);
      int run = 1;
      while (x + run < icon->width && icon->At(x + run, y) == colour) ++run;
      if ((colour >> 24) != 0) {
        std::fprintf(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06X\"/>\n", x, y, run,
                     colour & 0xFFFFFFu);
      }
      x += run;
    }
  }
  std::fprintf(out, "</svg>\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
