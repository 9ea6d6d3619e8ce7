/*
 * Gives a window its own title bar on Wayland when one cached question finds that the compositor
 * draws none.
 */
#include "app/platform/title_bar/title_bar.h"

#include <QPoint>
#include <QWidget>

#include "app/platform/title_bar/xdg_decoration.h"
#include "app/platform/title_bar/xdg_window_menu.h"
#include "app/platform/window_system.h"
#include "app/widgets/own_title_bar.h"

namespace tarvol {

bool CompositorDrawsTitleBars() {
  static const bool draws = OnWayland() && CompositorOffersDecorations();
  return draws;
}

void UseOwnTitleBarOnWayland(QWidget& window) {
  if (!OnWayland() || CompositorDrawsTitleBars()) return;
  // The handler holds the window by reference, so it must not run after the window is gone.
  AddOwnTitleBar(window, [&window](QPoint position) { ShowWindowMenu(window, position); });
}

}  // namespace tarvol
