/*
 * Combines rectangles whose right and bottom edges are exclusive, to gather changed areas and to
 * clip drawing.
 */
#include "render/geometry.h"

#include <algorithm>

namespace tarvol::render {

Rect Rect::United(const Rect& other) const {
  // An empty rectangle adds nothing, wherever it lies; otherwise a default one would stretch the
  // result to the origin.
  if (Empty()) return other;
  if (other.Empty()) return *this;
  const int left = std::min(x, other.x);
  const int top = std::min(y, other.y);
  const int right = std::max(x + width, other.x + other.width);
  const int bottom = std::max(y + height, other.y + other.height);
  return {left, top, right - left, bottom - top};
}

Rect Rect::Intersected(const Rect& other) const {
  // Wide arithmetic: a tile may be asked for at any int position.
  const long long left = std::max<long long>(x, other.x);
  const long long top = std::max<long long>(y, other.y);
  const long long right = std::min<long long>(0LL + x + width, 0LL + other.x + other.width);
  const long long bottom = std::min<long long>(0LL + y + height, 0LL + other.y + other.height);
  // Rectangles that merely touch share no pixel, and every empty result becomes the same all-zero
  // rectangle.
  if (right <= left || bottom <= top) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

}  // namespace tarvol::render
