#pragma once

class QMainWindow;

namespace tarvol {

// The menu bar from the keyboard: F10, like Alt pressed and released alone
// (the menu bar's own, which the styles of Linux and Windows turn on),
// highlights its first item as on Windows; Down opens a menu, Right and Left
// go along the bar, Return runs an item. No item gets an accelerator. While
// the bar has the keyboard, its current item is drawn highlighted as when
// its menu is open; the mouse's hover draws as before.
void OpenMenuBarOnF10(QMainWindow& window);

// The field that had the keyboard focus last is remembered, so that a
// command of the menu bar that shows a window (Reference) hands the focus
// back to it when that window closes, not to the menu bar.
void RememberFieldFocus(QMainWindow& window);
void ReturnFieldFocus(QMainWindow& window);

}  // namespace tarvol
