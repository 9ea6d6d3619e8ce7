#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace tarvol {

// Where a window's outer rectangle (frame included) of `outer` size goes on
// a screen whose geometry and available geometry are given.
using PlaceFrame = std::function<QPoint(const QSize& outer, const QRect& screen, const QRect& available)>;

// Places a top-level window by its outer rectangle when it is first shown,
// once. Where the frame is known before the window is shown (Windows; an
// X11 window manager that answers when asked) it is placed by it, exactly.
// Otherwise the parent's frame stands in for it (none without a parent),
// and the window stays where that puts it: it is not moved again once the
// window manager's real frame is known. Later showings keep wherever the
// window was.
void PlaceWhenShown(QWidget& window, PlaceFrame place);

// Centred on the screen.
QPoint CentreOnScreen(const QSize& outer, const QRect& screen, const QRect& available);

// Where a window whose outer rectangle is `frame` must go to lie wholly on
// `screen`, moving it as little as possible. A window larger than the screen
// keeps its top-left corner on it, so that its title bar stays reachable.
QPoint FitOnScreen(const QRect& frame, const QRect& screen);

}  // namespace tarvol
