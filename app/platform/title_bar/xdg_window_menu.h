#pragma once

class QPoint;
class QWidget;

namespace tarvol {

// Asks the Wayland compositor for its window menu (xdg_toplevel's
// show_window_menu) at `position` in the window, as a right click on a
// desktop's own title bar does, for the press that is being handled. Only a
// compositor that offers one shows it; Qt 6.4 has no call for this, so it is
// made on Qt's own objects, through its platform interface. Nothing where
// there is none to ask (another platform, or a build without Qt's platform
// headers).
void ShowWindowMenu(QWidget& window, QPoint position);

}  // namespace tarvol
