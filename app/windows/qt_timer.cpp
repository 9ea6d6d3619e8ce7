#include "app/windows/qt_timer.h"

#include <utility>

namespace tarvol {

QtTimer::QtTimer(QObject* parent, const char* name, int intervalMs, std::function<void()> onTick) : timer_(parent) {
  timer_.setObjectName(name);
  timer_.setInterval(intervalMs);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
}

void QtTimer::SetEnabled(bool enabled) {
  if (!enabled) {
    timer_.stop();
  } else if (!timer_.isActive()) {
    // start() on an active QTimer would begin its period anew.
    timer_.start();
  }
}

}  // namespace tarvol
