#pragma once

#include <functional>
#include <memory>

#include "app/application.h"
#include "app/windows/about_window.h"
#include "app/windows/main_window.h"

namespace tarvol {

// The two windows of the program, in the order start-up creates them.
struct Windows {
  std::unique_ptr<TTTarvol> tarvol;
  std::unique_ptr<TForm1> form1;
};

// The main window, then the About window, hidden, as its dialog.
Windows MakeWindows();

// The entry point's work: makes the application object with
// `makeApplication`, creates the windows with `make`, shows the main window
// and runs the event loop, returning its status. An exception that escapes
// any of it is shown in the standard exception box, and the status is then
// 0. `makeApplication` may return none where an application object exists
// already (the tests').
int RunTarvol(const std::function<std::unique_ptr<Application>()>& makeApplication,
              const std::function<Windows()>& make = MakeWindows);

}  // namespace tarvol
