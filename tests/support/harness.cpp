/*
 * Plays the game without a real window: it calls the game's event handlers with a fake window and
 * moves a manual clock from one timer tick to the next. After each event the fields' dirty areas
 * are turned into log entries with tile, place and time. The log functions then format these
 * entries, and the window's text writes, as lines a test can compare.
 */
#include "tests/support/harness.h"

#include <utility>

#include "game/lifecycle.h"
#include "game/placement.h"
#include "game/shots.h"

namespace tarvol::testing {
namespace {

const char* FieldName(FieldId id) { return id == FieldId::People ? "IPole1" : "IPole2"; }

}  // namespace

// Compares the 15 by 15 pixels at (x, y) with each tile in turn and returns the first full match,
// or "?" if there is none.
std::string TileAt(const render::TileSet& tiles, const render::Field& field, int x, int y) {
  const std::pair<const char*, const render::Tile*> named[] = {
      {"K_1", &tiles.K_1}, {"K_2", &tiles.K_2}, {"K_3", &tiles.K_3},   {"K_4", &tiles.K_4},
      {"K1", &tiles.K1},   {"K2", &tiles.K2},   {"Pole", &tiles.Pole}, {"Mimo", &tiles.Mimo},
      {"B1", &tiles.B1},   {"B2", &tiles.B2},   {"B3", &tiles.B3},     {"B4", &tiles.B4},
  };
  // Keeps the reads inside the field: the largest accepted coordinate is 146, as 146 + 15 = 161.
  if (x < 0 || y < 0 || x + render::kTileSize > render::kFieldSize || y + render::kTileSize > render::kFieldSize) {
    return "?";
  }
  for (const auto& [name, tile] : named) {
    bool same = true;
    for (int ty = 0; ty < render::kTileSize && same; ++ty) {
      for (int tx = 0; tx < render::kTileSize && same; ++tx) same = field.At(x + tx, y + ty) == tile->At(tx, ty);
    }
    if (same) return name;
  }
  return "?";
}

// A cell's origin is named by column and row, another point by its pixels: (17, 33) gives "(2,3)"
// and (18, 33) gives "<18,33>". The test for >= 1 is needed because -15 also passes the remainder
// test.
std::string CellName(int x, int y) {
  // Appended piece by piece: "(" + std::string trips a false -Wrestrict
  // of GCC 12 in optimised builds.
  const bool origin = (x - 1) % render::kCellPitch == 0 && (y - 1) % render::kCellPitch == 0 && x >= 1 && y >= 1;
  std::string name(1, origin ? '(' : '<');
  name += std::to_string(origin ? (x - 1) / render::kCellPitch + 1 : x);
  name += ',';
  name += std::to_string(origin ? (y - 1) / render::kCellPitch + 1 : y);
  name += origin ? ')' : '>';
  return name;
}

Harness::Harness(unsigned seed) : window(clock) {
  FormCreate(state, window, seed);
  // Drops the areas dirtied during creation, so the first recorded event shows only its own
  // drawing.
  window.IPole1().TakeDirty();
  window.IPole2().TakeDirty();
}

void Harness::New() {
  NNewClick(state, window);
  Record();
}

// Both fields share one move handler, so the field id plays no part.
void Harness::Move(FieldId, int x, int y) {
  IPole1MouseMove(state, window, x, y);
  Record();
}

void Harness::Click(FieldId field) {
  if (field == FieldId::People) {
    IPole1MouseDown(state, window);
  } else {
    IPole2MouseDown(state, window);
  }
  Record();
}

void Harness::ClickCell(FieldId field, int col, int row) {
  // The click handlers take no position, so the move must come first. Column 3 gives x = 40,
  // inside its pixels 33 to 47.
  Move(field, (col - 1) * 16 + 8, (row - 1) * 16 + 8);
  Click(field);
}

bool Harness::Tick() {
  FakeTimer* due = nullptr;
  for (FakeTimer* timer : {&window.t2, &window.t1}) {
    // The strict comparison lets t2, listed first, win when both timers are due at the same time.
    if (timer->Enabled() && (due == nullptr || timer->NextDue() < due->NextDue())) due = timer;
  }
  if (due == nullptr) return false;
  // An overdue timer fires at the present time; the clock is not turned back.
  if (due->NextDue() > clock.Now()) clock.Set(due->NextDue());
  // Must precede the handler: if the handler restarts this timer, a later call would add a second
  // period to the new due time.
  due->Ticked();
  if (due == &window.t2) {
    T2Timer(state, window);
  } else {
    T1Timer(state, window);
  }
  Record();
  return true;
}

void Harness::Advance(long long ms) {
  const long long until = clock.Now() + ms;
  for (;;) {
    // Looked up afresh for each tick, because a handler may start or stop a timer; -1 means none
    // is running.
    long long next = -1;
    for (const FakeTimer* timer : {&window.t2, &window.t1}) {
      if (timer->Enabled() && (next < 0 || timer->NextDue() < next)) next = timer->NextDue();
    }
    // A tick due exactly at the end still runs. With one 200 ms timer started at 0, advancing by
    // 500 fires at 200 and 400 and leaves the clock at 500.
    if (next < 0 || next > until) break;
    Tick();
  }
  clock.Set(until);
}

// A result equal to the limit does not prove that the timers have stopped.
int Harness::RunUntilIdle(int limit) {
  int ticks = 0;
  while (ticks < limit && Tick()) ++ticks;
  return ticks;
}

void Harness::PlaceStandardFleet() {
  // Ten clicks, on columns 1, 3, 5, 7 and 9 of both rows, so no two chosen cells touch, even at a
  // corner.
  for (int row : {1, 3}) {
    for (int col = 1; col <= 9; col += 2) ClickCell(FieldId::People, col, row);
  }
}

std::optional<Phase> Harness::CurrentPhase() const { return PhaseOf(state, window.t1.Enabled(), window.t2.Enabled()); }

std::vector<std::string> Harness::Invariants() const {
  return CheckInvariants(state, window.t1.Enabled(), window.t2.Enabled());
}

// Has to run after each event, or the areas of two events would merge and carry the later time.
void Harness::Record() {
  RecordField(FieldId::People, window.IPole1());
  RecordField(FieldId::Computer, window.IPole2());
}

void Harness::RecordField(FieldId id, render::Field& field) {
  const render::Rect dirty = field.TakeDirty();
  if (dirty.Empty()) return;
  // Tiles drawn on cells reach only pixels 1 to 159, so even together they cannot produce this
  // full rectangle.
  if (dirty == render::Rect{0, 0, render::kFieldSize, render::kFieldSize}) {
    drawings.push_back({id, true, "", 0, 0, clock.Now()});
    return;
  }
  // The game draws one cell per field and event; a wider rectangle is read
  // cell by cell so that a stray tile still shows up.
  for (int y = dirty.y; y < dirty.y + dirty.height; y += render::kCellPitch) {
    // Steps from the dirty corner, so untouched cells between two tiles are logged too, blank ones
    // as "Pole".
    for (int x = dirty.x; x < dirty.x + dirty.width; x += render::kCellPitch) {
      drawings.push_back({id, false, TileAt(window.tiles, field, x, y), x, y, clock.Now()});
    }
  }
}

// Gives lines such as "IPole2 K1 (3,7) @200" or "IPole1 empty @0", with times counted from t0.
std::vector<std::string> Harness::DrawLog(long long t0) const {
  std::vector<std::string> lines;
  for (const Drawing& d : drawings) {
    std::string line = FieldName(d.field);
    line += d.cleared ? " empty" : " " + d.tile + " " + CellName(d.x, d.y);
    line += " @" + std::to_string(d.at - t0);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> Harness::TextLog(long long t0, bool withStatus) const {
  std::vector<std::string> lines;
  for (const TextWrite& w : window.writes) {
    // The prefix covers both status panels, SB0 and SB1.
    if (!withStatus && w.control.starts_with("SB")) continue;
    lines.push_back(w.control + " " + w.text + " @" + std::to_string(w.at - t0));
  }
  return lines;
}

// Clears only the logs; the clock runs on, so later times need a new t0 to start from zero.
void Harness::ClearLogs() {
  drawings.clear();
  window.writes.clear();
}

}  // namespace tarvol::testing
