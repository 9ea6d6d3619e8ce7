#include "app/platform/ending.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "app/platform/window_system.h"

namespace tarvol {
namespace {

QtMessageHandler previous = nullptr;

// What Qt's X11 and Wayland platforms warn right before they end the
// program with status 1.
bool DisplayLost(QtMsgType type, const QString& message) {
  return type == QtWarningMsg &&
         (message.startsWith(QLatin1String("The X11 connection broke")) ||
          message.startsWith(QLatin1String("The Wayland connection broke")) ||
          message.startsWith(QLatin1String("The Wayland connection experienced a fatal error")));
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previous != nullptr) {
    previous(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
  if (!DisplayLost(type, message)) return;
  std::fputs("tarvol: the connection to the display was lost; the game in progress is lost with it\n", stderr);
  std::fflush(stderr);
  // Qt's own ending is about to follow; on Wayland it runs no exit routine
  // either, and nothing here is left to save.
  std::_Exit(kDisplayLostStatus);
}

}  // namespace

void EndDistinctlyWhenTheDisplayIsLost() { previous = qInstallMessageHandler(Handle); }

void EndNowOnWayland(int status) {
  if (!OnWayland()) return;
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace tarvol
