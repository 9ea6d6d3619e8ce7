#pragma once

// The main window on a private X server with no window manager, where a
// top-level window has no frame: its X window is the menu bar with the
// 541 x 285 client area under it. Shared by the tests of the program on X
// and of the Windows build under Wine, which each start the program and
// their server in their own way.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/tile.h"
#include "tests/e2e/field_checks.h"
#include "tests/e2e/x_session.h"

namespace tarvol::e2e {

class MainWindowTest : public ::testing::Test {
 protected:
  // The server the program shows its windows on.
  virtual XServer& Server() = 0;

  // Waits until the window is up with both fields painted.
  void WaitForWindow(std::chrono::milliseconds timeout = 10s);

  [[nodiscard]] int MenuBarHeight() const { return geometry.height - kClientHeight; }

  Screenshot ShootField(Point field);

  // Where a field on screen differs from water with the white grid.
  std::string EmptyFieldFaults(Point field);

  // Every cell of a field on screen as the tile it shows, or nothing where a
  // cell shows none of `candidates` or a grid pixel is not white.
  std::optional<std::vector<std::string>> ReadField(
      Point field, const std::vector<std::pair<std::string, render::Tile>>& candidates);

  void ClickCell(Point field, int col, int row);

  // Both fields of this window, to wait for with WaitFor until they rest.
  FieldsAtRest BothFieldsAtRest(const render::TileSet& tiles);

  // After Game > New: places `fleet` (see TenShips) by the pointer and waits
  // until it shows where it was placed, the computer's fleet still hidden.
  void PlaceFleet(const std::vector<bool>& fleet, const render::TileSet& tiles);

  // Clicks "Reference" on the menu bar and waits for the About window.
  void OpenReference(std::chrono::milliseconds timeout = 10s);
  // The open About window at `where` is 494 x 225 with its framed picture
  // and bars drawn; closing it hides it and the game runs on.
  void ExpectAboutDrawnThenClosed(const Geometry& where);

  std::unique_ptr<Process> tarvol;
  std::optional<Window> window;
  Geometry geometry;
  Point client{0, 0};
  std::optional<Window> about;
};

// After one shot of the person at `target` (a cell index) and the
// computer's answer: the computer's field shows water but a splash or a
// wreck at the target, and the person's shows a ship or a wreck on each cell
// of `fleet` and water or a splash elsewhere.
void ExpectOneShotOutcome(const FieldsAtRest& rest, const std::vector<bool>& fleet, std::size_t target);

}  // namespace tarvol::e2e
