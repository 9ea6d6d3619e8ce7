#pragma once

// What the end-to-end tests read off a photographed field, under any
// display server: the layout of the fields in the main window's client area,
// the pixel-exact comparisons with water, grid and tiles, and what a first
// game's fields and the About window must show.
#include <cstddef>
#include <functional>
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

// Where a person points at a cell, column or row 1 to 10, in its field's
// pixels: the middle of its tile.
inline constexpr int CellCentre(int cell) { return render::TileOrigin(cell) + render::kTileSize / 2; }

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

// Whether a photographed About window (the shot's area is exactly the
// window) shows its two bars and, against the background, its picture.
bool AboutWindowDrawn(const Screenshot& about);

// A person's first fleet: ten one-cell ships, none touching. Indexed by
// cell, (row - 1) * 10 + col - 1; true where a ship stands.
std::vector<bool> TenShips();

// Whether a field read as "ship" and "water" shows a ship exactly where
// `fleet` has one.
bool ShowsFleet(const std::optional<std::vector<std::string>>& cells, const std::vector<bool>& fleet);

// Both fields of a window on screen, read until an exchange of shots has
// come to rest: a condition for WaitFor that holds once the fields show the
// same whole tiles (water, ship, splash or wreck) twice, longer than either
// timer's period apart. `read` photographs a field at its top-left pixel in
// the client area and reads it with ReadField.
class FieldsAtRest {
 public:
  using Reader = std::function<std::optional<std::vector<std::string>>(
      Point field, const std::vector<std::pair<std::string, render::Tile>>& candidates)>;

  FieldsAtRest(Reader read, const render::TileSet& tiles);
  bool operator()();

  // What the fields showed at rest; only when the condition held.
  std::optional<std::vector<std::string>> people;
  std::optional<std::vector<std::string>> computer;

 private:
  Reader read_;
  std::vector<std::pair<std::string, render::Tile>> settled_;
};

}  // namespace tarvol::e2e
