#pragma once

// The fixed frame: both windows keep their one size and place. Neither
// offers maximise or full screen (no button, a fixed size, Motif and EWMH
// hints that say so), but some window managers grant them anyway, and the
// window gives such a state back at once.
//
// | system          | on its own                                  | the program                          | held by |
// |-----------------|---------------------------------------------|--------------------------------------|---------|
// | Windows, Wine   | a sizing border on every window that asks   | asks for the thin dialog frame       | c, d    |
// |                 | for none; SC_MAXIMIZE maximises             | (kFixedFrame); gives the state back  |         |
// | fluxbox         | Alt+F10 maximises, Alt+F11 full screen; Qt's| gives the state back; a border's     | a       |
// |                 | place a border's width off its own          | width off counts as in its place     |         |
// | IceWM           | Alt+F11 full screen                         | gives the state back                 | a       |
// | metacity        | Alt+F10, Super+Up; Super+Left/Right tile    | gives the state back, size and place | a       |
// | any X11 manager | grants _NET_WM_STATE asked by a pager       | asks for the normal state by its own | a, e    |
// |                 |                                             | _NET_WM_STATE (Qt asks only changes) |         |
// | weston 10       | Super+Shift+M maximises whatever the sizes, | draws nothing while maximised, asks  | b       |
// |                 | then drops a client that commits another    | for normal, 0.1 s later for full     |         |
// |                 | size                                        | screen, then normal (its branch)     |         |
// | mutter, sway,   | refuse to maximise a window of fixed size   | nothing                              | b       |
// | KWin on Wayland |                                             |                                      |         |
//
// The tests (ctest names; the window managers' matrix runs as WindowManagers.<manager>):
// a. Light/Managers.MaximiseAndFullScreenLeaveBothWindowsAtTheirSizeAndPlace/<manager>
//    (openbox, fluxbox, icewm, xfwm4, kwin_x11, metacity)
// b. Compositors/Wayland.TheCompositorsMaximiseBindingsThenAClickAndAKeyLeaveTheGameAliveAndUnchanged/<compositor>
//    (weston, mutter, sway, kwin_wayland)
// c. WineProgram.BothWindowsHaveAFixedFrameWithoutMaximise,
//    WineUnderOpenbox.OffersNeitherResizingNorMaximisingForEitherWindow (run by Windows.Program)
// d. SmallScreens/WineMaximise.IsGivenBackAtOnceAtTheSameSizeAndPlace/* (run by Windows.Program)
// e. MainWindow.GivesBackAMaximisedOrFullScreenStateAtItsSizeAndPlace,
//    AboutWindowTest.IsAFixedReferenceWindowWithOnlySystemMenuAndCloseBox

#include <Qt>

class QWidget;

namespace tarvol {

// The window flag that makes a fixed size a fixed frame where the platform
// needs telling. Windows gives every top-level window a sizing border
// (WS_THICKFRAME) unless it asks for the thin dialog frame: the border would
// show a resize cursor that resizes nothing, and under Wine the window
// manager would offer resizing and maximising. X11 and Wayland take the
// fixed size itself as the answer.
inline constexpr Qt::WindowFlags kFixedFrame =
#ifdef Q_OS_WIN
    Qt::MSWindowsFixedSizeDialogHint;
#else
    {};
#endif

// The states a window of fixed size never takes.
inline constexpr Qt::WindowStates kStretchedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// Keeps a window of fixed size at its size and in its place. A maximised or
// full-screen state that a window manager or compositor grants anyway (a key
// of its own, a pager's _NET_WM_STATE request, WM_SYSCOMMAND under Windows,
// a Wayland compositor's binding) is given back at once, and a size forced
// on the window without one is undone.
//
// On Wayland a compositor that has configured the window maximised takes a
// commit of any other size as a protocol error and drops the connection
// (weston does): from such a configure until the compositor has configured
// the window normal again, which it is asked to at once, the window draws
// nothing, so that nothing is committed.
//
// Call it once, before the window is first shown.
void HoldFixedFrame(QWidget& window);

}  // namespace tarvol
