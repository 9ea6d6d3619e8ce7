#pragma once

// The first placement: each window is put once, frame included, where the
// game puts it (the main window centred, the About window at its place and
// wholly on the screen), before it is first mapped, and it does not jump
// once the real frame is known. Its first look belongs here too: the inside
// the window manager shows before the first frame is drawn.
//
// | system            | on its own                             | the program                             | held by |
// |-------------------|----------------------------------------|-----------------------------------------|---------|
// | openbox, IceWM,   | tell the frame before mapping when     | asks, and places the inside by it       | a, b, c |
// | xfwm4, metacity   | asked (_NET_REQUEST_FRAME_EXTENTS)     |                                         |         |
// | fluxbox 1.3       | announces the request, never answers   | does not ask (kSilentManagers): centred | b, d    |
// |                   |                                        | by its own size                         |         |
// | kwin_x11          | does not announce the request          | centred by its own size                 | b       |
// | no window manager | no frame                               | centred; nothing waited for             | d, e    |
// | xfwm4, IceWM,     | show the frame with a black inside     | the X server fills the window with its  | b       |
// | openbox           | until the first frame                  | colour from mapping on                  |         |
// | Wayland (all)     | the compositor places every window     | nothing (move() has no effect)          | -       |
// | Windows, Wine     | Qt's frame margins leave out borders   | placed by GetWindowRect, on the work    | f       |
// |                   | that are real under Wine               | area (PlaceByWindowsFrame)              |         |
// | any               | -                                      | CentreOnScreen, FitOnScreen             | g       |
//
// The tests (ctest names; the window managers' matrix runs as WindowManagers.<manager>):
// a. Screens/UnderOpenbox.TheMainWindowIsCentredFrameIncluded/*,
//    Screens/UnderOpenbox.TheAboutWindowIsADialogOfTheMainWindowAtItsPlace/*,
//    Screens/FirstShowing.TheMainWindowAppearsCentredFrameIncludedAndStaysThere/*
// b. Light/Managers.TheMainWindowIsFirstMappedWhereItStays/<manager>,
//    Light/Managers.TheMainWindowIsNotBlackBeforeItsFirstFrame/<manager>
//    (openbox, fluxbox, icewm, xfwm4, kwin_x11, metacity)
// c. Program.ReferenceShowsTheAboutWindowInItsPlace
// d. SilentWindowManager.DoesNotKeepTheWindowFromShowingCentred
// e. Program.ShowsItsWindowCentredWithBothFieldsEmpty
// f. SmallScreens/WineAboutOnScreen.AboutStaysInsideTheWorkArea/* (run by Windows.Program)
// g. MainWindow.IsAFixedWindowWithTheClientAreaUnderTheMenuBarCentredOnTheScreen,
//    AboutWindowTest.FitOnScreenMovesAWindowOnlyAsFarAsItMust, AboutWindowTest.FirstShownAtItsPlaceOrWhollyOnTheScreen

#include <QPoint>
#include <QRect>
#include <QSize>

#include "app/platform/first_placement/place_frame.h"

class QWidget;

namespace tarvol {

// Places a top-level window by its outer rectangle when it is first shown,
// once. Where the frame is known before the window is shown (Windows; an
// X11 window manager that answers when asked) it is placed by it, exactly.
// Otherwise the parent's frame stands in for it (none without a parent),
// and the window stays where that puts it: it is not moved again once the
// window manager's real frame is known. Later showings keep wherever the
// window was.
void PlaceWhenShown(QWidget& window, PlaceFrame place);

// Centred on the screen.
QPoint CentreOnScreen(const QSize& outer, const QRect& screen, const QRect& available);

// Where a window whose outer rectangle is `frame` must go to lie wholly on
// `screen`, moving it as little as possible. A window larger than the screen
// keeps its top-left corner on it, so that its title bar stays reachable.
QPoint FitOnScreen(const QRect& frame, const QRect& screen);

}  // namespace tarvol
