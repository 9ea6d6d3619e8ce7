#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/phase.h"
#include "tests/support/fake_window.h"

namespace tarvol::testing {

enum class FieldId { People, Computer };

// One game and its window, driven the way the event loop drives them, with
// time as an input.
class Harness {
 public:
  explicit Harness(unsigned seed = 1);

  void New();
  void Move(FieldId field, int x, int y);
  void Click(FieldId field);
  // Moves onto the centre of cell (col, row) of the field, then clicks.
  void ClickCell(FieldId field, int col, int row);

  // Delivers the next tick of whichever timer is due first; false when no
  // timer runs.
  bool Tick();
  // Delivers every tick due up to Now() + ms.
  void Advance(long long ms);
  // Ticks until no timer runs (or the limit is hit); returns the ticks.
  int RunUntilIdle(int limit = 1000);

  // Places a legal fleet for the person at cells (2k-1 or so) that never
  // touch: the ten cells (1,1),(3,1),..,(9,1),(1,3),..,(9,3).
  void PlaceStandardFleet();

  [[nodiscard]] std::optional<Phase> CurrentPhase() const;
  [[nodiscard]] std::vector<std::string> Invariants() const;

  GameState state;
  ManualClock clock;
  FakeWindow window;
};

}  // namespace tarvol::testing
