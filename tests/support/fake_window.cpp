#include "tests/support/fake_window.h"

#include <stdexcept>

namespace tarvol::testing {

void FakeTimer::SetEnabled(bool enabled) {
  // As a real timer: enabling a running one keeps its period.
  if (enabled && !enabled_) nextDue_ = clock_.Now() + period_;
  enabled_ = enabled;
}

FakeWindow::FakeWindow(ManualClock& clock)
    : tiles(render::LoadTileSet()), t1(clock, 300), t2(clock, 200) {}

void FakeWindow::SetStatusText(int panel, std::string_view text) {
  if (panel < 0 || panel > 1) throw std::out_of_range("the game writes status panels 0 and 1 only");
  status[panel] = text;
}

}  // namespace tarvol::testing
