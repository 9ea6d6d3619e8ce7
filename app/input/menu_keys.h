#pragma once

class QMainWindow;

namespace tarvol {

// The menu bar from the keyboard: F10, like Alt pressed and released alone
// (the menu bar's own, which the styles of Linux and Windows turn on),
// highlights its first item as on Windows; Down opens a menu, Right and Left
// go along the bar, Return runs an item. No item gets an accelerator.
void OpenMenuBarOnF10(QMainWindow& window);

}  // namespace tarvol
