// The Windows build's tarvol.exe under Wine, in a private Xvfb with no window
// manager, played as a person would play it; and under openbox, what the
// window manager may do with its windows. The Windows build's tests run
// this program with TARVOL_WINDOWS_FOLDER (the folder a player unzips) and
// TARVOL_WINE (tests/wine/wine.sh), and TARVOL_WINDOW_STYLE
// (tests/wine/window_style.cpp, which prints how Windows sees a window
// and maximises it as other programs do);
// without them every test skips. Wine's
// prefix is made for these tests in a temporary folder, with the Xvfb as its
// display from the start: Wine's desktop process, which the first program
// of a prefix starts, keeps the display it was started with. The About
// window's place, and a maximise of either window by another program, are
// tried on small screens at 96 and 192 dpi.
//
// Under Wine with no window manager the X window of a top-level window is its
// Windows client area: the menu bar, which Qt draws inside the client area,
// and under it the layout's 541 x 285.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "render/tile.h"
#include "tests/e2e/field_checks.h"
#include "tests/e2e/main_window_fixture.h"
#include "tests/e2e/shared_x_server.h"
#include "tests/e2e/x_session.h"

namespace tarvol::e2e {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Wine and Qt take a few seconds to start.
constexpr std::chrono::seconds kStart = 60s;

std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The names tests/wine/window_style.cpp prints for the program's window
// of this title, as Windows sees it: its style bits, DPI awareness, state
// and rectangles; after `action` (a maximise, as other programs send it)
// when one is given. Run in the program's own prefix, where Windows knows
// its windows.
std::set<std::string> WindowsStyle(const std::string& prefix, const std::string& display, const std::string& title,
                                   const std::string& action = "") {
  const std::string command = "DISPLAY=" + Quoted(display) + " bash " + Quoted(Env("TARVOL_WINE")) + " run " +
                              Quoted(prefix) + " " + Quoted(Env("TARVOL_WINDOW_STYLE")) + " " + Quoted(title) +
                              (action.empty() ? "" : " " + Quoted(action));
  std::set<std::string> names;
  std::string output;
  // Wine itself now and then fails to start a second program in a prefix on
  // a busy machine (an exit status that is neither the program's 0 nor its
  // 1 for "no such window"): that start is tried again, the program's own
  // answers never are.
  for (int attempt = 0; attempt < 3; ++attempt) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return names;
    output.clear();
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    if (status == 0) break;
    std::fprintf(stderr, "window_style.exe %s: exit status %d\n", title.c_str(), WEXITSTATUS(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 1 || attempt == 2) return names;
  }
  std::istringstream words(output);
  for (std::string word; words >> word;) names.insert(word);
  return names;
}

// The Motif hints' functions (the window manager's _MOTIF_WM_HINTS).
constexpr long kMwmHintsFunctions = 1;
constexpr long kMwmFuncAll = 1;
constexpr long kMwmFuncResize = 2;
constexpr long kMwmFuncMinimize = 8;
constexpr long kMwmFuncMaximize = 16;
constexpr long kMwmFuncClose = 32;

// A fixed frame as Wine tells the X server: size hints whose minimum and
// maximum are both the window's size, and Motif functions without resizing
// or maximising; minimising only where the window has a minimise box.
std::string FixedFrameFaults(XServer& server, Window window, bool minimise) {
  std::string faults;
  const Geometry size = server.GeometryOf(window);
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(server.Connection(), window, &hints, &supplied) == 0 || (hints.flags & PMinSize) == 0 ||
      (hints.flags & PMaxSize) == 0) {
    faults += "WM_NORMAL_HINTS give no minimum and maximum size; ";
  } else if (hints.min_width != size.width || hints.max_width != size.width || hints.min_height != size.height ||
             hints.max_height != size.height) {
    faults += "WM_NORMAL_HINTS: min " + std::to_string(hints.min_width) + "x" + std::to_string(hints.min_height) +
              ", max " + std::to_string(hints.max_width) + "x" + std::to_string(hints.max_height) + " for a " +
              std::to_string(size.width) + "x" + std::to_string(size.height) + " window; ";
  }
  const std::vector<long> motif = server.Property32(window, "_MOTIF_WM_HINTS");
  if (motif.size() < 2 || (motif[0] & kMwmHintsFunctions) == 0) return faults + "_MOTIF_WM_HINTS name no functions";
  const long functions = motif[1];
  if ((functions & kMwmFuncAll) != 0) faults += "_MOTIF_WM_HINTS allow every function but those named; ";
  if ((functions & kMwmFuncResize) != 0) faults += "_MOTIF_WM_HINTS allow resizing; ";
  if ((functions & kMwmFuncMaximize) != 0) faults += "_MOTIF_WM_HINTS allow maximising; ";
  if ((functions & kMwmFuncClose) == 0) faults += "_MOTIF_WM_HINTS do not allow closing; ";
  if (((functions & kMwmFuncMinimize) != 0) != minimise) {
    faults += minimise ? "_MOTIF_WM_HINTS do not allow minimising; " : "_MOTIF_WM_HINTS allow minimising; ";
  }
  return faults;
}

std::string Joined(const std::set<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += word + " ";
  return joined;
}

// Windows' own view of a window with the thin fixed dialog frame: a caption
// and a system menu, no sizing border, no maximise box, a minimise box only
// where asked for; per-monitor DPI aware, as the manifest and Qt both ask.
void ExpectFixedFrameStyle(const std::set<std::string>& style, bool minimise) {
  ASSERT_FALSE(style.empty()) << "window_style.exe could not read the window";
  SCOPED_TRACE("Windows sees " + Joined(style));
  EXPECT_TRUE(style.contains("WS_CAPTION"));
  EXPECT_TRUE(style.contains("WS_SYSMENU"));
  EXPECT_FALSE(style.contains("WS_THICKFRAME"));
  EXPECT_FALSE(style.contains("WS_MAXIMIZEBOX"));
  EXPECT_EQ(style.contains("WS_MINIMIZEBOX"), minimise);
  // Wine reports version 2 as per monitor.
  EXPECT_TRUE(style.contains("dpi=PerMonitorV2") || style.contains("dpi=PerMonitor"));
}

bool Configured() {
  return !Env("TARVOL_WINDOWS_FOLDER").empty() && !Env("TARVOL_WINE").empty() && !Env("TARVOL_WINDOW_STYLE").empty();
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A Wine prefix of a suite's own in a temporary folder, made with the suite's
// display; an empty answer when it could not be made, with why in `fault`.
std::string MakeWinePrefix(const XServer& server, std::string& fault) {
  char folder[] = "/tmp/tarvol-wine-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    fault = "cannot make a folder for Wine's prefix";
    return {};
  }
  const std::string prefix = std::string(folder) + "/prefix";
  Process create({"bash", Env("TARVOL_WINE"), "create", prefix}, {"DISPLAY=" + server.Name()}, -1, true);
  if (create.WaitForExit(300s) != 0) fault = "Wine could not make its prefix in " + prefix;
  return prefix;
}

void RemoveWinePrefix(const std::string& prefix) {
  if (prefix.empty()) return;
  Process remove({"bash", Env("TARVOL_WINE"), "remove", prefix}, {}, -1, true);
  remove.WaitForExit(60s);
  rmdir(prefix.substr(0, prefix.rfind('/')).c_str());
}

// The unzipped program in the suite's prefix, on the suite's display.
std::unique_ptr<Process> RunTarvol(const XServer& server, const std::string& prefix) {
  return std::make_unique<Process>(
      std::vector<std::string>{"bash", Env("TARVOL_WINE"), "run", prefix, Env("TARVOL_WINDOWS_FOLDER") + "/tarvol.exe"},
      std::vector<std::string>{"DISPLAY=" + server.Name()});
}

class WineProgram : public MainWindowTest {
 protected:
  static void SetUpTestSuite() {
    if (!Configured()) return;
    server.Start([](XServer& x, std::string& fault) { prefix = MakeWinePrefix(x, fault); });
  }
  static void TearDownTestSuite() {
    RemoveWinePrefix(prefix);
    server.Stop();
  }

  void SetUp() override {
    if (!Configured()) {
      GTEST_SKIP() << "no Windows build to run: the Windows build's own tests run this program "
                      "(make test-windows, with a Qt for MinGW in QT_MINGW_PREFIX)";
    }
    if (!XServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server.Up());
    tarvol = RunTarvol(*server, prefix);
  }
  void TearDown() override { tarvol.reset(); }

  XServer& Server() override { return *server; }

  // Opens Game with the pointer and clicks its first or last item.
  void ChooseFromGame(bool last) {
    server->Click(client.x + 15, geometry.y + MenuBarHeight() / 2);
    std::optional<Geometry> menu;
    ASSERT_TRUE(WaitFor([&] {
      for (const Window popup : server->Popups()) {
        const Geometry where = server->GeometryOf(popup);
        if (where.width > 20 && where.height > 20) menu = where;
      }
      return menu.has_value();
    })) << "Game did not open";
    server->Click(menu->x + 20, last ? menu->y + menu->height - 10 : menu->y + 10);
  }

  // Whether the cell at a tile origin of a field shows exactly this tile.
  bool ShowsTile(Point field, int col, int row, const render::Tile& tile) {
    const Point cell{client.x + field.x + render::TileOrigin(col), client.y + field.y + render::TileOrigin(row)};
    return e2e::ShowsTile(server->Shoot({cell.x, cell.y, 15, 15}), cell, tile);
  }

  static SharedXServer server;
  static std::string prefix;
};

SharedXServer WineProgram::server;
std::string WineProgram::prefix;

// The window is 541 wide and the menu bar plus 285 high; Panel1's top bevel
// (white, raised) starts on the first row under the menu bar, so the 285 are
// all under it; both fields are water and grid where the layout puts them.
TEST_F(WineProgram, ShowsA541By285ClientUnderItsMenuBarWithBothFieldsEmpty) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow(kStart));
  EXPECT_GE(MenuBarHeight(), 17);
  const Screenshot edge = server->Shoot({client.x, client.y - 1, kClientWidth, 2});
  int whiteAbove = 0;
  int whiteBelow = 0;
  for (int x = 0; x < kClientWidth - 5; ++x) {
    whiteAbove += edge.At(client.x + x, client.y - 1) == kWhite ? 1 : 0;
    whiteBelow += edge.At(client.x + x, client.y) == kWhite ? 1 : 0;
  }
  EXPECT_EQ(whiteBelow, kClientWidth - 5) << "the first row under the menu bar is not Panel1's top bevel";
  EXPECT_LT(whiteAbove, kClientWidth - 5) << "the menu bar's last row is Panel1's bevel: the client is not 285 high";
  EXPECT_EQ(EmptyFieldFaults(kIPole1), "");
  EXPECT_EQ(EmptyFieldFaults(kIPole2), "");
}

TEST_F(WineProgram, GameExitEndsWithStatusOne) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow(kStart));
  ASSERT_NO_FATAL_FAILURE(ChooseFromGame(true));
  EXPECT_EQ(tarvol->WaitForExit(30s), 1);
}

TEST_F(WineProgram, ClosingTheWindowEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow(kStart));
  server->AskToClose(*window);
  EXPECT_EQ(tarvol->WaitForExit(30s), 0);
}

// Game > New by the pointer, a fleet of ten, one shot: the shell falls into
// the target cell tile by tile, and when the exchange has come to rest every
// cell of both fields shows exactly one of the game's tiles, each where the
// rules allow it.
TEST_F(WineProgram, TenShipsAndAShotShowTheirTilesPixelExact) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow(kStart));
  ASSERT_NO_FATAL_FAILURE(ChooseFromGame(false));
  const render::TileSet tiles = render::LoadTileSet();
  const std::vector<bool> fleet = TenShips();
  ASSERT_NO_FATAL_FAILURE(PlaceFleet(fleet, tiles));

  ClickCell(kIPole2, 5, 5);
  const auto shellFalling = [&] {
    for (const render::Tile* shell : {&tiles.B1, &tiles.B2, &tiles.B3, &tiles.B4}) {
      if (ShowsTile(kIPole2, 5, 5, *shell)) return true;
    }
    return false;
  };
  EXPECT_TRUE(WaitFor(shellFalling)) << "no falling shell was drawn in the target cell";

  FieldsAtRest rest = BothFieldsAtRest(tiles);
  ASSERT_TRUE(WaitFor(std::ref(rest), 60s)) << "the exchange did not come to rest with only whole tiles shown";
  ExpectOneShotOutcome(rest, fleet, 44);
  EXPECT_TRUE(tarvol->Running());
}

// Reference opens the About window, 494 x 225, with the framed picture and
// the two bars drawn; closing it gives the game back.
TEST_F(WineProgram, ReferenceShowsTheAboutWindowWithItsPicture) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow(kStart));
  ASSERT_NO_FATAL_FAILURE(OpenReference(30s));
  ExpectAboutDrawnThenClosed(server->GeometryOf(*about));
}

// Both windows have the thin fixed frame: Windows reports no sizing border
// and no maximise box, and Wine tells the X server a fixed size and no
// resizing or maximising; the main window keeps its minimise box, the About
// window has close only.
TEST_F(WineProgram, BothWindowsHaveAFixedFrameWithoutMaximise) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow(kStart));
  EXPECT_EQ(FixedFrameFaults(*server, *window, true), "");
  ExpectFixedFrameStyle(WindowsStyle(prefix, server->Name(), "Tarvol v.1.0"), true);

  ASSERT_NO_FATAL_FAILURE(OpenReference(30s));
  EXPECT_EQ(FixedFrameFaults(*server, *about, false), "");
  ExpectFixedFrameStyle(WindowsStyle(prefix, server->Name(), "Reference"), false);
}

// "left,top,right,bottom" after "name=" among window_style.exe's words.
std::optional<std::array<long, 4>> RectNamed(const std::set<std::string>& words, const std::string& name) {
  for (const std::string& word : words) {
    if (!word.starts_with(name + "=")) continue;
    std::array<long, 4> rect{};
    if (std::sscanf(word.c_str() + name.size() + 1, "%ld,%ld,%ld,%ld", &rect[0], &rect[1], &rect[2], &rect[3]) == 4) {
      return rect;
    }
  }
  return std::nullopt;
}

// A screen's size and dots per inch.
struct WineScreen {
  int width;
  int height;
  int dpi;
};

// Small screens, where the About window's place reaches past the bottom and
// the right, at 96 and 192 dpi.
constexpr std::array<WineScreen, 2> kSmallScreens{{{1024, 640, 96}, {1920, 1200, 192}}};

std::string ScreenName(const ::testing::TestParamInfo<WineScreen>& param) {
  return std::to_string(param.param.width) + "x" + std::to_string(param.param.height) + "At" +
         std::to_string(param.param.dpi) + "Dpi";
}

// The program on a screen of a size and dots per inch of its own, in a Wine
// prefix made for it with that screen.
class WineOnScreen : public ::testing::TestWithParam<WineScreen> {
 protected:
  void SetUp() override {
    if (!Configured()) GTEST_SKIP() << "no Windows build to run (make test-windows)";
    if (!XServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    screen = GetParam();
    scale = screen.dpi / 96.0;
    server.emplace(screen.width, screen.height);
    std::string fault;
    prefix = MakeWinePrefix(*server, fault);
    ASSERT_EQ(fault, "");
    Process dpi({"bash", Env("TARVOL_WINE"), "dpi", prefix, std::to_string(screen.dpi)}, {"DISPLAY=" + server->Name()},
                -1, true);
    ASSERT_EQ(dpi.WaitForExit(120s), 0) << "Wine did not take " << screen.dpi << " dpi";
    tarvol = RunTarvol(*server, prefix);
    ASSERT_TRUE(WaitFor([&] { return (main = server->FindWindow("Tarvol v.1.0")).has_value(); }, kStart));
  }
  void TearDown() override {
    tarvol.reset();
    RemoveWinePrefix(prefix);
  }

  // Windows' view of the program's window of this title (window_style.exe),
  // after `command` when one is given.
  std::set<std::string> Windows(const std::string& title, const std::string& command = "") {
    return WindowsStyle(prefix, server->Name(), title, command);
  }

  // Clicks "Reference" on the menu bar, at the top of the client right of
  // "Game" at the screen's scale, until the About window is there.
  std::optional<Window> OpenReference() {
    const Geometry where = server->GeometryOf(*main);
    std::optional<Window> about;
    WaitFor(
        [&] {
          if ((about = server->FindWindow("Reference"))) return true;
          server->Click(where.x + static_cast<int>(70 * scale), where.y + static_cast<int>(9 * scale));
          return WaitFor([&] { return (about = server->FindWindow("Reference")).has_value(); }, 3s);
        },
        30s);
    return about;
  }

  // The About window closes, then the main window, and the program ends as
  // closing it ends it.
  void ExpectBothCloseWithStatusZero() {
    if (const std::optional<Window> about = server->FindWindow("Reference")) server->AskToClose(*about);
    ASSERT_TRUE(WaitFor([&] { return !server->FindWindow("Reference").has_value(); }));
    server->AskToClose(*main);
    EXPECT_EQ(tarvol->WaitForExit(30s), 0);
  }

  WineScreen screen{};
  double scale = 1;
  std::optional<XServer> server;
  std::string prefix;
  std::unique_ptr<Process> tarvol;
  std::optional<Window> main;
};

// The About window's place, (522, 507), reaches past the bottom and the
// right of a small screen: it is pulled onto the screen, its frame and all,
// whatever the screen's dots per inch. Windows' own view of its outer
// rectangle and the screen's work area.
class WineAboutOnScreen : public WineOnScreen {};

TEST_P(WineAboutOnScreen, AboutStaysInsideTheWorkArea) {
  ASSERT_TRUE(OpenReference()) << "Reference did not open";
  std::optional<std::array<long, 4>> outer;
  std::optional<std::array<long, 4>> work;
  std::set<std::string> words;
  WaitFor([&] {
    words = Windows("Reference");
    outer = RectNamed(words, "window");
    work = RectNamed(words, "work");
    return outer && work && (*outer)[1] != (*outer)[3];
  });
  ASSERT_TRUE(outer && work) << "window_style.exe could not read the About window";
  SCOPED_TRACE("Windows sees " + Joined(words));
  EXPECT_EQ(work, (std::array<long, 4>{0, 0, screen.width, screen.height})) << "no taskbar here: the whole screen";
  EXPECT_GE((*outer)[0], (*work)[0]);
  EXPECT_GE((*outer)[1], (*work)[1]);
  EXPECT_LE((*outer)[2], (*work)[2]) << "the About window reaches past the right of the work area";
  EXPECT_LE((*outer)[3], (*work)[3]) << "the About window reaches past the bottom of the work area";
  // Pulled only as far as it must: up to meet the bottom edge (to the pixel
  // that rounding a scaled size may leave), and left only where its place
  // would reach past the right edge.
  EXPECT_GE((*outer)[3], (*work)[3] - 1) << "pulled further up than it must";
  const long left = std::lround(522 * scale);
  EXPECT_TRUE((*outer)[0] == left || (*outer)[2] >= (*work)[2] - 1)
      << "neither at its place's left edge nor pulled just inside the right edge";
  ExpectBothCloseWithStatusZero();
}

INSTANTIATE_TEST_SUITE_P(SmallScreens, WineAboutOnScreen, ::testing::ValuesIn(kSmallScreens), ScreenName);

// Another program maximises one of the game's windows the ways scripts and
// window tools do (the window menu's command, WM_SYSCOMMAND SC_MAXIMIZE, and
// ShowWindow(SW_MAXIMIZE)); neither window offers it. The state is given
// back at once: Windows no longer sees the window maximised, its outer and
// client rectangles are as before, in the same place; its X window keeps
// its size and place; and every pixel of it, the main window's status bar
// panels among them, shows what it showed before. The main window also
// with the About window open over it: blocked, it ignores the window menu's
// command, but ShowWindow maximises it all the same.
struct MaximiseCase {
  const char* title;
  const char* command;
  bool aboutOpen;
  // The window's client width at 96 dpi.
  int width;
};

class WineMaximise : public WineOnScreen {
 protected:
  // The window's pixels once they have stood still for a second: a window
  // is mapped a moment before it is drawn, and the About window is drawn
  // over what the screen showed there.
  std::optional<Screenshot> SteadyShot(const Geometry& where) {
    std::optional<Screenshot> shot;
    auto since = std::chrono::steady_clock::now();
    const bool steady = WaitFor([&] {
      Screenshot next = server->Shoot(where);
      if (!shot || shot->pixels != next.pixels) {
        shot = std::move(next);
        since = std::chrono::steady_clock::now();
      }
      return std::chrono::steady_clock::now() - since >= 1s;
    });
    return steady ? shot : std::nullopt;
  }
};

TEST_P(WineMaximise, IsGivenBackAtOnceAtTheSameSizeAndPlace) {
  constexpr int kAboutWidth = 494;
  constexpr std::array<MaximiseCase, 5> kCases{{
      {"Tarvol v.1.0", "SC_MAXIMIZE", false, kClientWidth},
      {"Tarvol v.1.0", "SW_MAXIMIZE", false, kClientWidth},
      {"Reference", "SC_MAXIMIZE", true, kAboutWidth},
      {"Reference", "SW_MAXIMIZE", true, kAboutWidth},
      {"Tarvol v.1.0", "SW_MAXIMIZE", true, kClientWidth},
  }};
  for (const MaximiseCase& row : kCases) {
    SCOPED_TRACE(std::string(row.title) + " by " + row.command + (row.aboutOpen ? " with About open" : ""));
    if (row.aboutOpen && !server->FindWindow("Reference")) {
      ASSERT_TRUE(OpenReference()) << "Reference did not open";
    }
    const std::optional<Window> target = server->FindWindow(row.title);
    ASSERT_TRUE(target);
    const Geometry where = server->GeometryOf(*target);
    const std::optional<Screenshot> before = SteadyShot(where);
    ASSERT_TRUE(before) << "the window's pixels did not settle";
    const std::set<std::string> normal = Windows(row.title);
    ASSERT_TRUE(normal.contains("zoomed=0")) << "Windows sees " << Joined(normal);
    // With no window manager the X window is the Windows client area: the
    // window's own width at the screen's scale.
    EXPECT_EQ(RectNamed(normal, "client"), (std::array<long, 4>{0, 0, where.width, where.height}))
        << "Windows sees " << Joined(normal);
    EXPECT_EQ(where.width, std::lround(row.width * scale));

    ASSERT_FALSE(Windows(row.title, row.command).empty()) << "window_style.exe could not send " << row.command;
    std::set<std::string> now;
    EXPECT_TRUE(WaitFor(
        [&] {
          now = Windows(row.title);
          return now.contains("zoomed=0") && RectNamed(now, "window") == RectNamed(normal, "window") &&
                 RectNamed(now, "client") == RectNamed(normal, "client");
        },
        5s))
        << "Windows sees " << Joined(now) << "where it saw " << Joined(normal);
    const Geometry after = server->GeometryOf(*target);
    EXPECT_EQ((std::array{after.x, after.y, after.width, after.height}),
              (std::array{where.x, where.y, where.width, where.height}));
    // Where the pixels differ: the rows of the window from the first to the
    // last that does.
    std::optional<std::pair<int, int>> rows;
    EXPECT_TRUE(WaitFor(
        [&] {
          const Screenshot shot = server->Shoot(where);
          rows.reset();
          for (int y = 0; y < where.height; ++y) {
            for (int x = 0; x < where.width; ++x) {
              if (shot.At(where.x + x, where.y + y) == before->At(where.x + x, where.y + y)) continue;
              rows = std::pair{rows ? rows->first : y, y};
              break;
            }
          }
          return !rows;
        },
        5s))
        << "rows " << rows->first << " to " << rows->second << " of " << where.height
        << " differ from before (the main window's status bar is at the bottom)";
  }
  ASSERT_TRUE(tarvol->Running());
  ExpectBothCloseWithStatusZero();
}

INSTANTIATE_TEST_SUITE_P(SmallScreens, WineMaximise, ::testing::ValuesIn(kSmallScreens), ScreenName);

// The same program under a window manager, which frames its windows and
// offers only what Wine's hints allow. Wine's prefix is made for this suite
// with openbox already running on its display.
class WineUnderOpenbox : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!Configured() || !WindowManager::Available()) return;
    server.Start([](XServer& x, std::string& fault) {
      wm = std::make_unique<WindowManager>(x);
      prefix = MakeWinePrefix(x, fault);
    });
  }
  static void TearDownTestSuite() {
    RemoveWinePrefix(prefix);
    wm.reset();
    server.Stop();
  }

  void SetUp() override {
    if (!Configured()) GTEST_SKIP() << "no Windows build to run (make test-windows)";
    if (!XServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    if (!WindowManager::Available()) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(server.Up());
    tarvol = RunTarvol(*server, prefix);
  }
  void TearDown() override { tarvol.reset(); }

  // The framed client window with this title.
  std::optional<Window> WaitForFramed(const std::string& title) {
    std::optional<Window> client;
    WaitFor([&] { return (client = server->FindClient(title)) && wm->FrameOf(*client); }, kStart);
    return client;
  }

  // What the window manager offers for a window: never resizing or
  // maximising; closing always; minimising for the main window. (Openbox
  // offers minimising for every dialog whatever its hints say; the About
  // window undoes it.)
  static void ExpectAllowedActions(Window window, bool minimise) {
    std::vector<std::string> actions;
    WaitFor([&] { return !(actions = server->AtomNames(window, "_NET_WM_ALLOWED_ACTIONS")).empty(); });
    EXPECT_TRUE(Contains(actions, "_NET_WM_ACTION_CLOSE"));
    if (minimise) {
      EXPECT_TRUE(Contains(actions, "_NET_WM_ACTION_MINIMIZE"));
    }
    for (const char* refused :
         {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
      EXPECT_FALSE(Contains(actions, refused)) << refused;
    }
  }

  static SharedXServer server;
  static std::unique_ptr<WindowManager> wm;
  static std::string prefix;
  std::unique_ptr<Process> tarvol;
};

SharedXServer WineUnderOpenbox::server;
std::unique_ptr<WindowManager> WineUnderOpenbox::wm;
std::string WineUnderOpenbox::prefix;

TEST_F(WineUnderOpenbox, OffersNeitherResizingNorMaximisingForEitherWindow) {
  const std::optional<Window> main = WaitForFramed("Tarvol v.1.0");
  ASSERT_TRUE(main) << "no framed window titled \"Tarvol v.1.0\"; " << wm->Describe();
  ExpectAllowedActions(*main, true);
  EXPECT_EQ(FixedFrameFaults(*server, *main, true), "");
  ExpectFixedFrameStyle(WindowsStyle(prefix, server->Name(), "Tarvol v.1.0"), true);

  // "Reference" on the menu bar, right of "Game".
  const Geometry where = server->GeometryOf(*main);
  server->Click(where.x + 70, where.y + (where.height - kClientHeight) / 2);
  const std::optional<Window> about = WaitForFramed("Reference");
  ASSERT_TRUE(about) << "Reference did not open a framed window; " << wm->Describe();
  ExpectAllowedActions(*about, false);
  EXPECT_EQ(FixedFrameFaults(*server, *about, false), "");
  ExpectFixedFrameStyle(WindowsStyle(prefix, server->Name(), "Reference"), false);

  server->AskToClose(*about);
  ASSERT_TRUE(WaitFor([&] { return !server->FindClient("Reference"); }));
  server->AskToClose(*main);
  EXPECT_EQ(tarvol->WaitForExit(30s), 0);
}

}  // namespace
}  // namespace tarvol::e2e
