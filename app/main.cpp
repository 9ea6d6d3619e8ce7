// PTarvol: the program's entry point.
#include <memory>

#include "app/application.h"
#include "app/platform/ending.h"
#include "app/program.h"

int main(int argc, char** argv) {
  // The program takes no arguments, and Qt's own (-style, -reverse,
  // -qwindowtitle, -stylesheet, -qwindowgeometry ...) are not honoured
  // either: the application object is given the program's name alone. The
  // toolkit's environment variables (QT_*, WAYLAND_DISPLAY) still act, as
  // the desktop expects. A program started with no arguments at all has an
  // empty name (or none), and Qt would then give its window no class
  // (WM_CLASS) for the desktop to know it by.
  static char fallbackName[] = "tarvol";
  int qtArgc = 1;
  char* qtArgv[] = {argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : fallbackName, nullptr};
  tarvol::EndDistinctlyWhenTheDisplayIsLost();
  return tarvol::RunTarvol([&] { return std::make_unique<tarvol::Application>(qtArgc, qtArgv); });
}
