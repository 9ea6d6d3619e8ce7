#pragma once

// A Wayland compositor for the end-to-end tests: weston with its X11 backend,
// its output a window on the test's own Xvfb that fills nearly all of the
// screen, so that the tests photograph and click Wayland clients through X.
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/x_session.h"

namespace tarvol::e2e {

class Weston {
 public:
  // The plain colour of weston's background here (tests/e2e/weston.ini),
  // which no window of the game uses.
  static constexpr std::uint32_t kBackground = 0x203040;

  static bool Available();

  // Starts weston on `x`, with a runtime directory of its own, and waits
  // until clients can connect.
  explicit Weston(XServer& x);
  ~Weston();
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;

  // Where weston's output is on the X screen.
  [[nodiscard]] const Geometry& Output() const { return output_; }

  // What a Qt program needs to run as this compositor's client.
  [[nodiscard]] std::vector<std::string> ClientEnvironment() const;

  // The rectangle of the window under `inside`: how far its pixels reach,
  // left, right, up and down from there, before weston's background.
  Geometry WindowAround(int x, int y);

  // Weston draws the pointer into its output: moves it to a corner of the
  // screen that `window` does not cover, and waits for it to be drawn there.
  void MovePointerAwayFrom(const Geometry& window);

 private:
  static constexpr int kStrip = 8;

  void MovePointer(int x, int y);

  XServer& x_;
  Geometry output_;
  std::string runtimeDir_;
  std::optional<Process> weston_;
};

}  // namespace tarvol::e2e
