// The real program as a Wayland client of real compositors, whose output the
// test's own Xvfb shows: weston and mutter, which leave the title bar to the
// client, and sway and KWin, which draw it. They place new windows as they like, so
// the tests find the main window by its empty fields, and the About window
// by its aqua bar, and work from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "app/widgets/own_title_bar.h"
#include "tests/e2e/field_checks.h"
#include "tests/e2e/wayland_session.h"
#include "tests/e2e/x_session.h"

namespace tarvol::e2e {
namespace {

constexpr std::uint32_t kAqua = 0x00FFFF;
constexpr std::uint32_t kSkyBlue = 0xA6CAF0;
constexpr int kAboutWidth = 494;
constexpr int kAboutHeight = 225;
// The menu bar at 541 pixels under Qt's Fusion style.
constexpr int kMenuBarHeight = 18;

class Wayland : public ::testing::TestWithParam<CompositorKind> {
 protected:
  void SetUp() override {
    std::string missing;
    if (!Compositor::Available(GetParam(), missing)) GTEST_SKIP() << missing;
    ASSERT_NO_THROW(x = std::make_unique<XServer>());
    ASSERT_NO_THROW(compositor = std::make_unique<Compositor>(GetParam(), *x));
    char path[] = "/tmp/tarvol-wayland-trace-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    fchmod(fd, 0666);  // written by the compositor's user
    close(fd);
    trace = path;
    // Qt's log of the Wayland requests, to read what the window asks of
    // the compositor.
    std::vector<std::string> env = compositor->ClientEnvironment();
    env.push_back("WAYLAND_DEBUG=client");
    tarvol = std::make_unique<Process>(
        compositor->ClientCommand(TARVOL_PROGRAM, {"sh", "-c", "exec \"$0\" 2>\"$1\"", "{}", trace}), env);
  }

  void TearDown() override {
    tarvol.reset();
    compositor.reset();
    x.reset();
    if (trace.empty()) return;
    if (HasFailure()) {
      // What the program last asked and heard, for the failure's diagnosis.
      std::ifstream log(trace);
      std::vector<std::string> lines;
      for (std::string line; std::getline(log, line);) lines.push_back(line);
      const std::size_t from = lines.size() > kTraceTail ? lines.size() - kTraceTail : 0;
      std::string tail;
      for (std::size_t i = from; i < lines.size(); ++i) tail += lines[i] + "\n";
      ADD_FAILURE() << "the end of the program's Wayland trace:\n" << tail;
    }
    unlink(trace.c_str());
  }

  static constexpr std::size_t kTraceTail = 80;

  // The top-left pixel of the left one of two empty fields side by side.
  std::optional<Point> FindEmptyFields() {
    const Screenshot shot = x->Shoot(compositor->Output());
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
    client = {field->x - kIPole1.x, field->y - kIPole1.y};
    // The window's surface: the client area, the menu bar above it, and our
    // own title bar above that where the compositor draws none.
    const int top = client.y - kMenuBarHeight - (compositor->DrawsTitleBars() ? 0 : kOwnTitleBarHeight);
    window = {client.x, top, kClientWidth, client.y + kClientHeight - top};
    const Geometry drawn = compositor->WindowAround(field->x + 80, field->y + 80);
    if (!compositor->DrawsTitleBars()) {
      ASSERT_EQ(drawn.x, window.x) << "the window reaches left of its client area";
      ASSERT_EQ(drawn.width, window.width);
      ASSERT_EQ(drawn.y, window.y) << "the window's top is not its own title bar's";
      ASSERT_EQ(drawn.height, window.height);
    }
    compositor->MovePointerAwayFrom(window);
  }

  // The About window's client area, by its aqua bar at (152, 65), 4 x 96
  // with a white core.
  std::optional<Point> FindAbout() {
    const Screenshot shot = x->Shoot(compositor->Output());
    for (int py = 0; py + 96 <= shot.area.height; ++py) {
      for (int px = 0; px + 4 <= shot.area.width; ++px) {
        if (shot.At(px, py) == kAqua && shot.At(px + 1, py + 1) == kWhite && shot.At(px + 3, py + 1) == kAqua &&
            shot.At(px, py + 95) == kAqua && shot.At(px + 2, py + 95) == kAqua) {
          return Point{px - 152, py - 65};
        }
      }
    }
    return std::nullopt;
  }

  // Whether the title bar right above a client area at `topLeft`, `width`
  // wide, shows its window active: the compositor's in its focused colour,
  // ours with the title in full black, not dimmed.
  bool ShownActive(Point topLeft, int width) {
    if (compositor->DrawsTitleBars()) {
      return x->Shoot({topLeft.x + 4, topLeft.y - 5, 1, 1}).pixels[0] == Compositor::kSwayFocusedTitle;
    }
    const int barTop = topLeft.y - kOwnTitleBarHeight;
    const Screenshot title = x->Shoot({topLeft.x + 40, barTop + 4, width - 100, kOwnTitleBarHeight - 8});
    int darkest = 0xFF;
    for (const std::uint32_t pixel : title.pixels) darkest = std::min(darkest, static_cast<int>(pixel & 0xFF));
    return darkest < 0x40;
  }

  Screenshot ShootField(Point field) {
    return x->Shoot({client.x + field.x, client.y + field.y, kFieldSize, kFieldSize});
  }

  // A click, then the pointer out of the way, as compositors draw it.
  void ClickAt(int px, int py) {
    x->Click(px, py);
    compositor->MovePointerAwayFrom(window);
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
    // libwayland writes an object as xdg_toplevel@21 up to 1.22, as
    // xdg_toplevel#21 from 1.23 on.
    const std::regex line("xdg_toplevel[@#][0-9]+\\." + request + "\\((.*)\\)");
    std::smatch match;
    for (std::string text; std::getline(log, text);) {
      if (std::regex_search(text, match, line)) return match[1];
    }
    return "";
  }

  std::unique_ptr<XServer> x;
  std::unique_ptr<Compositor> compositor;
  std::unique_ptr<Process> tarvol;
  std::string trace;
  Geometry window;
  Point client{0, 0};
};

TEST_P(Wayland, ShowsAFixedSizeWindowWithBothFieldsEmptyAndOneTitleBarWithoutMaximise) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  EXPECT_EQ(EmptyFieldFaults(ShootField(kIPole1)), "");
  EXPECT_EQ(EmptyFieldFaults(ShootField(kIPole2)), "");

  // What the window asks of the compositor: its title, the desktop entry it
  // belongs to, and one size only, the one on screen, so that no resize is
  // offered.
  const std::string size = std::to_string(window.width) + ", " + std::to_string(window.height);
  EXPECT_EQ(Requested("set_title"), "\"Tarvol v.1.0\"");
  EXPECT_EQ(Requested("set_app_id"), "\"io.github.tarvol.tarvol\"");
  EXPECT_EQ(Requested("set_min_size"), size);
  EXPECT_EQ(Requested("set_max_size"), size);

  if (compositor->DrawsTitleBars()) {
    // Sway's bar, with no buttons at all, right above the menu bar; the
    // window draws none of its own (its surface is the menu bar and the
    // client area alone, as the size above says).
    EXPECT_TRUE(ShownActive({window.x, window.y}, window.width)) << "no focused sway title bar above the window";
  } else {
    // Ours, the only one: minimise and close, no maximise for a window of
    // fixed size, and a double click on it leaves the window as it was.
    EXPECT_EQ(TitleBarButtons(window.x, window.x + window.width, window.y), 2);
    x->DoubleClick(window.x + window.width / 2, window.y + 15);
    compositor->MovePointerAwayFrom(window);
    std::optional<Point> field;
    ASSERT_TRUE(WaitFor([&] { return (field = FindEmptyFields()).has_value(); }));
    EXPECT_EQ(field->x, client.x + kIPole1.x);
    EXPECT_EQ(field->y, client.y + kIPole1.y);
    EXPECT_EQ(TitleBarButtons(window.x, window.x + window.width, window.y), 2);
  }
}

TEST_P(Wayland, GameNewAndAClickPlaceAShipPixelExact) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ClickMenuBar(15);                       // Game
  ClickAt(client.x + 20, client.y + 10);  // New, the first item under the bar
  ClickAt(client.x + kIPole1.x + CellCentre(4), client.y + kIPole1.y + CellCentre(6));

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

TEST_P(Wayland, ReferenceOpensTheAboutWindowWithOnlyAClose) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ClickMenuBar(70);  // Reference, right of Game

  std::optional<Point> about;
  ASSERT_TRUE(WaitFor([&] { return (about = FindAbout()).has_value(); })) << "no About window on screen";
  const Screenshot shot = x->Shoot({about->x, about->y, kAboutWidth, kAboutHeight});
  EXPECT_EQ(shot.At(about->x + 152, about->y + 190), 0xFF0000u);                              // the red bar's outline
  EXPECT_EQ(shot.At(about->x + 153, about->y + 190), kWhite);                                 // and its white core
  EXPECT_NE(shot.At(about->x + 70, about->y + 100), shot.At(about->x + 480, about->y + 60));  // the picture

  if (compositor->DrawsTitleBars()) {
    EXPECT_TRUE(ShownActive(*about, kAboutWidth)) << "no focused sway title bar above the About window";
    compositor->CloseFocusedWindow();
  } else {
    // Its title bar, right above it, offers only close; which closes it.
    const int titleTop = about->y - kOwnTitleBarHeight;
    EXPECT_EQ(TitleBarButtons(about->x, about->x + kAboutWidth, titleTop), 1);
    x->Click(about->x + kAboutWidth - 8 - 9, titleTop + kOwnTitleBarHeight / 2);
  }
  EXPECT_TRUE(WaitFor([&] { return !FindAbout().has_value(); })) << "the About window did not close";
  EXPECT_TRUE(tarvol->Running());
}

// A click on the blocked main window leaves the About window active within
// half a second, in front all along (no picture shows the main window over
// it, nor it gone, nor it closing and opening again), and where the player
// had moved it.
TEST_P(Wayland, AClickOnTheBlockedMainWindowBringsTheAboutWindowForward) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ClickMenuBar(70);  // Reference
  std::optional<Point> opened;
  ASSERT_TRUE(WaitFor([&] { return (opened = FindAbout()).has_value(); })) << "no About window on screen";
  ASSERT_TRUE(WaitFor([&] { return ShownActive(*opened, kAboutWidth); })) << "the About window is not active";

  // Moved by its title bar, as a player moves it, 60 pixels towards the
  // screen's middle.
  const int dx = opened->x > compositor->Output().width / 2 ? -60 : 60;
  const int dy = opened->y > compositor->Output().height / 2 ? -60 : 60;
  const Point grip{opened->x + kAboutWidth / 2, opened->y - 12};
  Process drag({"xdotool",
                "mousemove",
                std::to_string(grip.x),
                std::to_string(grip.y),
                "mousedown",
                "1",
                "sleep",
                "0.2",
                "mousemove",
                std::to_string(grip.x + dx / 2),
                std::to_string(grip.y + dy / 2),
                "sleep",
                "0.2",
                "mousemove",
                std::to_string(grip.x + dx),
                std::to_string(grip.y + dy),
                "sleep",
                "0.2",
                "mouseup",
                "1"},
               {"DISPLAY=" + x->Name()});
  ASSERT_EQ(drag.WaitForExit(), 0);
  const Point moved{opened->x + dx, opened->y + dy};
  ASSERT_TRUE(WaitFor([&] {
    const auto about = FindAbout();
    return about && about->x == moved.x && about->y == moved.y;
  })) << "the About window did not move by its title bar";
  compositor->MovePointerAwayFrom({moved.x, moved.y, kAboutWidth, kAboutHeight});
  ASSERT_TRUE(WaitFor([&] { return ShownActive(moved, kAboutWidth); })) << "the moved About window is not active";
  const Geometry area{moved.x, moved.y, kAboutWidth, kAboutHeight};
  const Screenshot shown = x->Shoot(area);

  // A corner of the main window's client area that the About window, title
  // bar and all, leaves free.
  const Geometry covered{moved.x - 10, moved.y - 40, kAboutWidth + 20, kAboutHeight + 50};
  std::optional<Point> free;
  for (const Point corner : {Point{client.x + 3, client.y + 3}, Point{client.x + kClientWidth - 4, client.y + 3},
                             Point{client.x + 3, client.y + kClientHeight - 4},
                             Point{client.x + kClientWidth - 4, client.y + kClientHeight - 4}}) {
    const bool under = corner.x >= covered.x && corner.x < covered.x + covered.width && corner.y >= covered.y &&
                       corner.y < covered.y + covered.height;
    if (!under && !free) free = corner;
  }
  ASSERT_TRUE(free.has_value()) << "the About window covers the main window";
  // Two clicks: pressed and released together, as a quick hand or a
  // program that clicks for the player sends them, and a tenth of a second
  // apart. The pointer stays there, off the About window.
  for (const char* held : {"0", "0.1"}) {
    SCOPED_TRACE(std::string("button held ") + held + " s");
    Process click({"xdotool", "mousemove", std::to_string(free->x), std::to_string(free->y), "mousedown", "1", "sleep",
                   held, "mouseup", "1"},
                  {"DISPLAY=" + x->Name()});
    ASSERT_EQ(click.WaitForExit(), 0);
    const auto clicked = std::chrono::steady_clock::now();

    // Watched for a second: the About window's inside does not change, and
    // it is the active window from half a second on. Sway raises a clicked
    // window as the button goes down, before the program hears of it: the
    // main window may show over the About window for a frame or two.
    const auto glimpse = GetParam() == CompositorKind::Sway ? 50ms : 0ms;
    std::optional<std::chrono::steady_clock::time_point> firstChanged;
    std::chrono::steady_clock::time_point lastChanged;
    std::optional<bool> activeAtHalf;
    while (std::chrono::steady_clock::now() - clicked < 1s) {
      if (x->Shoot(area).pixels != shown.pixels) {
        lastChanged = std::chrono::steady_clock::now();
        if (!firstChanged) firstChanged = lastChanged;
      }
      if (!activeAtHalf && std::chrono::steady_clock::now() - clicked >= 500ms) {
        activeAtHalf = ShownActive(moved, kAboutWidth);
      }
    }
    if (firstChanged) {
      const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(lastChanged - *firstChanged);
      EXPECT_TRUE(glimpse.count() > 0 && span <= glimpse)
          << "for " << span.count() << " ms after the click the pictures do not show the About window whole";
    }
    EXPECT_TRUE(activeAtHalf.value_or(false)) << "the About window is not active half a second after the click";
    EXPECT_TRUE(ShownActive(moved, kAboutWidth)) << "the About window is not active a second after the click";
    const auto about = FindAbout();
    ASSERT_TRUE(about.has_value()) << "no About window on screen";
    EXPECT_EQ(about->x, moved.x) << "the About window did not stay where the player had put it";
    EXPECT_EQ(about->y, moved.y) << "the About window did not stay where the player had put it";
  }
  EXPECT_TRUE(tarvol->Running());
}

// A compositor's own ways of maximising the focused window, whatever size it
// asks for: weston's Super+Shift+M (after which weston drops a client that
// commits another size), KWin's Meta+PgUp and a double click on its title
// bar. The game gives the state back without committing under it: a click
// and a key later (each of which repaints), it runs on, its window where it
// was and of its size.
TEST_P(Wayland, TheCompositorsMaximiseBindingsThenAClickAndAKeyLeaveTheGameAliveAndUnchanged) {
  const std::map<CompositorKind, std::vector<std::string>> bindings{
      {CompositorKind::Weston, {"super+shift+m"}},
      {CompositorKind::KWin, {"super+Prior", "title bar double click"}},
  };
  if (!bindings.count(GetParam())) GTEST_SKIP() << "no maximise binding of its own";
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  const Point inside{client.x + kIPole2.x + 80, client.y + kIPole2.y + 80};
  const Geometry before = compositor->WindowAround(inside.x, inside.y);
  for (const std::string& binding : bindings.at(GetParam())) {
    SCOPED_TRACE(binding);
    if (binding == "title bar double click") {
      x->DoubleClick(window.x + window.width / 2, window.y - 10);
      compositor->MovePointerAwayFrom(window);
    } else {
      Process keys({"xdotool", "key", binding}, {"DISPLAY=" + x->Name()});
      ASSERT_EQ(keys.WaitForExit(), 0);
    }
    std::this_thread::sleep_for(500ms);
    ClickAt(client.x + kIPole1.x + 8, client.y + kIPole1.y + 8);  // the People field, which now has the keys
    Process key({"xdotool", "key", "Right"}, {"DISPLAY=" + x->Name()});
    ASSERT_EQ(key.WaitForExit(), 0);
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(tarvol->Running()) << "the program ended with status " << tarvol->WaitForExit(0ms).value_or(-1);
    // The Computer field, which the keys leave alone, is where it was and
    // empty; the window around it is as large as before.
    EXPECT_TRUE(WaitFor([&] { return EmptyFieldFaults(ShootField(kIPole2)).empty(); }))
        << EmptyFieldFaults(ShootField(kIPole2));
    const Geometry drawn = compositor->WindowAround(inside.x, inside.y);
    EXPECT_EQ(drawn.x, before.x);
    EXPECT_EQ(drawn.y, before.y);
    EXPECT_EQ(drawn.width, before.width);
    EXPECT_EQ(drawn.height, before.height);
  }
}

// A right click on our title bar asks the compositor for its window menu, at
// the place of the click; it is the compositor's to show (mutter offers one,
// weston none).
TEST_P(Wayland, ARightClickOnOurTitleBarAsksForTheCompositorsWindowMenu) {
  if (compositor->DrawsTitleBars()) GTEST_SKIP() << "the compositor's title bar, not ours";
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  Process click({"xdotool", "mousemove", std::to_string(window.x + 200), std::to_string(window.y + 15), "click", "3"},
                {"DISPLAY=" + x->Name()});
  ASSERT_EQ(click.WaitForExit(), 0);
  ASSERT_TRUE(WaitFor([&] { return !Requested("show_window_menu").empty(); })) << "no show_window_menu request";
  const std::string request = Requested("show_window_menu");
  EXPECT_EQ(request.substr(request.rfind(", ", request.rfind(", ") - 1) + 2), "200, 15") << request;
  Process escape({"xdotool", "key", "Escape"}, {"DISPLAY=" + x->Name()});
  ASSERT_EQ(escape.WaitForExit(), 0);
  EXPECT_TRUE(tarvol->Running());
}

// The compositor gone, the program ends with the status of a lost display,
// not with Game > Exit's, and says why.
TEST_P(Wayland, ALostCompositorEndsTheProgramWithItsOwnStatus) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  compositor.reset();
  EXPECT_EQ(tarvol->WaitForExit(), 69);
  std::ifstream log(trace);
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("tarvol: the connection to the display was lost"), std::string::npos);
}

TEST_P(Wayland, ClosingTheMainWindowEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  if (compositor->DrawsTitleBars()) {
    compositor->CloseFocusedWindow();
  } else {
    x->Click(window.x + window.width - 8 - 9, window.y + 15);  // our title bar's close button
  }
  EXPECT_EQ(tarvol->WaitForExit(), 0);
}

TEST_P(Wayland, OurTitleBarsMinimiseButtonTakesTheWindowOffTheScreen) {
  if (compositor->DrawsTitleBars()) GTEST_SKIP() << "the compositor's title bar, not ours";
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  x->Click(window.x + window.width - 8 - 18 - 5 - 9, window.y + 15);
  compositor->MovePointerAwayFrom(window);
  EXPECT_TRUE(WaitFor([&] { return !FindEmptyFields().has_value(); })) << "the window is still shown";
  EXPECT_TRUE(tarvol->Running());
}

TEST_P(Wayland, GameExitEndsWithStatusOne) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ClickMenuBar(15);  // Game
  // Exit is its last item: the drop-down ends where Panel1's sky blue shows
  // again, in the strip left of the People field.
  const auto bottom = [&]() -> std::optional<int> {
    const Screenshot strip = x->Shoot({client.x + 12, client.y, 1, kIPole1.y + 100});
    if (strip.At(client.x + 12, client.y + 12) == kSkyBlue) return std::nullopt;  // not open yet
    for (int py = client.y + 12; py < client.y + kIPole1.y + 100; ++py) {
      if (strip.At(client.x + 12, py) == kSkyBlue) return py;
    }
    return std::nullopt;
  };
  // Read until two shots agree: a drop-down still being drawn ends too high.
  std::optional<int> menuBottom;
  std::optional<int> previous;
  ASSERT_TRUE(WaitFor([&] {
    menuBottom = bottom();
    const bool settled = menuBottom.has_value() && menuBottom == previous;
    previous = menuBottom;
    return settled;
  })) << "Game did not open";
  ClickAt(client.x + 20, *menuBottom - 10);
  EXPECT_EQ(tarvol->WaitForExit(), 1);
}

INSTANTIATE_TEST_SUITE_P(Compositors, Wayland,
                         ::testing::Values(CompositorKind::Weston, CompositorKind::Mutter, CompositorKind::Sway,
                                           CompositorKind::KWin),
                         [](const ::testing::TestParamInfo<CompositorKind>& compositor) {
                           return NameOf(compositor.param);
                         });

}  // namespace
}  // namespace tarvol::e2e
