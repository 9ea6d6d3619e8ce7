#pragma once

// The ending: how the program ends on each window system, so that a script
// or a desktop that starts it can tell why.
//
// | system                | on its own                                | the program                      | held by |
// |-----------------------|-------------------------------------------|----------------------------------|---------|
// | X11: the server ends  | Qt warns ("The X11 connection broke") and | ends with 69 after a line of its | a       |
// |                       | ends the program with 1, Game > Exit's    | own (EndDistinctly...)           |         |
// | Wayland: the          | Qt warns ("The Wayland connection broke", | ends with 69 after a line of its | b       |
// | compositor is lost    | "... experienced a fatal error"), ends 1  | own                              |         |
// | Wayland: the windows  | Qt 6.4 can hang tearing its connection    | ends at once with the loop's     | c       |
// | are gone              | down (2 closes in 120 under weston)       | status (EndNowOnWayland)         |         |
// | Windows, Wine; X11    | -                                         | nothing                          | d       |
//
// The tests (ctest names):
// a. LostDisplay.X11
// b. Compositors/Wayland.ALostCompositorEndsTheProgramWithItsOwnStatus/<compositor>
//    (weston, mutter, sway, kwin_wayland)
// c. Compositors/Wayland.ClosingTheMainWindowEndsWithStatusZero/<compositor>,
//    Compositors/Wayland.GameExitEndsWithStatusOne/<compositor>
// d. Program.GameExitEndsWithStatusOne, Program.ClosingTheWindowEndsWithStatusZero,
//    WineProgram.GameExitEndsWithStatusOne, WineProgram.ClosingTheWindowEndsWithStatusZero

namespace tarvol {

// The exit status when the program loses its display: the X server or the
// Wayland compositor ended, or dropped the connection. Not Game > Exit's 1:
// the player did not ask for it, and a script or a desktop that starts the
// game can tell the two apart. EX_UNAVAILABLE of <sysexits.h>.
inline constexpr int kDisplayLostStatus = 69;

// Qt ends the program itself, with status 1, when its connection to the
// window system breaks, right after a warning that says so. From this call
// on, that warning ends it with kDisplayLostStatus instead, after the
// warning and a line of the program's own on the standard error:
// "tarvol: the connection to the display was lost; the game in progress is
// lost with it".
void EndDistinctlyWhenTheDisplayIsLost();

// On Wayland, ends the process at once with `status`, once the event loop
// has ended and the windows are gone; elsewhere it returns. Qt 6.4 can hang
// while it tears its Wayland connection down at the very end (its threads
// that read the connection are stopped there): the window was gone, the
// process lived on and never reported its status (2 in 120 closes under
// weston on a loaded machine). The compositor cleans up after a client that
// ends, and the game has nothing to save.
void EndNowOnWayland(int status);

}  // namespace tarvol
