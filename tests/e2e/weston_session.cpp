#include "tests/e2e/weston_session.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

namespace tarvol::e2e {
bool Weston::Available() { return OnPath("weston") && XServer::Available(); }

Weston::Weston(XServer& x) : x_(x) {
  std::string dir = (std::filesystem::temp_directory_path() / "tarvol-weston-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) throw std::runtime_error("cannot make a runtime directory");
  runtimeDir_ = dir;
  // The output leaves a strip of the screen free at the right and the
  // bottom, for the pointer to enter it from (see below).
  const Geometry screen = x_.GeometryOf(DefaultRootWindow(x_.Connection()));
  output_ = {0, 0, screen.width - kStrip, screen.height - kStrip};
  weston_.emplace(std::vector<std::string>{"weston", "--backend=x11-backend.so", "--use-pixman", "--socket=wayland-0",
                                           "--width=" + std::to_string(output_.width),
                                           "--height=" + std::to_string(output_.height),
                                           "--config=" TARVOL_WESTON_INI},
                  std::vector<std::string>{"DISPLAY=" + x_.Name(), "XDG_RUNTIME_DIR=" + runtimeDir_,
                                           "WAYLAND_DISPLAY=", "WAYLAND_SOCKET="},
                  -1, true);
  // Ready once it listens and its output shows the background.
  const bool ready = WaitFor([&] {
    if (!std::filesystem::exists(runtimeDir_ + "/wayland-0")) return false;
    return x_.Shoot({output_.width / 2, output_.height / 2, 1, 1}).pixels[0] == kBackground;
  });
  if (!ready) {
    weston_.reset();
    std::filesystem::remove_all(runtimeDir_);
    throw std::runtime_error("weston did not start on " + x_.Name());
  }
  // Weston's X11 backend takes where the pointer is only when it enters the
  // output's window, and follows it by its moves from there on: the pointer
  // leaves the output and comes back, so that weston's pointer is X's. It
  // waits in the top-left corner, where no window's content goes.
  MovePointer(screen.width - 1, screen.height - 1);
  MovePointer(10, 10);
}

void Weston::MovePointer(int x, int y) {
  Process xdotool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}, {"DISPLAY=" + x_.Name()});
  if (xdotool.WaitForExit() != 0) throw std::runtime_error("xdotool failed");
}

Weston::~Weston() {
  weston_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(runtimeDir_, ignored);
}

std::vector<std::string> Weston::ClientEnvironment() const {
  return {"XDG_RUNTIME_DIR=" + runtimeDir_, "WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM=wayland", "DISPLAY=",
          "QT_SCALE_FACTOR=1", "QT_ENABLE_HIGHDPI_SCALING=0"};
}

Geometry Weston::WindowAround(int x, int y) {
  const Screenshot shot = x_.Shoot(output_);
  const auto window = [&](int px, int py) {
    return px >= 0 && py >= 0 && px < output_.width && py < output_.height && shot.At(px, py) != kBackground;
  };
  int left = x, right = x, top = y, bottom = y;
  while (window(left - 1, y)) --left;
  while (window(right + 1, y)) ++right;
  while (window(x, top - 1)) --top;
  while (window(x, bottom + 1)) ++bottom;
  return {left, top, right - left + 1, bottom - top + 1};
}

void Weston::MovePointerAwayFrom(const Geometry& window) {
  // On the side with more room, 40 pixels in from the corner, so the whole
  // pointer shows.
  const int x = window.x > output_.width - window.x - window.width ? 10 : output_.width - 40;
  const int y = window.y > output_.height - window.y - window.height ? 10 : output_.height - 40;
  MovePointer(x, y);
  // Drawn with the next frame, which also takes it off where it was.
  const bool drawn = WaitFor([&] {
    const Screenshot near = x_.Shoot({x - 5, y - 5, 30, 30});
    for (const std::uint32_t pixel : near.pixels) {
      if (pixel != kBackground) return true;
    }
    return false;
  });
  if (!drawn) throw std::runtime_error("weston does not draw the pointer where it was moved");
}

}  // namespace tarvol::e2e
