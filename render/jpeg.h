#pragma once

#include <optional>
#include <span>

#include "render/picture.h"

namespace tarvol::render {

// Pictures larger than this on either side are refused before anything is
// allocated for them: no picture of ours comes near it, and a forged header
// must not make us reserve gigabytes.
inline constexpr int kMaxJpegSide = 4096;

// Decodes a JPEG held in memory into opaque 0xFFRRGGBB pixels. Anything libjpeg
// objects to, warnings included (a truncated or damaged stream only draws a
// warning, then decodes into grey), gives no picture; libjpeg prints nothing
// and never ends the process.
std::optional<Picture> DecodeJpeg(std::span<const unsigned char> bytes);

}  // namespace tarvol::render
