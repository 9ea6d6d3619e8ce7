#pragma once

#include <QWidget>

namespace tarvol {

// Shows a window modally and returns once it is hidden again. The event loop
// runs meanwhile, so the main window's timers go on ticking behind it.
void ShowModal(QWidget& window);

}  // namespace tarvol
