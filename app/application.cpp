#include "app/application.h"

#include <QMessageBox>
#include <exception>
#include <optional>

#include "app/widgets/fonts.h"

namespace tarvol {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Tarvol");
  setApplicationVersion("1.0.0.0");
  // A Wayland desktop finds the window's entry, name and icon by this id.
  setDesktopFileName("io.github.tarvol.tarvol");
  InstallFontSubstitutes();
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowException(e.what());
    return false;
  }
}

void Application::ShowException(const char* what) {
  // A fault while the application object itself was being made leaves none
  // to show the box with: one is made for the box alone.
  std::optional<QApplication> own;
  if (QApplication::instance() == nullptr) {
    static char name[] = "tarvol";
    static char* argv[] = {name, nullptr};
    static int argc = 1;
    own.emplace(argc, argv);
  }
  QMessageBox::critical(nullptr, "Tarvol v.1.0", QString::fromUtf8(what));
}

}  // namespace tarvol
