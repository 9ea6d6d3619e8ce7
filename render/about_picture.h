#pragma once

#include <span>

namespace tarvol::render {

// The About window's portrait as compiled into the program: the bytes of
// assets/about.jpg, a 260 x 400 baseline JFIF JPEG.
std::span<const unsigned char> AboutPictureJpeg();

}  // namespace tarvol::render
