// Plays one game per input: the bytes are decoded into the events that a
// person and the window can cause (mouse moves over either field at any
// position, presses on either field, the keys of a focused field, timer
// ticks, Game > New), and the state is checked after every event. Built as a
// libFuzzer target, and without libFuzzer as the driver that replays the
// committed corpus in the tests.
//
// Input: four bytes of seed for the random generator, then events. An event
// is one opcode byte, kind in the top three bits and a variant in the low
// five, followed by at most eight bytes of payload; most events take at most
// two bytes, so an input of a few kilobytes is a few thousand events.
//
// Keys are translated as the window translates them (access/keyboard_cursor.h):
// the run keeps which field has the focus and each field's keyboard cell, a
// key that moves the cell makes the mouse move onto it, Space and Enter make
// that move and then a press, and Tab only moves the focus (as does a press
// on a field).

#include <array>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <tuple>

#include "access/keyboard_cursor.h"
#include "game/phase.h"
#include "tests/support/harness.h"

namespace tarvol::fuzz {
namespace {

using testing::FieldId;
using testing::Harness;

enum class Kind : std::uint8_t {
  MoveToCell,    // variant: field, pixel offset in the cell; payload: cell
  MoveToEdge,    // variant: field, raw or table; payload: a position
  Press,         // variant: field, button
  MoveAndPress,  // as MoveToCell, then a press on the same field
  Tick,          // variant 0: the next due tick of the running timer;
                 // others: a key (kKeys) on the focused field
  Ticks,         // up to variant + 1 ticks
  RunUntilIdle,  // ticks until no timer runs
  NewOrTick,     // variant 0: Game > New; others: a tick
};

// Positions on and far off a field, for drags that leave it: the grid
// lines, the last pixel, the first cell to either side, and the extremes.
constexpr std::array<int, 16> kEdgePositions = {
    INT_MIN, -1000000, -161, -17, -16, -15, -1, 0, 15, 16, 159, 160, 161, 176, 1000000, INT_MAX,
};

enum class Key { Left, Right, Up, Down, Home, End, PageUp, PageDown, Space, Enter, Tab, ShiftTab };

// Keys came after the other events: they take the variants of a single tick
// that no input used to tell apart from variant 0, so older inputs replay as
// they always did.
constexpr std::array<Key, 12> kKeys = {
    Key::Left,   Key::Right,    Key::Up,    Key::Down,  Key::Home, Key::End,
    Key::PageUp, Key::PageDown, Key::Space, Key::Enter, Key::Tab,  Key::ShiftTab,
};

// A turn of the computer takes at most ten hits of nine ticks each and a
// miss; the limit is well above that and keeps a broken state from looping.
constexpr int kIdleTickLimit = 256;

struct Stats {
  std::uint64_t inputs = 0;
  std::uint64_t events = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

Stats& TheStats() {
  static Stats stats;
  return stats;
}

void PrintStats() {
  const Stats& s = TheStats();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
  std::fprintf(stderr, "event_fuzzer: %llu events in %llu inputs, %.1f s, %.0f events/s\n",
               static_cast<unsigned long long>(s.events), static_cast<unsigned long long>(s.inputs), seconds,
               seconds > 0 ? static_cast<double>(s.events) / seconds : 0.0);
}

// Registered before any input runs, so the figures come out whenever the
// process exits normally (libFuzzer at -max_total_time or -runs, the replay
// driver at its end).
[[maybe_unused]] const bool kStatsAtExit = [] {
  TheStats();
  return std::atexit(PrintStats) == 0;
}();

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  [[nodiscard]] bool AtEnd() const { return pos_ >= size_; }
  // Past the end every byte reads as 0, so a truncated event still decodes.
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint32_t Word() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{Byte()} << (8 * i);
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

bool SameGame(const GameState& a, const GameState& b) {
  auto fields = [](const GameState& g) {
    return std::tie(g.PeopleBoard, g.ComputerBoard, g.PlacedCount, g.PeopleWins, g.ComputerWins, g.PeopleShips,
                    g.ComputerShips, g.Placing, g.CanFire, g.Tracking, g.PlayerTurn, g.CursorValid, g.CursorCol,
                    g.CursorRow, g.CursorX, g.CursorY, g.Frame, g.ShipFrames, g.ShellFrames, g.WreckTile);
  };
  return fields(a) == fields(b);
}

// Everything an event may change, to show that an ignored one changed none
// of it.
struct Snapshot {
  explicit Snapshot(const Harness& h)
      : game(h.state),
        texts{h.window.info, h.window.schet, h.window.ss, h.window.status[0], h.window.status[1]},
        t1(h.window.t1.Enabled()),
        t2(h.window.t2.Enabled()) {}

  bool operator==(const Snapshot& other) const {
    return SameGame(game, other.game) && texts == other.texts && t1 == other.t1 && t2 == other.t2;
  }

  GameState game;
  std::array<std::string, 5> texts;
  bool t1;
  bool t2;
};

class Run {
 public:
  explicit Run(unsigned seed) : h_(seed) {
    // The blank fields painted at start-up are the base of the dirty check.
    (void)h_.window.field1.TakeDirty();
    (void)h_.window.field2.TakeDirty();
    Check("start-up");
  }

  void Play(Reader& in) {
    while (!in.AtEnd()) {
      const std::uint8_t op = in.Byte();
      const int variant = op & 0x1F;
      const FieldId field = (variant & 1) != 0 ? FieldId::Computer : FieldId::People;
      switch (static_cast<Kind>(op >> 5)) {
        case Kind::MoveToCell:
          MoveToCell(field, variant >> 1, in.Byte());
          break;
        case Kind::MoveToEdge:
          if (variant >> 1 == 15) {
            Move(field, static_cast<int>(in.Word()), static_cast<int>(in.Word()));
          } else {
            const std::uint8_t p = in.Byte();
            Move(field, kEdgePositions[p & 15], kEdgePositions[p >> 4]);
          }
          break;
        case Kind::Press:
          // The handlers consult no button; the variant stands for them all.
          Press(field);
          break;
        case Kind::MoveAndPress:
          MoveToCell(field, variant >> 1, in.Byte());
          Press(field);
          break;
        case Kind::Tick:
          if (variant == 0) {
            Tick();
          } else {
            PressKey(kKeys[static_cast<std::size_t>(variant - 1) % kKeys.size()]);
          }
          break;
        case Kind::Ticks:
          for (int i = 0; i <= variant && Tick(); ++i) {
          }
          break;
        case Kind::RunUntilIdle:
          for (int i = 0; i < kIdleTickLimit && Tick(); ++i) {
          }
          break;
        case Kind::NewOrTick:
          // New repaints both fields, the dearest event by far: kept rare
          // so that streams reach deep into games.
          if (variant == 0) {
            New();
          } else {
            Tick();
          }
          break;
      }
    }
  }

  // Where the input left the game: for whoever writes corpus files.
  void Describe(unsigned seed) const {
    const auto phase = h_.CurrentPhase();
    std::fprintf(stderr, "seed %u: %llu events, now in %s, games won %s, ships afloat %s\n", seed,
                 static_cast<unsigned long long>(event_), phase ? std::string(PhaseName(*phase)).c_str() : "no phase",
                 h_.window.schet.c_str(), h_.window.ss.c_str());
  }

 private:
  // `cell` holds a column in its low and a row in its high four bits, 0 to
  // 15: 0 to 9 are the field's cells, the rest lie beyond its right or
  // bottom edge; `offset` is the pixel inside the cell, 0 on the grid line.
  void MoveToCell(FieldId field, int offset, std::uint8_t cell) {
    Move(field, (cell & 15) * 16 + offset, (cell >> 4) * 16 + offset);
  }

  void Move(FieldId field, int x, int y, const char* what = "move") {
    const bool tracked = Applies({Phase::PlacingFleet, Phase::Aiming});
    Apply(what, tracked, [&] { h_.Move(field, x, y); });
  }

  void PressKey(Key key) {
    switch (key) {
      case Key::Left:
        return MoveByKey(FieldKey::Left);
      case Key::Right:
        return MoveByKey(FieldKey::Right);
      case Key::Up:
        return MoveByKey(FieldKey::Up);
      case Key::Down:
        return MoveByKey(FieldKey::Down);
      case Key::Home:
        return MoveByKey(FieldKey::Home);
      case Key::End:
        return MoveByKey(FieldKey::End);
      case Key::PageUp:
        return MoveByKey(FieldKey::PageUp);
      case Key::PageDown:
        return MoveByKey(FieldKey::PageDown);
      case Key::Space:
      case Key::Enter:
        KeyMove();
        return Press(focus_);
      case Key::Tab:
      case Key::ShiftTab:
        // Two fields in the chain: either way the focus goes to the other.
        // Taking the focus sends nothing to the game.
        return Apply("Tab", false, [&] { focus_ = focus_ == FieldId::People ? FieldId::Computer : FieldId::People; });
    }
  }

  void MoveByKey(FieldKey key) {
    KeyCell& cell = FocusedCell();
    cell = MoveKeyCell(cell, key);
    KeyMove();
  }

  KeyCell& FocusedCell() { return keyCells_[focus_ == FieldId::People ? 0 : 1]; }

  // The mouse move onto the focused field's keyboard cell that the window
  // makes for a key; where it is tracked, it must name exactly that cell.
  void KeyMove() {
    const KeyCell cell = FocusedCell();
    if (!InField(cell.col, cell.row)) Fail("key", "the keyboard cell left the field");
    const bool tracked = Applies({Phase::PlacingFleet, Phase::Aiming});
    Move(focus_, KeyCellPixel(cell.col), KeyCellPixel(cell.row), "key move");
    const GameState& g = h_.state;
    if (tracked && (g.CursorCol != cell.col || g.CursorRow != cell.row || g.CursorX != render::TileOrigin(cell.col) ||
                    g.CursorY != render::TileOrigin(cell.row) || !g.CursorValid)) {
      Fail("key move", "the cursor is not the keyboard cell");
    }
  }

  void Press(FieldId field) {
    // A field takes the focus when pressed, as by Tab.
    focus_ = field;
    if (field == FieldId::People) {
      Apply("press on the person's field", Applies({Phase::PlacingFleet}), [&] { h_.Click(field); });
    } else {
      Apply("press on the computer's field", Applies({Phase::Aiming, Phase::PlayerShell}), [&] { h_.Click(field); });
    }
  }

  bool Tick() {
    if (!h_.window.t1.Enabled() && !h_.window.t2.Enabled()) return false;
    Apply("tick", true, [&] { h_.Tick(); });
    return true;
  }

  void New() {
    Apply("Game > New", true, [&] { h_.New(); });
  }

  bool Applies(std::initializer_list<Phase> phases) const {
    const auto phase = h_.CurrentPhase();
    for (const Phase p : phases) {
      if (phase == p) return true;
    }
    return false;
  }

  template <typename Event>
  void Apply(const char* what, bool applies, Event&& event) {
    ++TheStats().events;
    ++event_;
    if (applies) {
      event();
    } else {
      const Snapshot before(h_);
      event();
      if (!(Snapshot(h_) == before)) Fail(what, "an event that does not apply in this phase changed the game");
    }
    Check(what);
  }

  void Check(const char* what) {
    const auto broken = h_.Invariants();
    if (!broken.empty()) Fail(what, broken.front());
    for (render::Field* field : {&h_.window.field1, &h_.window.field2}) {
      const render::Rect dirty = field->TakeDirty();
      const bool inside =
          dirty.Empty() || (dirty.x >= 0 && dirty.y >= 0 && dirty.x + dirty.width <= render::kFieldSize &&
                            dirty.y + dirty.height <= render::kFieldSize);
      if (!inside) Fail(what, "a drawing reached outside the field");
    }
    const GameState& g = h_.state;
    if (!Shows(h_.window.schet, g.PeopleWins, g.ComputerWins)) Fail(what, "the games won differ from the counters");
    if (!Shows(h_.window.ss, g.PeopleShips, g.ComputerShips)) Fail(what, "the ships afloat differ from the counters");
  }

  static bool Shows(const std::string& score, int left, int right) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%d : %d", left, right);
    return score == expected;
  }

  [[noreturn]] void Fail(const char* what, const std::string& why) const {
    const auto phase = h_.CurrentPhase();
    std::fprintf(stderr, "event %llu (%s), now in %s: %s\n", static_cast<unsigned long long>(event_), what,
                 phase ? std::string(PhaseName(*phase)).c_str() : "no phase", why.c_str());
    std::abort();
  }

  Harness h_;
  std::uint64_t event_ = 0;
  // The window gives the focus to the first field of the chain, the
  // person's; each field's keyboard cell starts at (1, 1).
  FieldId focus_ = FieldId::People;
  std::array<KeyCell, 2> keyCells_{};
};

}  // namespace
}  // namespace tarvol::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvol::fuzz::Reader in(data, size);
  ++tarvol::fuzz::TheStats().inputs;
  const unsigned seed = in.Word();
  tarvol::fuzz::Run run(seed);
  run.Play(in);
  static const bool verbose = std::getenv("TARVOL_FUZZ_VERBOSE") != nullptr;
  if (verbose) run.Describe(seed);
  return 0;
}
