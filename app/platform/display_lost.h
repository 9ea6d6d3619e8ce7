#pragma once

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

}  // namespace tarvol
