#pragma once

#include <QTimer>
#include <functional>

#include "game/game_window.h"

namespace tarvol {

// A game timer on a QTimer. Enabling it while it runs keeps its period going,
// as the game relies on; a precise timer keeps the animation's pace even.
class QtTimer final : public Timer {
 public:
  QtTimer(QObject* parent, const char* name, int intervalMs, std::function<void()> onTick);

  void SetEnabled(bool enabled) override;
  [[nodiscard]] bool Enabled() const override { return timer_.isActive(); }

  [[nodiscard]] const QTimer& Qt() const { return timer_; }

 private:
  QTimer timer_;
};

}  // namespace tarvol
