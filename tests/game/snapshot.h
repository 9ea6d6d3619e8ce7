#pragma once

#include <algorithm>
#include <string>
#include <tuple>

#include "tests/support/harness.h"

namespace tarvol::testing {

// Everything an event could change: the state, the texts, the pictures and
// the timers, to show that an ignored event changed nothing.
struct Snapshot {
  explicit Snapshot(const Harness& h)
      : state(h.state),
        info(h.window.info),
        schet(h.window.schet),
        ss(h.window.ss),
        status0(h.window.status[0]),
        status1(h.window.status[1]),
        field1(h.window.field1),
        field2(h.window.field2),
        t1(h.window.t1.Enabled()),
        t2(h.window.t2.Enabled()),
        due1(h.window.t1.NextDue()),
        due2(h.window.t2.NextDue()),
        writes(h.window.writes.size()),
        drawings(h.drawings.size()) {}

  GameState state;
  std::string info, schet, ss, status0, status1;
  render::Field field1, field2;
  bool t1, t2;
  long long due1, due2;
  std::size_t writes, drawings;
};

// All of the game's variables but the tile references, which only the
// window's creation writes.
inline auto Tie(const GameState& g) {
  return std::tie(g.PeopleBoard, g.ComputerBoard, g.PlacedCount, g.PeopleWins, g.ComputerWins, g.PeopleShips,
                  g.ComputerShips, g.Placing, g.CanFire, g.Tracking, g.PlayerTurn, g.CursorValid, g.CursorCol,
                  g.CursorRow, g.CursorX, g.CursorY, g.Frame);
}

inline bool SamePixels(const render::Field& a, const render::Field& b) {
  return std::equal(a.Data(), a.Data() + render::kFieldSize * render::kFieldSize, b.Data());
}

inline bool operator==(const Snapshot& a, const Snapshot& b) {
  return Tie(a.state) == Tie(b.state) &&
         std::tie(a.info, a.schet, a.ss, a.status0, a.status1, a.t1, a.t2, a.due1, a.due2, a.writes, a.drawings) ==
             std::tie(b.info, b.schet, b.ss, b.status0, b.status1, b.t1, b.t2, b.due1, b.due2, b.writes, b.drawings) &&
         SamePixels(a.field1, b.field1) && SamePixels(a.field2, b.field2);
}

}  // namespace tarvol::testing
