#include "tests/e2e/field_checks.h"

#include <sstream>

namespace tarvol::e2e {

std::string EmptyFieldFaults(const Screenshot& shot) {
  std::ostringstream faults;
  int count = 0;
  for (int y = 0; y < kFieldSize; ++y) {
    for (int x = 0; x < kFieldSize; ++x) {
      const std::uint32_t expected = x % 16 == 0 || y % 16 == 0 ? kWhite : kWater;
      const std::uint32_t actual = shot.At(shot.area.x + x, shot.area.y + y);
      if (actual != expected && count++ < 3) faults << "(" << x << "," << y << ") is " << std::hex << actual << std::dec << "; ";
    }
  }
  if (count > 0) faults << count << " pixels differ";
  return faults.str();
}

bool ShowsTile(const Screenshot& shot, Point topLeft, const render::Tile& tile) {
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 15; ++x) {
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
      const Point cell{shot.area.x + (col - 1) * 16 + 1, shot.area.y + (row - 1) * 16 + 1};
      std::string shown;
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

}  // namespace tarvol::e2e
