#pragma once

#include <string_view>

#include "render/field.h"
#include "render/tile.h"

namespace tarvol {

// A timer of the window. Enabling a timer that already runs changes nothing,
// in particular its period does not start over.
class Timer {
 public:
  virtual void SetEnabled(bool enabled) = 0;
  [[nodiscard]] virtual bool Enabled() const = 0;

 protected:
  ~Timer() = default;
};

// What the game sees of the main window: the texts it writes, the two field
// pictures, the two timers and the tiles. The Qt window implements it; tests
// and the fuzzer use plain objects. Texts are UTF-8.
class GameWindow {
 public:
  [[nodiscard]] virtual render::Field& IPole1() = 0;  // the person's field
  [[nodiscard]] virtual render::Field& IPole2() = 0;  // the computer's field
  [[nodiscard]] virtual const render::TileSet& Tiles() const = 0;

  [[nodiscard]] virtual Timer& T1() = 0;  // 300 ms, the sinking ship
  [[nodiscard]] virtual Timer& T2() = 0;  // 200 ms, the falling shell

  virtual void SetInfo(std::string_view text) = 0;
  virtual void SetSchet(std::string_view text) = 0;  // games won
  virtual void SetSs(std::string_view text) = 0;     // ships afloat
  // Panels 0 and 1 of the status bar; the third is the window's own.
  virtual void SetStatusText(int panel, std::string_view text) = 0;

 protected:
  ~GameWindow() = default;
};

}  // namespace tarvol
