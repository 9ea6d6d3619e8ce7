#include "app/program.h"

#include <exception>

#include "app/application.h"
#include "app/platform/ending.h"
#include "app/platform/first_placement/x11_before_mapping.h"
#include "app/widgets/app_icon.h"
#include "app/windows/about_window.h"
#include "app/windows/main_window.h"

namespace tarvol {

Windows MakeWindows() {
  Windows windows;
  windows.tarvol = std::make_unique<TTTarvol>();
  windows.form1 = std::make_unique<TForm1>(windows.tarvol.get());
  windows.tarvol->SetForm1(windows.form1.get());
  return windows;
}

int RunTarvol(const std::function<std::unique_ptr<Application>()>& makeApplication,
              const std::function<Windows()>& make) {
  // Made inside the guard, but alive until its end: the box that shows a
  // fault needs it.
  std::unique_ptr<Application> app;
  try {
    app = makeApplication();
    StartLookingAtTheWindowManager();
    // No application display name: Qt would append it to every other
    // window's caption ("Reference — Tarvol v.1.0"). The taskbar shows the
    // main window's title, "Tarvol v.1.0", all the same.
    Application::setWindowIcon(TarvolIcon());
    int status = 0;
    {
      const Windows windows = make();
      windows.tarvol->show();
      status = Application::exec();
    }
    EndNowOnWayland(status);
    return status;
  } catch (const std::exception& e) {
    Application::ShowException(e.what());
    return 0;
  }
}

}  // namespace tarvol
