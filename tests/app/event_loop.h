#pragma once

#include <QApplication>
#include <QTimer>

namespace tarvol {

// The application's event loop, as the program runs it, with a guard so that
// a test that fails to end it fails instead of hanging.
inline int RunEventLoop() {
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guard.start(20000);
  return QApplication::exec();
}

}  // namespace tarvol
