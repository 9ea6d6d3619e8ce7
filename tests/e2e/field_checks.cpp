/*
 * Compares screenshots of fields and of the About window with expected colours and tiles. White
 * lines at each multiple of 16 divide a field's 161 pixels into ten rows of ten 15 x 15 cells.
 * ReadField names the cells row by row, asking ShowsTile about each, and ShowsFleet checks such a
 * list against a fleet in the same order. FieldsAtRest keeps the last reading of both fields, so a
 * call judges the screen by the call before it.
 */
#include "tests/e2e/field_checks.h"

#include <sstream>
#include <thread>
#include <utility>

namespace tarvol::e2e {

std::string EmptyFieldFaults(const Screenshot& shot) {
  std::ostringstream faults;
  int count = 0;
  for (int y = 0; y < kFieldSize; ++y) {
    for (int x = 0; x < kFieldSize; ++x) {
      const std::uint32_t expected = x % 16 == 0 || y % 16 == 0 ? kWhite : kWater;
      const std::uint32_t actual = shot.At(shot.area.x + x, shot.area.y + y);
      if (actual != expected && count++ < 3)
        faults << "(" << x << "," << y << ") is " << std::hex << actual << std::dec << "; ";
    }
  }
  if (count > 0) faults << count << " pixels differ";
  return faults.str();
}

bool ShowsTile(const Screenshot& shot, Point topLeft, const render::Tile& tile) {
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 15; ++x) {
      // The tile's top byte is masked off, so the shot's pixel is compared with its low 24 bits.
      if (shot.At(topLeft.x + x, topLeft.y + y) != (tile.At(x, y) & 0xFFFFFFu)) return false;
    }
  }
  return true;
}

std::optional<std::vector<std::string>> ReadField(const Screenshot& shot,
                                                  const std::vector<std::pair<std::string, render::Tile>>& candidates) {
  for (int y = 0; y < kFieldSize; ++y) {
    for (int x = 0; x < kFieldSize; ++x) {
      if ((x % 16 == 0 || y % 16 == 0) && shot.At(shot.area.x + x, shot.area.y + y) != kWhite) return std::nullopt;
    }
  }
  std::vector<std::string> cells;
  for (int row = 1; row <= 10; ++row) {
    for (int col = 1; col <= 10; ++col) {
      const Point cell{shot.area.x + render::TileOrigin(col), shot.area.y + render::TileOrigin(row)};
      std::string shown;
      // The first match wins, so the order of `candidates` decides between identical tiles.
      for (const auto& [name, tile] : candidates) {
        if (ShowsTile(shot, cell, tile)) {
          shown = name;
          break;
        }
      }
      if (shown.empty()) return std::nullopt;
      cells.push_back(shown);
    }
  }
  return cells;
}

bool AboutWindowDrawn(const Screenshot& about) {
  const Geometry& where = about.area;
  const std::uint32_t background = about.At(where.x + 480, where.y + 60);
  return about.At(where.x + 152, where.y + 100) == 0x00FFFF &&  // the aqua bar's outline
         about.At(where.x + 153, where.y + 190) == kWhite &&    // the red bar's white core
         about.At(where.x + 152, where.y + 190) == 0xFF0000 &&  // and its red outline
         about.At(where.x + 70, where.y + 100) != background;   // the picture
}

std::vector<bool> TenShips() {
  std::vector<bool> fleet(100, false);
  for (int row : {2, 5, 8}) {
    for (int col : {1, 4, 7, 10}) {
      // Three rows of four would be twelve ships; leaving out columns 7 and 10 of row 8 makes ten.
      if (row == 8 && col > 4) continue;
      fleet[static_cast<std::size_t>((row - 1) * 10 + col - 1)] = true;
    }
  }
  return fleet;
}

bool ShowsFleet(const std::optional<std::vector<std::string>>& cells, const std::vector<bool>& fleet) {
  if (!cells) return false;
  for (std::size_t i = 0; i < 100; ++i) {
    // A wreck counts as no ship here, and both lists must hold 100 entries.
    if (((*cells)[i] == "ship") != fleet[i]) return false;
  }
  return true;
}

FieldsAtRest::FieldsAtRest(Reader read, const render::TileSet& tiles)
    : read_(std::move(read)),
      settled_{{"water", tiles.Pole}, {"ship", tiles.K_1}, {"splash", tiles.Mimo}, {"wreck", tiles.K2}} {}

bool FieldsAtRest::operator()() {
  auto nowPeople = read_(kIPole1, settled_);
  auto nowComputer = read_(kIPole2, settled_);
  // Two unreadable fields would compare equal, hence the tests for a value. On the first call
  // nothing is stored yet, so this is false.
  const bool same = nowPeople && nowComputer && nowPeople == people && nowComputer == computer;
  people = std::move(nowPeople);
  computer = std::move(nowComputer);
  if (same) std::this_thread::sleep_for(800ms);
  // A change during the pause makes this false, and the next call compares with the reading stored
  // above.
  return same && read_(kIPole1, settled_) == people && read_(kIPole2, settled_) == computer;
}

}  // namespace tarvol::e2e
