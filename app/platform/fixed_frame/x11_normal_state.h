#pragma once

class QWidget;

namespace tarvol {

// Under X11, asks the window manager to take the maximised and full-screen
// states off `window` (_NET_WM_STATE), whatever Qt believes them to be: Qt
// asks only for a change from the state it asked for last. Nothing on
// another platform.
void AskForNormalState(const QWidget& window);

}  // namespace tarvol
