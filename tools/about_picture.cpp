// Draws the About window's portrait, a sailor in front of the sea, and writes
// it as the baseline JFIF JPEG that the program carries (assets/about.jpg):
//
//   cmake --build build --target about_picture
//   build/tools/about_picture assets/about.jpg
//
// Everything is drawn from the shapes below; nothing is read. Each pixel is
// the mean of 4 x 4 samples, which smooths the edges of the shapes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

// Coordinates are pixels with y growing downwards, and each shape is a formula that says whether a
// point lies in it. Sample asks the sailor, then the ship, then the sky or sea, and the first
// shape to claim the point gives its colour, so the order of the tests is what hides one thing
// behind another. main averages these answers into one RGB buffer and only then opens the output
// and hands the rows to libjpeg.
constexpr int kWidth = 260;
constexpr int kHeight = 400;
constexpr int kSamples = 4;
constexpr int kQuality = 88;
constexpr double kHorizon = 236;
constexpr double kPi = 3.14159265358979323846;

struct Colour {
  double r, g, b;
};

// The clamp lets callers pass a t outside 0 to 1: the cap's crown at y = 127 gives (127 - 130) /
// 30 = -0.1, which counts as 0.
Colour Mix(Colour a, Colour b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(Colour c, double k) { return {c.r * k, c.g * k, c.b * k}; }

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  const double dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

// Twice the signed area of the triangle a, b, p: the sign tells on which side of the line from a
// to b the point lies, and zero means on it.
double Cross(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Inside means that no two of the three signs oppose, so the corners may be given in either
// turning direction and points on an edge count as inside.
bool InTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
  const double d1 = Cross(ax, ay, bx, by, x, y);
  const double d2 = Cross(bx, by, cx, cy, x, y);
  const double d3 = Cross(cx, cy, ax, ay, x, y);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// Clamping t to the ends of the segment gives a thick line round ends. The two ends must differ,
// or the division is by zero.
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay;
  const double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  return std::hypot(x - (ax + t * vx), y - (ay + t * vy));
}

const Colour kSkyTop{28, 52, 112};
const Colour kSkyLow{172, 200, 228};
const Colour kSun{255, 238, 176};
const Colour kSeaHigh{44, 100, 146};
const Colour kSeaLow{14, 44, 78};
const Colour kFoam{150, 192, 216};
const Colour kSkin{236, 188, 150};
const Colour kHair{72, 46, 30};
const Colour kNavy{26, 36, 86};
const Colour kStripeWhite{238, 238, 242};
const Colour kStripeBlue{34, 46, 112};
const Colour kCapWhite{246, 246, 246};
const Colour kCapBand{20, 24, 42};
const Colour kGold{222, 182, 64};
const Colour kDark{40, 28, 26};
const Colour kPipe{112, 64, 34};

Colour Sky(double x, double y) {
  // y must not be negative, since a fractional power of a negative number is NaN. The exponent
  // keeps the dark blue longer: halfway down, 0.5 becomes about 0.38.
  Colour c = Mix(kSkyTop, kSkyLow, std::pow(y / kHorizon, 1.4));
  const double sun = std::hypot(x - 200, y - 92);
  if (sun <= 19) return kSun;
  // The glow is 0.55 at the sun's rim and falls by a factor of e every 16 pixels, to about 0.2 at
  // 35 pixels from the centre.
  c = Mix(c, kSun, 0.55 * std::exp(-(sun - 19) / 16));
  // Two soft clouds.
  for (const auto& [cx, cy, rx, ry] : {std::array{54.0, 74.0, 40.0, 9.0}, std::array{150.0, 128.0, 34.0, 7.0}}) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    const double d = dx * dx + dy * dy;
    if (d < 1) c = Mix(c, Colour{226, 232, 244}, 0.8 * (1 - d));
  }
  return c;
}

Colour Sea(double x, double y) {
  const double depth = y - kHorizon;
  Colour c = Mix(kSeaHigh, kSeaLow, depth / (kHeight - kHorizon));
  // Crests draw closer together towards the horizon.
  const double phase = std::sqrt(depth) * 3.1 + 0.5 * std::sin(x * 0.045 + depth * 0.08);
  // A crest peaks where phase is 0.5, 2.5, 4.5 and so on. Without the sideways sway that is at
  // depths of about 0.65, 2.1 and 4.4, so the gaps widen towards the viewer.
  const double crest = std::sin(phase * kPi);
  // Foam starts from nothing at 0.82 and reaches 0.18 * 3.5 = 0.63 at the peak, so a crest has no
  // hard edge.
  if (crest > 0.82) c = Mix(c, kFoam, (crest - 0.82) * 3.5);
  // The sun's path on the water.
  if (std::abs(x - 200 + depth * 0.05) < 10 + depth * 0.12 && crest > 0.3) c = Mix(c, kSun, 0.35);
  return c;
}

// A schooner far away on the horizon.
bool DistantShip(double x, double y, Colour& c) {
  // The hull is a four-cornered shape cut along one diagonal into two triangles. It ends at 237,
  // one pixel below the horizon, so it sits in the water.
  if (InTriangle(x, y, 22, 229, 72, 229, 30, 237) || InTriangle(x, y, 72, 229, 30, 237, 66, 237)) {
    c = Colour{52, 40, 42};
    return true;
  }
  if (x >= 45 && x <= 46.6 && y >= 192 && y <= 229) {
    c = Colour{60, 48, 44};
    return true;
  }
  if (InTriangle(x, y, 47.5, 195, 47.5, 226, 68, 226) || InTriangle(x, y, 43.5, 200, 43.5, 226, 27, 226)) {
    c = Colour{240, 236, 224};
    return true;
  }
  return false;
}

// The sailor, front to back: pipe, face, cap, ears and neck, torso.
bool Sailor(double x, double y, Colour& c) {
  // Pipe: stem from the corner of the mouth, bowl to the right.
  if (x >= 164 && x <= 177 && y >= 244 && y <= 263 && InEllipse(x, y, 170.5, 252, 7, 12)) {
    c = y < 247 ? kDark : kPipe;
    return true;
  }
  if (SegmentDistance(x, y, 142, 249, 166, 259) < 2.0) {
    c = kDark;
    return true;
  }
  // Cap: white crown, dark band with a gold cockade.
  if (InEllipse(x, y, 130, 160, 5, 4)) {
    c = kGold;
    return true;
  }
  // The band must come before the crown, whose ellipse reaches down to y = 161 and would otherwise
  // cover the band's upper half.
  if (x >= 85 && x <= 175 && y >= 150 && y <= 170) {
    c = kCapBand;
    return true;
  }
  if (InEllipse(x, y, 130, 144, 63, 17)) {
    c = Mix(kCapWhite, Colour{196, 200, 210}, (y - 130) / 30);
    return true;
  }
  // Face.
  if (InEllipse(x, y, 130, 208, 44, 54)) {
    // Light falls from the left: the factor runs from 1.12 at x = 86 to 0.88 at x = 174. On the
    // left red can pass 255 (236 * 1.12 is about 264), which main clamps.
    Colour skin = Scale(kSkin, 1.0 - 0.12 * (x - 130) / 44);
    if (y < 186 && std::abs(x - 130) > 33) {
      c = kHair;
      return true;
    }
    for (const double ex : {113.0, 147.0}) {
      if (InEllipse(x, y, ex, 207, 3, 3)) {
        c = kDark;
        return true;
      }
      if (InEllipse(x, y, ex, 207, 7.5, 4.2)) {
        c = Colour{244, 244, 240};
        return true;
      }
      const double brow = 196 + 0.035 * (x - ex) * (x - ex);
      if (std::abs(x - ex) < 10 && std::abs(y - brow) < 1.8) {
        c = kHair;
        return true;
      }
      // The cheek only tints the skin and does not return, so the features tested later are still
      // drawn over it.
      if (InEllipse(x, y, ex, 228, 10, 6)) skin = Mix(skin, Colour{232, 140, 130}, 0.35);
    }
    // Moustache and the mouth under it.
    if (InEllipse(x, y, 121, 240, 11, 4.5) || InEllipse(x, y, 139, 240, 11, 4.5)) {
      c = kHair;
      return true;
    }
    // The curve is lowest in the middle, at 249, and rises to about 247.4 at its ends, which makes
    // a smile.
    if (std::abs(x - 130) < 9 && std::abs(y - (249 - 0.02 * (x - 130) * (x - 130))) < 1.3) {
      c = Colour{150, 60, 56};
      return true;
    }
    if (InEllipse(x, y, 133, 224, 5, 11)) skin = Mix(skin, Colour{214, 150, 118}, 0.45);
    c = skin;
    return true;
  }
  if (InEllipse(x, y, 86, 210, 7, 12) || InEllipse(x, y, 174, 210, 7, 12)) {
    c = Scale(kSkin, 0.88);
    return true;
  }
  // Torso: a navy jacket whose collar opens on a striped vest.
  const bool torso = InEllipse(x, y, 130, 418, 130, 132);
  // The triangle starts above the shoulders, so the torso test is needed to clip the vest to the
  // body.
  if (torso && InTriangle(x, y, 98, 284, 162, 284, 130, 380)) {
    c = std::fmod(y, 10.0) < 5 ? kStripeWhite : kStripeBlue;
    return true;
  }
  if (torso) {
    const double trim = std::min(SegmentDistance(x, y, 91, 284, 130, 392), SegmentDistance(x, y, 169, 284, 130, 392));
    c = trim < 1.8 ? kStripeWhite : Scale(kNavy, 1.0 - 0.25 * std::abs(x - 130) / 130);
    return true;
  }
  // Tested last, the neck shows only between the chin and the collar, although its box runs down
  // behind both.
  if (x >= 111 && x <= 149 && y >= 244 && y <= 320) {
    c = Scale(kSkin, 0.8);
    return true;
  }
  return false;
}

Colour Sample(double x, double y) {
  Colour c{};
  if (Sailor(x, y, c)) return c;
  if (DistantShip(x, y, c)) return c;
  // The split at the horizon also keeps depth from going negative in Sea, which takes its square
  // root.
  return y < kHorizon ? Sky(x, y) : Sea(x, y);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
    return 2;
  }
  std::vector<unsigned char> rgb(static_cast<std::size_t>(kWidth * kHeight * 3));
  for (int py = 0; py < kHeight; ++py) {
    for (int px = 0; px < kWidth; ++px) {
      Colour sum{0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4 x 4 grid, at offsets 0.125, 0.375, 0.625 and 0.875
          // within the pixel.
          const Colour c = Sample(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      }
      const double n = kSamples * kSamples;
      unsigned char* out = &rgb[static_cast<std::size_t>((py * kWidth + px) * 3)];
      out[0] = static_cast<unsigned char>(std::lround(std::clamp(sum.r / n, 0.0, 255.0)));
      out[1] = static_cast<unsigned char>(std::lround(std::clamp(sum.g / n, 0.0, 255.0)));
      out[2] = static_cast<unsigned char>(std::lround(std::clamp(sum.b / n, 0.0, 255.0)));
    }
  }

  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The error handler must be set before the compressor is created, which may already report
  // through it. The standard one prints a message and ends the process, so the calls below have no
  // results to check.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Defaults: baseline sequential, YCbCr, a JFIF header.
  jpeg_set_defaults(&cinfo);
  // Quality has to follow the defaults, which would reset it. TRUE limits the quantisation tables
  // to the 8-bit values that baseline allows.
  jpeg_set_quality(&cinfo, kQuality, TRUE);
  cinfo.density_unit = 1;  // dots per inch
  cinfo.X_density = 96;
  cinfo.Y_density = 96;
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline itself, which ends the loop. Rows lie 260 * 3 =
  // 780 bytes apart.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[static_cast<std::size_t>(cinfo.next_scanline) * kWidth * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Buffered bytes may reach the disk only here, so a failed close, as on a full disk, must also
  // give status 1.
  return std::fclose(file) == 0 ? 0 : 1;
}
