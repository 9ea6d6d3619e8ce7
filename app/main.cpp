// PTarvol: the program's entry point.
#include <exception>
#include <memory>

#include "app/about_window.h"
#include "app/app_icon.h"
#include "app/application.h"
#include "app/main_window.h"

int main(int argc, char** argv) {
  tarvol::Application app(argc, argv);
  try {
    // No application display name: Qt would append it to every other
    // window's caption ("Reference — Tarvol v.1.0"). The taskbar shows the
    // main window's title, "Tarvol v.1.0", all the same.
    tarvol::Application::setWindowIcon(tarvol::TarvolIcon());
    auto tarvolWindow = std::make_unique<tarvol::TTTarvol>();
    auto form1 = std::make_unique<tarvol::TForm1>();
    tarvolWindow->SetForm1(form1.get());
    tarvolWindow->show();
    return tarvol::Application::exec();
  } catch (const std::exception& e) {
    tarvol::Application::ShowException(e.what());
    return 0;
  }
}
