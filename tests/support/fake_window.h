#pragma once

#include <string>
#include <vector>

#include "game/game_window.h"

namespace tarvol::testing {

class ManualClock;

// A timer driven by a ManualClock instead of real time.
class FakeTimer final : public Timer {
 public:
  FakeTimer(ManualClock& clock, int periodMs) : clock_(clock), period_(periodMs) {}

  void SetEnabled(bool enabled) override;
  [[nodiscard]] bool Enabled() const override { return enabled_; }

  [[nodiscard]] int Period() const { return period_; }
  [[nodiscard]] long long NextDue() const { return nextDue_; }
  // Called by the clock when it delivers a tick.
  void Ticked() { nextDue_ += period_; }

 private:
  ManualClock& clock_;
  int period_;
  bool enabled_ = false;
  long long nextDue_ = 0;
};

class ManualClock {
 public:
  [[nodiscard]] long long Now() const { return now_; }
  void Set(long long now) { now_ = now; }

 private:
  long long now_ = 0;
};

// One text that the game wrote to a control, and when.
struct TextWrite {
  std::string control;  // "Info", "Schet", "ss", "SB0", "SB1"
  std::string text;
  long long at = 0;
};

// The window as plain data: what the game wrote, and the two pictures.
class FakeWindow final : public GameWindow {
 public:
  explicit FakeWindow(ManualClock& clock);

  render::Field& IPole1() override { return field1; }
  render::Field& IPole2() override { return field2; }
  const render::TileSet& Tiles() const override { return tiles; }
  Timer& T1() override { return t1; }
  Timer& T2() override { return t2; }
  void SetInfo(std::string_view text) override;
  void SetSchet(std::string_view text) override;
  void SetSs(std::string_view text) override;
  void SetStatusText(int panel, std::string_view text) override;

  render::TileSet tiles;
  render::Field field1;
  render::Field field2;
  FakeTimer t1;
  FakeTimer t2;
  std::string info;
  std::string schet;
  std::string ss;
  std::string status[2];
  // Every text write in order, for tests that ask when a text appeared.
  std::vector<TextWrite> writes;

 private:
  void Log(std::string_view control, std::string_view text);

  ManualClock& clock_;
};

}  // namespace tarvol::testing
