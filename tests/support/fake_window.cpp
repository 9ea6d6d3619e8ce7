/*
 * Stands in for the game's window and timers in tests: setters keep the latest text and also
 * append it, stamped with the manual clock, to one ordered list.
 */
#include "tests/support/fake_window.h"

#include <stdexcept>

namespace tarvol::testing {

void FakeTimer::SetEnabled(bool enabled) {
  // As a real timer: enabling a running one keeps its period.
  if (enabled && !enabled_) nextDue_ = clock_.Now() + period_;
  // Set only after the old value was tested above. Switching off and on again starts a full period
  // from now.
  enabled_ = enabled;
}

// The timers take the parameter because clock_ is declared last and is not yet bound here.
FakeWindow::FakeWindow(ManualClock& clock)
    : tiles(render::LoadTileSet()), t1(clock, 300), t2(clock, 200), clock_(clock) {}

void FakeWindow::Log(std::string_view control, std::string_view text) {
  writes.push_back({std::string(control), std::string(text), clock_.Now()});
}

void FakeWindow::SetInfo(std::string_view text) {
  info = text;
  Log("Info", text);
}

void FakeWindow::SetSchet(std::string_view text) {
  schet = text;
  Log("Schet", text);
}

void FakeWindow::SetSs(std::string_view text) {
  ss = text;
  Log("ss", text);
}

void FakeWindow::SetStatusText(int panel, std::string_view text) {
  // Checked before the write, since status has just two elements.
  if (panel < 0 || panel > 1) throw std::out_of_range("the game writes status panels 0 and 1 only");
  status[panel] = text;
  Log(panel == 0 ? "SB0" : "SB1", text);
}

}  // namespace tarvol::testing
