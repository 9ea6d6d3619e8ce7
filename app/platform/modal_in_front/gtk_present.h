#pragma once

class QWidget;

namespace tarvol {

// On Wayland, asks GNOME's compositor to bring `window` forward with the
// focus as GTK asks for a window it presents (gtk_shell1's present, which
// mutter offers to every client); false where that is not offered. Mutter
// 43 takes Qt's activation (xdg_activation_v1) only with a token of a press
// or of the keyboard's focus, and Qt makes it of the last input event: the
// release of a click, where press and release reach the program together
// (a quick click, a loaded machine).
bool PresentOnGnome(QWidget& window);

}  // namespace tarvol
