// The real program as a Wayland client of weston, whose output the test's
// own Xvfb shows. Weston places new windows where it likes, so the tests
// find the main window by its empty fields, and the About window by its aqua
// bar, and work from there.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <exception>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "app/wayland_title_bar.h"
#include "tests/e2e/field_checks.h"
#include "tests/e2e/weston_session.h"
#include "tests/e2e/x_session.h"

namespace tarvol::e2e {
namespace {

constexpr std::uint32_t kAqua = 0x00FFFF;

class Wayland : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Weston::Available()) GTEST_SKIP() << "weston or Xvfb is not installed";
    ASSERT_NO_THROW(x = std::make_unique<XServer>());
    ASSERT_NO_THROW(weston = std::make_unique<Weston>(*x));
    char path[] = "/tmp/tarvol-wayland-trace-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    trace = path;
    // Qt's log of the Wayland requests, to read what the window asks of
    // the compositor.
    std::vector<std::string> env = weston->ClientEnvironment();
    env.push_back("WAYLAND_DEBUG=client");
    tarvol = std::make_unique<Process>(
        std::vector<std::string>{"sh", "-c", "exec \"$0\" 2>\"$1\"", TARVOL_PROGRAM, trace}, env);
  }

  void TearDown() override {
    tarvol.reset();
    weston.reset();
    x.reset();
    if (!trace.empty()) unlink(trace.c_str());
  }

  // The top-left pixel of the left one of two empty fields side by side.
  std::optional<Point> FindEmptyFields() {
    const Screenshot shot = x->Shoot(weston->Output());
    for (int y = 0; y + kFieldSize <= shot.area.height; ++y) {
      for (int x0 = 0; x0 + kFieldSize <= shot.area.width; ++x0) {
        if (shot.At(x0, y) != kWhite || shot.At(x0 + 1, y + 1) != kWater || shot.At(x0 + 160, y + 160) != kWhite) {
          continue;
        }
        const auto empty = [&](int left) {
          if (left + kFieldSize > shot.area.width) return false;
          Screenshot field{{left, y, kFieldSize, kFieldSize}, {}};
          for (int fy = 0; fy < kFieldSize; ++fy) {
            for (int fx = 0; fx < kFieldSize; ++fx) field.pixels.push_back(shot.At(left + fx, y + fy));
          }
          return EmptyFieldFaults(field).empty();
        };
        if (empty(x0) && empty(x0 + kIPole2.x - kIPole1.x)) return Point{x0, y};
      }
    }
    return std::nullopt;
  }

  // Waits until the main window shows both fields empty, and measures it.
  void WaitForWindow() {
    std::optional<Point> field;
    ASSERT_TRUE(WaitFor([&] { return (field = FindEmptyFields()).has_value(); })) << "no two empty fields on screen";
    window = weston->WindowAround(field->x + 80, field->y + 80);
    client = {window.x, window.y + window.height - kClientHeight};
    ASSERT_EQ(window.width, kClientWidth);
    ASSERT_EQ(field->x, client.x + kIPole1.x);
    ASSERT_EQ(field->y, client.y + kIPole1.y) << "the field is not where the client area puts it";
    weston->MovePointerAwayFrom(window);
  }

  Screenshot ShootField(Point field) {
    return x->Shoot({client.x + field.x, client.y + field.y, kFieldSize, kFieldSize});
  }

  // A click, then the pointer out of the way, as weston draws it.
  void ClickAt(int px, int py) {
    x->Click(px, py);
    weston->MovePointerAwayFrom(window);
  }

  // The menu bar lies right above the client area.
  void ClickMenuBar(int clientX) { ClickAt(client.x + clientX, client.y - 9); }

  // How many buttons the title bar at `top` of a window spanning
  // [left, right) shows: the runs of columns, in the 80 pixels at its right,
  // that differ from the bar's own colour.
  int TitleBarButtons(int left, int right, int top) {
    const Screenshot strip = x->Shoot({right - 80, top + 4, 80, 22});
    const std::uint32_t bar = x->Shoot({left + 40, top + 2, 1, 1}).pixels[0];
    int runs = 0;
    bool inRun = false;
    for (int px = strip.area.x; px < right; ++px) {
      bool drawn = false;
      for (int py = strip.area.y; py < strip.area.y + strip.area.height; ++py) drawn = drawn || strip.At(px, py) != bar;
      if (drawn && !inRun) ++runs;
      inRun = drawn;
    }
    return runs;
  }

  // The first value of a request in the Wayland trace, as written there.
  std::string Requested(const std::string& request) {
    std::ifstream log(trace);
    const std::regex line("xdg_toplevel@[0-9]+\\." + request + "\\((.*)\\)");
    std::smatch match;
    for (std::string text; std::getline(log, text);) {
      if (std::regex_search(text, match, line)) return match[1];
    }
    return "";
  }

  std::unique_ptr<XServer> x;
  std::unique_ptr<Weston> weston;
  std::unique_ptr<Process> tarvol;
  std::string trace;
  Geometry window;
  Point client{0, 0};
};

TEST_F(Wayland, ShowsAFixedSizeWindowWithBothFieldsEmptyAndNoMaximise) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  EXPECT_EQ(EmptyFieldFaults(ShootField(kIPole1)), "");
  EXPECT_EQ(EmptyFieldFaults(ShootField(kIPole2)), "");

  // What the window asks of the compositor: its title, the desktop entry it
  // belongs to, and one size only, the one on screen.
  const std::string size = std::to_string(window.width) + ", " + std::to_string(window.height);
  EXPECT_EQ(Requested("set_title"), "\"Tarvol v.1.0\"");
  EXPECT_EQ(Requested("set_app_id"), "\"io.github.tarvol.tarvol\"");
  EXPECT_EQ(Requested("set_min_size"), size);
  EXPECT_EQ(Requested("set_max_size"), size);

  // Minimise and close: no maximise for a window of fixed size.
  EXPECT_EQ(TitleBarButtons(window.x, window.x + window.width, window.y), 2);
}

TEST_F(Wayland, GameNewAndAClickPlaceAShipPixelExact) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ClickMenuBar(15);                            // Game
  ClickAt(client.x + 20, client.y + 10);       // New, the first item under the bar
  ClickAt(client.x + kIPole1.x + 3 * 16 + 8,   // cell (4, 6)
          client.y + kIPole1.y + 5 * 16 + 8);

  const render::TileSet tiles = render::LoadTileSet();
  const auto placed = [&] {
    const auto cells = ReadField(ShootField(kIPole1), {{"ship", tiles.K_1}, {"water", tiles.Pole}});
    if (!cells) return false;
    for (std::size_t i = 0; i < cells->size(); ++i) {
      if (((*cells)[i] == "ship") != (i == 5 * 10 + 3)) return false;
    }
    return true;
  };
  EXPECT_TRUE(WaitFor(placed)) << "the ship is not shown, alone, in cell (4, 6)";
  EXPECT_EQ(EmptyFieldFaults(ShootField(kIPole2)), "");
  EXPECT_TRUE(tarvol->Running());
}

TEST_F(Wayland, ReferenceOpensTheAboutWindowWithOnlyAClose) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ClickMenuBar(70);  // Reference, right of Game

  // The aqua bar at (152, 65) of the About window, 4 x 96 with a white core.
  const auto findBar = [&]() -> std::optional<Point> {
    const Screenshot shot = x->Shoot(weston->Output());
    for (int py = 0; py + 96 <= shot.area.height; ++py) {
      for (int px = 0; px + 4 <= shot.area.width; ++px) {
        if (shot.At(px, py) == kAqua && shot.At(px + 1, py + 1) == kWhite && shot.At(px + 3, py + 1) == kAqua &&
            shot.At(px, py + 95) == kAqua && shot.At(px + 2, py + 95) == kAqua) {
          return Point{px, py};
        }
      }
    }
    return std::nullopt;
  };
  std::optional<Point> bar;
  ASSERT_TRUE(WaitFor([&] { return (bar = findBar()).has_value(); })) << "no About window on screen";
  const Point about{bar->x - 152, bar->y - 65};
  const Screenshot shot = x->Shoot({about.x, about.y, 494, 225});
  EXPECT_EQ(shot.At(about.x + 152, about.y + 190), 0xFF0000u);  // the red bar's outline
  EXPECT_EQ(shot.At(about.x + 153, about.y + 190), kWhite);     // and its white core
  EXPECT_NE(shot.At(about.x + 70, about.y + 100), shot.At(about.x + 480, about.y + 60));  // the picture

  // Its title bar, right above it, offers only close; which closes it.
  const int titleTop = about.y - kOwnTitleBarHeight;
  EXPECT_EQ(TitleBarButtons(about.x, about.x + 494, titleTop), 1);
  x->Click(about.x + 494 - 8 - 9, titleTop + kOwnTitleBarHeight / 2);
  EXPECT_TRUE(WaitFor([&] { return !findBar().has_value(); })) << "the About window did not close";
  EXPECT_TRUE(tarvol->Running());
}

TEST_F(Wayland, TheTitleBarsCloseButtonEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  x->Click(window.x + window.width - 8 - 9, window.y + 15);
  EXPECT_EQ(tarvol->WaitForExit(), 0);
}

}  // namespace
}  // namespace tarvol::e2e
