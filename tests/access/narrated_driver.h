#pragma once

// A game played headless with the narrator wired to its window as both
// shells wire it: the game's handlers write to a plain window, the cells'
// pictures are read back as looks, and every announcement is kept with the
// game time it was made at.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "access/cell_names.h"
#include "access/keyboard_cursor.h"
#include "access/narration.h"
#include "game/messages.h"
#include "tests/support/harness.h"

namespace tarvol::testing {

struct Told {
  long long at = 0;  // game time, ms
  std::string text;
  Narrator::Cause cause = Narrator::Cause::Other;
  bool turnBack = false;    // the message line turned to the person's move
  bool toComputer = false;  // the message line turned to the computer's
};

class NarratedDriver {
 public:
  explicit NarratedDriver(unsigned seed = 1) : h(seed) {}

  // One event: what the window showed before, the handler, the cells whose
  // pictures changed, and what the narrator says of it.
  template <typename Handler>
  std::string Event(Narrator::Cause cause, FieldSide pressed, Handler handler) {
    const Shown before = ShownNow();
    narrator.Begin(cause, pressed, before);
    handler();
    for (FieldSide side : {FieldSide::People, FieldSide::Computer}) {
      for (int row = 1; row <= kLastCell; ++row) {
        for (int col = 1; col <= kLastCell; ++col) {
          CellLook& was = looks_[Index(side)][static_cast<std::size_t>((row - 1) * kLastCell + col - 1)];
          const CellLook now = LookOfCell(side, {col, row});
          if (now == was) continue;
          was = now;
          narrator.CellChanged(side, {col, row}, now);
        }
      }
    }
    const Shown after = ShownNow();
    std::string said = narrator.End(after, Looks());
    if (!said.empty()) {
      const bool changed = after.info != before.info;
      told.push_back({h.clock.Now(), said, cause, changed && MessageOf(after.info) == Message::YourMove,
                      changed && MessageOf(after.info) == Message::ComputerFires});
    }
    return said;
  }

  std::string New() {
    return Event(Narrator::Cause::NewGame, FieldSide::People, [this] { h.New(); });
  }

  // The mouse onto the cell, then a press there; what the move said is kept
  // in `moved` (a move is never told).
  std::string Press(FieldSide side, KeyCell cell) {
    const FieldId id = side == FieldSide::People ? FieldId::People : FieldId::Computer;
    moved = Event(Narrator::Cause::Other, side, [&] { h.Move(id, KeyCellPixel(cell.col), KeyCellPixel(cell.row)); });
    return Event(Narrator::Cause::Press, side, [&] { h.Click(id); });
  }

  // Every tick until the next one that says something, or until no timer
  // runs; empty then.
  std::string NextTold() {
    while (Animating()) {
      std::string said = Event(Narrator::Cause::Tick, FieldSide::People, [this] { h.Tick(); });
      if (!said.empty()) return said;
    }
    return {};
  }

  // Ticks until the next one that changes a cell's look on the side to
  // `look`; false if no timer runs before.
  bool TickUntil(FieldSide side, CellLook look) {
    while (Animating()) {
      static_cast<void>(Event(Narrator::Cause::Tick, FieldSide::People, [this] { h.Tick(); }));
      for (int row = 1; row <= kLastCell; ++row) {
        for (int col = 1; col <= kLastCell; ++col) {
          if (LookOfCell(side, {col, row}) == look) return true;
        }
      }
    }
    return false;
  }

  [[nodiscard]] bool Animating() const { return h.window.t1.Enabled() || h.window.t2.Enabled(); }
  [[nodiscard]] std::string Summary() const { return narrator.Summary(ShownNow(), Looks()); }

  void PlaceFleet() {
    for (const KeyCell cell : kFleet) static_cast<void>(Press(FieldSide::People, cell));
  }

  // The cells of the computer's hidden ships, and of its water.
  [[nodiscard]] std::vector<KeyCell> ComputersCells(std::int32_t what) const {
    std::vector<KeyCell> cells;
    for (int row = 1; row <= kLastCell; ++row) {
      for (int col = 1; col <= kLastCell; ++col) {
        if (h.state.ComputerBoard[col][row] == what) cells.push_back({col, row});
      }
    }
    return cells;
  }

  [[nodiscard]] Shown ShownNow() const {
    const auto& w = h.window;
    return {w.info, w.schet, w.ss, w.status[0], w.status[1], Animating()};
  }
  [[nodiscard]] CellLook LookOfCell(FieldSide side, KeyCell cell) const {
    const render::Field& field = side == FieldSide::People ? h.window.field1 : h.window.field2;
    return LookOf(h.window.tiles, field.CellTile(cell.col, cell.row), side);
  }
  [[nodiscard]] LookAt Looks() const {
    return [this](FieldSide side, KeyCell cell) { return LookOfCell(side, cell); };
  }

  // Ten cells that never touch.
  static constexpr std::array<KeyCell, kFleetSize> kFleet = {
      {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}, {1, 3}, {3, 3}, {5, 3}, {7, 3}, {9, 3}}};

  Harness h;
  Narrator narrator;
  std::string moved;
  std::vector<Told> told;

 private:
  static std::size_t Index(FieldSide side) { return side == FieldSide::People ? 0 : 1; }

  // What each cell's picture showed after the last event; the window starts
  // with empty fields.
  std::array<std::array<CellLook, kLastCell * kLastCell>, 2> looks_{};
};

}  // namespace tarvol::testing
