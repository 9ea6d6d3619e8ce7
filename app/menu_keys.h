#pragma once

class QMainWindow;

namespace tarvol {

// The menu bar from the keyboard: F10 opens its first menu, as on Windows and
// GNOME. Alt pressed and released alone is the menu bar's own (the styles of
// Linux and Windows turn its Alt navigation on). No item gets an accelerator.
void OpenMenuBarOnF10(QMainWindow& window);

}  // namespace tarvol
