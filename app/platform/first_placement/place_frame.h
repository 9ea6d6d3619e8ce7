#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

namespace tarvol {

// Where a window's outer rectangle (frame included) of `outer` size goes on
// a screen whose geometry and available geometry are given.
using PlaceFrame = std::function<QPoint(const QSize& outer, const QRect& screen, const QRect& available)>;

}  // namespace tarvol
