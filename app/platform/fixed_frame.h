#pragma once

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
