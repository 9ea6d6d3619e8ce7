#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/phase.h"
#include "tests/support/fake_window.h"

namespace tarvol::testing {

enum class FieldId { People, Computer };

// What one event left on a field, read back from its pixels: either the
// whole field painted empty, or a tile in a 15 x 15 rectangle. Two tiles
// drawn into one cell within one event show as the last of them.
struct Drawing {
  FieldId field = FieldId::People;
  bool cleared = false;
  std::string tile;  // "K_1", "B3", "Mimo", ...; "?" for no known tile
  int x = 0;
  int y = 0;
  long long at = 0;
};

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

  // The drawings since `drawings` was last cleared, one line each, such as
  // "IPole2 B1 (3,5) @200" or "IPole1 empty @2500", with times relative to t0.
  [[nodiscard]] std::vector<std::string> DrawLog(long long t0 = 0) const;
  // The same for the text writes of `window`, such as "Info Ваш хід! @2000";
  // the status bar panels are left out unless asked for.
  [[nodiscard]] std::vector<std::string> TextLog(long long t0 = 0, bool withStatus = false) const;
  // Forgets both logs.
  void ClearLogs();

  GameState state;
  ManualClock clock;
  FakeWindow window;
  std::vector<Drawing> drawings;

 private:
  // Reads what the last event drew off the dirty parts of the fields.
  void Record();
  void RecordField(FieldId id, render::Field& field);
};

// The name of the tile that the 15 x 15 pixels at (x, y) show, or "?".
[[nodiscard]] std::string TileAt(const render::TileSet& tiles, const render::Field& field, int x, int y);

// "(col,row)" of a tile origin, or "<x,y>" when it is none.
[[nodiscard]] std::string CellName(int x, int y);

}  // namespace tarvol::testing
