// What a tick of the game costs next to the bare pixel copy it performs, and
// how many whole games the engine plays per second with no one waiting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <random>

#include "game/lifecycle.h"
#include "game/placement.h"
#include "game/shots.h"
#include "render/geometry.h"
#include "render/tile.h"
#include "tests/support/harness.h"

namespace tarvol {
namespace {

using testing::FieldId;
using testing::Harness;

// The floor: one 15 x 15 tile copied row by row into a 161 x 161 picture.
void BM_RawTileCopy(benchmark::State& state) {
  const render::Tile tile = render::LoadTileSet().B1;
  std::array<render::Pixel, render::kFieldSize * render::kFieldSize> field{};
  int cell = 0;
  for (auto _ : state) {
    const int x = (cell % 10) * render::kCellPitch + 1;
    const int y = (cell / 10) * render::kCellPitch + 1;
    for (int row = 0; row < render::kTileSize; ++row) {
      std::memcpy(&field[static_cast<std::size_t>((y + row) * render::kFieldSize + x)],
                  &tile.pixels[static_cast<std::size_t>(row * render::kTileSize)],
                  render::kTileSize * sizeof(render::Pixel));
    }
    benchmark::DoNotOptimize(field.data());
    benchmark::ClobberMemory();
    cell = (cell + 1) % 100;
  }
}
BENCHMARK(BM_RawTileCopy);

// One tick of T2 while the person's shell falls: the frame is drawn and
// counted. Frame is wound back before the shot would resolve.
void BM_ShellTick(benchmark::State& state) {
  Harness h;
  h.New();
  h.PlaceStandardFleet();
  h.ClickCell(FieldId::Computer, 6, 6);
  if (h.CurrentPhase() != Phase::PlayerShell) {
    state.SkipWithError("not in PlayerShell");
    return;
  }
  for (auto _ : state) {
    T2Timer(h.state, h.window);
    if (h.state.Frame > 4) h.state.Frame = 1;
    benchmark::ClobberMemory();
  }
  h.window.field2.TakeDirty();
}
BENCHMARK(BM_ShellTick);

// Whole games from Game > New to the automatic start of the next: the person
// places the same fleet and fires at the cells in a fixed shuffled order,
// every tick of both timers is delivered at once.
void BM_WholeGame(benchmark::State& state) {
  Harness h(1);
  std::array<int, 100> order{};
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  GameState& g = h.state;
  testing::FakeWindow& w = h.window;
  std::int64_t ticks = 0;

  for (auto _ : state) {
    NNewClick(g, w);
    for (int row : {1, 3}) {
      for (int col = 1; col <= 9; col += 2) {
        IPole1MouseMove(g, w, (col - 1) * 16 + 8, (row - 1) * 16 + 8);
        IPole1MouseDown(g, w);
      }
    }
    std::size_t next = 0;
    while (g.PeopleWins + g.ComputerWins == 0) {
      if (w.t2.Enabled()) {
        T2Timer(g, w);
        ++ticks;
      } else if (w.t1.Enabled()) {
        T1Timer(g, w);
        ++ticks;
      } else {
        const int cell = order[next++ % order.size()];
        IPole1MouseMove(g, w, (cell % 10) * 16 + 8, (cell / 10) * 16 + 8);
        IPole2MouseDown(g, w);
      }
    }
    w.writes.clear();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["ticks/game"] =
      benchmark::Counter(static_cast<double>(ticks) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvol

BENCHMARK_MAIN();
