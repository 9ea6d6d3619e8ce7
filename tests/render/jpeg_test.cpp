// The About picture decodes as the picture we drew; damaged JPEGs give no
// picture, and libjpeg neither prints nor ends the process over them.
#include "render/jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/about_picture.h"

namespace tarvol::render {
namespace {

using Bytes = std::vector<unsigned char>;

// Returns a copy of its own, which the damage cases can cut and edit without touching the embedded
// picture.
Bytes AboutBytes() {
  const auto bytes = AboutPictureJpeg();
  return {bytes.begin(), bytes.end()};
}

// Offset of the first marker 0xFF `code`, searched from the start.
std::size_t MarkerOffset(const Bytes& bytes, unsigned char code) {
  // Compares raw byte pairs and does not walk the segments, so the first match wins wherever it
  // lies. Writing the bound as i + 1 < size also keeps empty input from wrapping around.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == code) return i;
  }
  // Marks the test as failed but does not stop it; the caller goes on with offset 0.
  ADD_FAILURE() << "no marker 0xFF 0x" << std::hex << int{code};
  return 0;
}

constexpr unsigned char kSof0 = 0xC0, kDht = 0xC4, kSos = 0xDA;

// Mean colour of a block, channel by channel.
struct Mean {
  int r, g, b;
};

// The block must be non-empty and lie inside the picture: an empty one would divide by zero.
// Division drops the fraction, so a mean can be up to one step low, well within the tolerance used
// below.
Mean MeanOf(const Picture& picture, int left, int top, int width, int height) {
  long r = 0, g = 0, b = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const Pixel p = picture.At(x, y);
      r += (p >> 16) & 0xFF;
      g += (p >> 8) & 0xFF;
      b += p & 0xFF;
    }
  }
  const long n = long{width} * height;
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

TEST(JpegTest, AboutPictureIsA260By400ThreeComponentBaselineJfif) {
  const Bytes bytes = AboutBytes();
  ASSERT_GT(bytes.size(), 20u);
  // The identifier follows the start marker, the APP0 marker and its length, two bytes each. The
  // explicit length 5 keeps the closing NUL in the expected string.
  EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 11), std::string("JFIF\0", 5));
  const std::size_t sof = MarkerOffset(bytes, kSof0);  // baseline: SOF0, not SOF2
  // After the marker come two length bytes and one precision byte, then height and width, high
  // byte first, then the component count. A height of 400 is stored as 0x01 0x90, and 1 * 256 +
  // 144 = 400.
  EXPECT_EQ(bytes[sof + 5] << 8 | bytes[sof + 6], 400);
  EXPECT_EQ(bytes[sof + 7] << 8 | bytes[sof + 8], 260);
  EXPECT_EQ(bytes[sof + 9], 3);

  const auto picture = DecodeJpeg(AboutPictureJpeg());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 260);
  EXPECT_EQ(picture->height, 400);
  EXPECT_EQ(picture->pixels.size(), 260u * 400u);
  // The top byte is alpha: a JPEG has no transparency, so each pixel must come out opaque.
  EXPECT_TRUE(std::all_of(picture->pixels.begin(), picture->pixels.end(), [](Pixel p) { return (p >> 24) == 0xFF; }));
}

TEST(JpegTest, AboutPictureShowsItsSceneInTheRightColours) {
  const auto picture = DecodeJpeg(AboutPictureJpeg());
  ASSERT_TRUE(picture);
  // Colours as the picture's generator draws them; JPEG loses a little.
  struct Region {
    const char* what;
    int left, top, width, height;
    Mean expected;
  };
  // Averaging a block inside an evenly coloured area evens out compression noise; a swap of red
  // and blue would still show, as in the sky with 29 against 113.
  const Region regions[] = {
      {"night-blue sky, top left", 0, 0, 24, 24, {29, 53, 113}},
      {"dark band of the cap", 92, 152, 24, 14, {20, 24, 42}},
      {"sun", 194, 86, 12, 12, {255, 238, 176}},
      {"navy jacket", 40, 370, 16, 16, {21, 30, 70}},
  };
  constexpr int kTolerance = 10;
  for (const Region& region : regions) {
    const Mean mean = MeanOf(*picture, region.left, region.top, region.width, region.height);
    EXPECT_NEAR(mean.r, region.expected.r, kTolerance) << region.what;
    EXPECT_NEAR(mean.g, region.expected.g, kTolerance) << region.what;
    EXPECT_NEAR(mean.b, region.expected.b, kTolerance) << region.what;
  }
}

TEST(JpegTest, DamagedPicturesGiveNoPictureAndPrintNothing) {
  const Bytes good = AboutBytes();
  const std::size_t sof = MarkerOffset(good, kSof0);
  const std::size_t dht = MarkerOffset(good, kDht);
  const std::size_t sos = MarkerOffset(good, kSos);
  // Halfway between the scan marker and the end of the file, so the damage falls after intact
  // headers.
  const std::size_t scanMiddle = sos + (good.size() - sos) / 2;

  // Each edit works on a fresh copy, so damage does not add up from case to case.
  const auto edited = [&good](auto edit) {
    Bytes bytes = good;
    edit(bytes);
    return bytes;
  };
  // The size must not exceed that of the good picture, or the range would run past its end.
  const auto truncated = [&good](std::size_t size) { return Bytes(good.begin(), good.begin() + size); };

  struct Case {
    const char* what;
    Bytes bytes;
  };
  // The offsets count from the marker. Cutting at sof + 6 keeps only the first of the two height
  // bytes; four 0xFF bytes from sof + 5 claim 65535 by 65535 pixels; the 16 bytes from dht + 5 are
  // the Huffman code counts per length.
  const Case cases[] = {
      {"empty", {}},
      {"not a JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"start marker only", truncated(2)},
      {"cut inside the headers", truncated(sof + 6)},
      {"cut before the scan", truncated(sos)},
      {"cut in the middle of the scan", truncated(scanMiddle)},
      {"end marker missing", truncated(good.size() - 2)},
      {"first marker destroyed", edited([](Bytes& b) { b[1] = 0x00; })},
      {"zero height", edited([sof](Bytes& b) { b[sof + 5] = 0, b[sof + 6] = 0; })},
      {"absurd size", edited([sof](Bytes& b) { std::fill_n(b.begin() + static_cast<long>(sof) + 5, 4, 0xFF); })},
      {"twelve components", edited([sof](Bytes& b) { b[sof + 9] = 12; })},
      {"Huffman table garbage",
       edited([dht](Bytes& b) { std::fill_n(b.begin() + static_cast<long>(dht) + 5, 16, 0xFF); })},
      {"stray marker in the scan", edited([scanMiddle](Bytes& b) { b[scanMiddle] = 0xFF, b[scanMiddle + 1] = 0xC4; })},
  };

  // Capture has to start before the first decode, because libjpeg's default handlers write their
  // messages to stderr.
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodeJpeg(c.bytes)) << c.what;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace tarvol::render
