#pragma once

// The title bar: each window shows one, with the buttons its flags ask for
// (minimise and close on the main window, close on the About window) and
// never maximise.
//
// | system              | on its own                                 | the program                        | held by |
// |---------------------|--------------------------------------------|------------------------------------|---------|
// | X11 window managers,| draw the bar by the window's flags and     | nothing                            | -       |
// | Windows, Wine       | hints                                      |                                    |         |
// | sway (wlroots)      | draws the bar (zxdg_decoration_manager_v1),| keeps the window's flags           | a       |
// |                     | without buttons                            |                                    |         |
// | KWin on Wayland     | draws the bar with minimise and close; a   | keeps the window's flags           | a       |
// |                     | minimise on the About window too           |                                    |         |
// | weston 10, mutter 43| leave the bar to the client, and the one Qt| draws its own (AddOwnTitleBar); a  | a, b, c |
// |                     | draws offers maximise on every window      | right click asks for the window    |         |
// |                     |                                            | menu (xdg_toplevel's               |         |
// |                     |                                            | show_window_menu): mutter shows    |         |
// |                     |                                            | one, weston none                   |         |
//
// The tests (ctest names):
// a. Compositors/Wayland.ShowsAFixedSizeWindowWithBothFieldsEmptyAndOneTitleBarWithoutMaximise/<compositor>,
//    Compositors/Wayland.ReferenceOpensTheAboutWindowWithOnlyAClose/<compositor> (weston, mutter, sway, kwin_wayland)
// b. Compositors/Wayland.ARightClickOnOurTitleBarAsksForTheCompositorsWindowMenu/<compositor>,
//    Compositors/Wayland.OurTitleBarsMinimiseButtonTakesTheWindowOffTheScreen/<compositor> (weston, mutter)
// c. OwnTitleBar.* (the bar itself, offscreen)

class QWidget;

namespace tarvol {

// Whether the Wayland compositor draws its clients' title bars (it offers
// server-side decorations, as sway and KWin do). Asked once, on Wayland only:
// false on every other platform, at no cost.
[[nodiscard]] bool CompositorDrawsTitleBars();

// On Wayland a compositor that draws no title bars (weston, GNOME's mutter)
// leaves the bar to the client, and the one Qt draws then offers maximise on
// every window, even one of fixed size. There, a window of ours gets a title
// bar of its own instead (AddOwnTitleBar), whose right click asks for the
// compositor's window menu. Where the compositor draws the bar, and on every
// other platform, this does nothing: the window keeps its flags, and the
// desktop's own bar honours them.
//
// Call it once the window has its flags, fixed size and controls.
void UseOwnTitleBarOnWayland(QWidget& window);

}  // namespace tarvol
