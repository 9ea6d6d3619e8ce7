#pragma once

#include <QImage>

#include "render/picture.h"

namespace tarvol {

// A copy of a decoded picture as a QImage: our pixels are 0xAARRGGBB words,
// the layout of Format_RGB32 and Format_ARGB32.
QImage ToQImage(const render::Picture& picture, QImage::Format format);

}  // namespace tarvol
