#pragma once

#include <QIcon>

namespace tarvol {

// The program's icon, a small steamer under sail, 32 x 32 in 16 colours on a
// transparent ground (assets/tarvol.xpm). Larger sizes are the same pixels
// doubled, so that it stays crisp on scaled screens.
QIcon TarvolIcon();

}  // namespace tarvol
