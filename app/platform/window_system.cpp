/*
 * Answers from Qt's platform name, read at the first call and then kept.
 */
#include "app/platform/window_system.h"

#include <QGuiApplication>
#include <QString>

namespace tarvol {

bool OnWayland() {
  // A prefix test, so "wayland-egl" counts too.
  static const bool wayland = QGuiApplication::platformName().startsWith("wayland");
  return wayland;
}

}  // namespace tarvol
