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
#include <functional>
#include <memory>
#include <utility>

#include "render/tile.h"
#include "tests/e2e/field_checks.h"
#include "tests/e2e/main_window_fixture.h"
#include "tests/e2e/x_session.h"

namespace tarvol::e2e {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Wine and Qt take a few seconds to start.
constexpr std::chrono::seconds kStart = 60s;

class WineProgram : public MainWindowTest {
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
    const Point cell{client.x + field.x + (col - 1) * 16 + 1, client.y + field.y + (row - 1) * 16 + 1};
    return e2e::ShowsTile(server->Shoot({cell.x, cell.y, 15, 15}), cell, tile);
  }

  static std::unique_ptr<XServer> server;
  static std::string serverFault;
  static std::string prefix;
};

std::unique_ptr<XServer> WineProgram::server;
std::string WineProgram::serverFault;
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

}  // namespace
}  // namespace tarvol::e2e
