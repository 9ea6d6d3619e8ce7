#pragma once

// What the end-to-end tests read off a photographed field, under any
// display server: the layout of the fields in the main window's client area
// and the pixel-exact comparisons with water, grid and tiles.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/tile.h"
#include "tests/e2e/x_session.h"

namespace tarvol::e2e {

inline constexpr int kClientWidth = 541;
inline constexpr int kClientHeight = 285;
inline constexpr int kFieldSize = 161;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kWater = 0x0000FF;

struct Point {
  int x;
  int y;
};

// The top-left pixels of the two fields in the client area.
inline constexpr Point kIPole1{20, 52};
inline constexpr Point kIPole2{348, 52};

// Where a photographed field (the shot's area is exactly the field) differs
// from water with the white grid; empty when it is the empty field.
std::string EmptyFieldFaults(const Screenshot& field);

// Every cell of a photographed field as the name of the tile it shows, or
// nothing where a cell shows none of `candidates` or a grid pixel is not white.
std::optional<std::vector<std::string>> ReadField(const Screenshot& field,
                                                  const std::vector<std::pair<std::string, render::Tile>>& candidates);

// Whether the 15 x 15 pixels at `topLeft` of the shot are exactly `tile`.
bool ShowsTile(const Screenshot& shot, Point topLeft, const render::Tile& tile);

}  // namespace tarvol::e2e
