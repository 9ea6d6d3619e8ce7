#include "tests/support/harness.h"

#include "game/lifecycle.h"
#include "game/placement.h"
#include "game/shots.h"

namespace tarvol::testing {

Harness::Harness(unsigned seed) : window(clock) { FormCreate(state, window, seed); }

void Harness::New() { NNewClick(state, window); }

void Harness::Move(FieldId, int x, int y) { IPole1MouseMove(state, window, x, y); }

void Harness::Click(FieldId field) {
  if (field == FieldId::People) {
    IPole1MouseDown(state, window);
  } else {
    IPole2MouseDown(state, window);
  }
}

void Harness::ClickCell(FieldId field, int col, int row) {
  Move(field, (col - 1) * 16 + 8, (row - 1) * 16 + 8);
  Click(field);
}

bool Harness::Tick() {
  FakeTimer* due = nullptr;
  for (FakeTimer* timer : {&window.t2, &window.t1}) {
    if (timer->Enabled() && (due == nullptr || timer->NextDue() < due->NextDue())) due = timer;
  }
  if (due == nullptr) return false;
  if (due->NextDue() > clock.Now()) clock.Set(due->NextDue());
  due->Ticked();
  if (due == &window.t2) {
    T2Timer(state, window);
  } else {
    T1Timer(state, window);
  }
  return true;
}

void Harness::Advance(long long ms) {
  const long long until = clock.Now() + ms;
  for (;;) {
    long long next = -1;
    for (const FakeTimer* timer : {&window.t2, &window.t1}) {
      if (timer->Enabled() && (next < 0 || timer->NextDue() < next)) next = timer->NextDue();
    }
    if (next < 0 || next > until) break;
    Tick();
  }
  clock.Set(until);
}

int Harness::RunUntilIdle(int limit) {
  int ticks = 0;
  while (ticks < limit && Tick()) ++ticks;
  return ticks;
}

void Harness::PlaceStandardFleet() {
  for (int row : {1, 3}) {
    for (int col = 1; col <= 9; col += 2) ClickCell(FieldId::People, col, row);
  }
}

std::optional<Phase> Harness::CurrentPhase() const {
  return PhaseOf(state, window.t1.Enabled(), window.t2.Enabled());
}

std::vector<std::string> Harness::Invariants() const {
  return CheckInvariants(state, window.t1.Enabled(), window.t2.Enabled());
}

}  // namespace tarvol::testing
