// The Windows build's tarvol.exe under Wine, in a private Xvfb with no window
// manager, played as a person would play it. The Windows build's tests run
// this program with TARVOL_WINDOWS_FOLDER (the folder a player unzips) and
// TARVOL_WINE (tests/windows/wine.sh); without them every test skips. Wine's
// prefix is made for these tests in a temporary folder, with the Xvfb as its
// display from the start: Wine's desktop process, which the first program
// of a prefix starts, keeps the display it was started with.
//
// Under Wine with no window manager the X window of a top-level window is its
// Windows client area: the menu bar, which Qt draws inside the client area,
// and under it the layout's 541 x 285.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>

#include "render/tile.h"
#include "tests/e2e/x_session.h"

namespace tarvol::e2e {
namespace {

constexpr int kClientWidth = 541;
constexpr int kClientHeight = 285;
constexpr int kFieldSize = 161;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kWater = 0x0000FF;

struct Point {
  int x;
  int y;
};

// The top-left pixels of the two fields in the 541 x 285 client area.
constexpr Point kIPole1{20, 52};
constexpr Point kIPole2{348, 52};

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

class WineProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!Configured() || !XServer::Available()) return;
    try {
      server = std::make_unique<XServer>();
    } catch (const std::exception& e) {
      serverFault = e.what();
      return;
    }
    char folder[] = "/tmp/tarvol-wine-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
      serverFault = "cannot make a folder for Wine's prefix";
      return;
    }
    prefix = std::string(folder) + "/prefix";
    Process create({"bash", Env("TARVOL_WINE"), "create", prefix}, {"DISPLAY=" + server->Name()}, -1, true);
    if (create.WaitForExit(300s) != 0) serverFault = "Wine could not make its prefix in " + prefix;
  }
  static void TearDownTestSuite() {
    if (!prefix.empty()) {
      Process remove({"bash", Env("TARVOL_WINE"), "remove", prefix}, {}, -1, true);
      remove.WaitForExit(60s);
      rmdir(prefix.substr(0, prefix.rfind('/')).c_str());
    }
    server.reset();
  }

  static bool Configured() { return !Env("TARVOL_WINDOWS_FOLDER").empty() && !Env("TARVOL_WINE").empty(); }

  void SetUp() override {
    if (!Configured()) {
      GTEST_SKIP() << "no Windows build to run: the Windows build's own tests run this program "
                      "(make test-windows, with a Qt for MinGW in QT_MINGW_PREFIX)";
    }
    if (!XServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server != nullptr && serverFault.empty()) << serverFault;
    tarvol = std::make_unique<Process>(
        std::vector<std::string>{"bash", Env("TARVOL_WINE"), "run", prefix,
                                 Env("TARVOL_WINDOWS_FOLDER") + "/tarvol.exe"},
        std::vector<std::string>{"DISPLAY=" + server->Name()});
  }
  void TearDown() override { tarvol.reset(); }

  // Waits until the window is up with both fields painted. Wine and Qt take
  // a few seconds to start.
  void WaitForWindow() {
    ASSERT_TRUE(WaitFor([this] { return (window = server->FindWindow("Tarvol v.1.0")).has_value(); }, 60s))
        << "no window titled \"Tarvol v.1.0\"";
    geometry = server->GeometryOf(*window);
    ASSERT_EQ(geometry.width, kClientWidth);
    ASSERT_GT(geometry.height, kClientHeight);
    client = {geometry.x, geometry.y + geometry.height - kClientHeight};
    WaitFor([this] { return EmptyFieldFaults(kIPole1).empty() && EmptyFieldFaults(kIPole2).empty(); });
  }

  [[nodiscard]] int MenuBarHeight() const { return geometry.height - kClientHeight; }

  Screenshot ShootField(Point field) {
    return server->Shoot({client.x + field.x, client.y + field.y, kFieldSize, kFieldSize});
  }

  // Where a field on screen differs from water with the white grid.
  std::string EmptyFieldFaults(Point field) {
    const Screenshot shot = ShootField(field);
    std::ostringstream faults;
    int count = 0;
    for (int y = 0; y < kFieldSize; ++y) {
      for (int x = 0; x < kFieldSize; ++x) {
        const std::uint32_t expected = x % 16 == 0 || y % 16 == 0 ? kWhite : kWater;
        const std::uint32_t actual = shot.At(shot.area.x + x, shot.area.y + y);
        if (actual != expected && count++ < 3) {
          faults << "(" << x << "," << y << ") is " << std::hex << actual << std::dec << "; ";
        }
      }
    }
    if (count > 0) faults << count << " pixels differ";
    return faults.str();
  }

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
    const int left = client.x + field.x + (col - 1) * 16 + 1;
    const int top = client.y + field.y + (row - 1) * 16 + 1;
    const Screenshot shot = server->Shoot({left, top, 15, 15});
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 15; ++x) {
        if (shot.At(left + x, top + y) != (tile.At(x, y) & 0xFFFFFFu)) return false;
      }
    }
    return true;
  }

  // Every cell of a field on screen as the tile it shows, or nothing where a
  // cell shows none of `candidates` or a grid pixel is not white.
  std::optional<std::vector<std::string>> ReadField(Point field,
                                                    const std::vector<std::pair<std::string, render::Tile>>& candidates) {
    const Screenshot shot = ShootField(field);
    for (int y = 0; y < kFieldSize; ++y) {
      for (int x = 0; x < kFieldSize; ++x) {
        if ((x % 16 == 0 || y % 16 == 0) && shot.At(shot.area.x + x, shot.area.y + y) != kWhite) return std::nullopt;
      }
    }
    std::vector<std::string> cells;
    for (int row = 1; row <= 10; ++row) {
      for (int col = 1; col <= 10; ++col) {
        const int left = shot.area.x + (col - 1) * 16 + 1;
        const int top = shot.area.y + (row - 1) * 16 + 1;
        std::string shown;
        for (const auto& [name, tile] : candidates) {
          bool same = true;
          for (int y = 0; y < 15 && same; ++y) {
            for (int x = 0; x < 15 && same; ++x) same = shot.At(left + x, top + y) == (tile.At(x, y) & 0xFFFFFFu);
          }
          if (same) {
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

  void ClickCell(Point field, int col, int row) {
    server->Click(client.x + field.x + (col - 1) * 16 + 8, client.y + field.y + (row - 1) * 16 + 8);
  }

  static std::unique_ptr<XServer> server;
  static std::string serverFault;
  static std::string prefix;
  std::unique_ptr<Process> tarvol;
  std::optional<Window> window;
  Geometry geometry;
  Point client{0, 0};
};

std::unique_ptr<XServer> WineProgram::server;
std::string WineProgram::serverFault;
std::string WineProgram::prefix;

// The window is 541 wide and the menu bar plus 285 high; Panel1's top bevel
// (white, raised) starts on the first row under the menu bar, so the 285 are
// all under it; both fields are water and grid where the layout puts them.
TEST_F(WineProgram, ShowsA541By285ClientUnderItsMenuBarWithBothFieldsEmpty) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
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
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ASSERT_NO_FATAL_FAILURE(ChooseFromGame(true));
  EXPECT_EQ(tarvol->WaitForExit(30s), 1);
}

TEST_F(WineProgram, ClosingTheWindowEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  server->AskToClose(*window);
  EXPECT_EQ(tarvol->WaitForExit(30s), 0);
}

// Game > New by the pointer, a fleet of ten, one shot: the shell falls into
// the target cell tile by tile, and when the exchange has come to rest every
// cell of both fields shows exactly one of the game's tiles, each where the
// rules allow it.
TEST_F(WineProgram, TenShipsAndAShotShowTheirTilesPixelExact) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ASSERT_NO_FATAL_FAILURE(ChooseFromGame(false));
  const render::TileSet tiles = render::LoadTileSet();
  std::vector<bool> fleet(100, false);
  for (int row : {2, 5, 8}) {
    for (int col : {1, 4, 7, 10}) {
      if (row == 8 && col > 4) continue;  // ten ships, none touching
      ClickCell(kIPole1, col, row);
      fleet[static_cast<std::size_t>((row - 1) * 10 + col - 1)] = true;
    }
  }
  const auto placed = [&] {
    const auto cells = ReadField(kIPole1, {{"ship", tiles.K_1}, {"water", tiles.Pole}});
    if (!cells) return false;
    for (std::size_t i = 0; i < 100; ++i) {
      if (((*cells)[i] == "ship") != fleet[i]) return false;
    }
    return true;
  };
  ASSERT_TRUE(WaitFor(placed)) << "the ten ships are not shown where they were placed";
  ASSERT_EQ(EmptyFieldFaults(kIPole2), "") << "the computer's fleet must stay hidden";

  ClickCell(kIPole2, 5, 5);
  const auto shellFalling = [&] {
    for (const render::Tile* shell : {&tiles.B1, &tiles.B2, &tiles.B3, &tiles.B4}) {
      if (ShowsTile(kIPole2, 5, 5, *shell)) return true;
    }
    return false;
  };
  EXPECT_TRUE(WaitFor(shellFalling)) << "no falling shell was drawn in the target cell";

  const std::vector<std::pair<std::string, render::Tile>> settled = {
      {"water", tiles.Pole}, {"ship", tiles.K_1}, {"splash", tiles.Mimo}, {"wreck", tiles.K2}};
  std::optional<std::vector<std::string>> people, computer;
  const auto still = [&] {
    auto nowPeople = ReadField(kIPole1, settled);
    auto nowComputer = ReadField(kIPole2, settled);
    const bool same = nowPeople && nowComputer && nowPeople == people && nowComputer == computer;
    people = std::move(nowPeople);
    computer = std::move(nowComputer);
    if (same) std::this_thread::sleep_for(800ms);
    return same && ReadField(kIPole1, settled) == people && ReadField(kIPole2, settled) == computer;
  };
  ASSERT_TRUE(WaitFor(still, 60s)) << "the exchange did not come to rest with only whole tiles shown";

  for (std::size_t i = 0; i < 100; ++i) {
    const std::string& shown = (*computer)[i];
    if (i == 44) {
      EXPECT_TRUE(shown == "splash" || shown == "wreck") << "the target shows " << shown;
    } else {
      EXPECT_EQ(shown, "water") << "computer's cell " << i;
    }
    const std::string& own = (*people)[i];
    if (fleet[i]) {
      EXPECT_TRUE(own == "ship" || own == "wreck") << "person's ship " << i << " shows " << own;
    } else {
      EXPECT_TRUE(own == "water" || own == "splash") << "person's water " << i << " shows " << own;
    }
  }
  EXPECT_TRUE(tarvol->Running());
}

// Reference opens the About window, 494 x 225, with the framed picture and
// the two bars drawn; closing it gives the game back.
TEST_F(WineProgram, ReferenceShowsTheAboutWindowWithItsPicture) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  server->Click(client.x + 70, geometry.y + MenuBarHeight() / 2);  // "Reference", right of "Game"
  std::optional<Window> about;
  ASSERT_TRUE(WaitFor([&] { return (about = server->FindWindow("Reference")).has_value(); }, 30s));
  const Geometry where = server->GeometryOf(*about);
  EXPECT_EQ(where.width, 494);
  EXPECT_EQ(where.height, 225);

  const auto drawn = [&] {
    const Screenshot shot = server->Shoot(where);
    const std::uint32_t background = shot.At(where.x + 480, where.y + 60);
    return shot.At(where.x + 152, where.y + 100) == 0x00FFFF &&  // the aqua bar's outline
           shot.At(where.x + 153, where.y + 190) == kWhite &&    // the red bar's white core
           shot.At(where.x + 152, where.y + 190) == 0xFF0000 &&  // and its red outline
           shot.At(where.x + 70, where.y + 100) != background;   // the picture
  };
  EXPECT_TRUE(WaitFor(drawn));

  server->AskToClose(*about);
  EXPECT_TRUE(WaitFor([&] { return !server->FindWindow("Reference").has_value(); }));
  EXPECT_TRUE(tarvol->Running());
}

}  // namespace
}  // namespace tarvol::e2e
