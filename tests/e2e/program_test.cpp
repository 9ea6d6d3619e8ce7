// The real program in a real X server, with no window manager: the window
// has no frame, so its position on the screen is its client's.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <sstream>

#include "render/tile.h"
#include "tests/e2e/x_session.h"

namespace tarvol::e2e {
namespace {

constexpr int kClientWidth = 541;
constexpr int kClientHeight = 285;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kFieldSize = 161;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kWater = 0x0000FF;

struct Point {
  int x;
  int y;
};

// The top-left pixels of the two fields in the client area.
constexpr Point kIPole1{20, 52};
constexpr Point kIPole2{348, 52};

class Program : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!XServer::Available()) return;
    try {
      server = std::make_unique<XServer>();
    } catch (const std::exception& e) {
      serverFault = e.what();
    }
  }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    if (!XServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_NE(server, nullptr) << serverFault;
    tarvol = std::make_unique<Process>(std::vector<std::string>{TARVOL_PROGRAM},
                                       std::vector<std::string>{"DISPLAY=" + server->Name(), "QT_QPA_PLATFORM=xcb",
                                                                "QT_SCALE_FACTOR=1", "QT_ENABLE_HIGHDPI_SCALING=0"});
  }
  void TearDown() override { tarvol.reset(); }

  // Waits until the window is up with both fields painted.
  void WaitForWindow() {
    ASSERT_TRUE(WaitFor([this] { return (window = server->FindWindow("Tarvol v.1.0")).has_value(); }))
        << "no window titled \"Tarvol v.1.0\"";
    geometry = server->GeometryOf(*window);
    ASSERT_EQ(geometry.width, kClientWidth);
    ASSERT_GT(geometry.height, kClientHeight);
    client = {geometry.x, geometry.y + geometry.height - kClientHeight};
    WaitFor([this] { return EmptyFieldFaults(kIPole1).empty() && EmptyFieldFaults(kIPole2).empty(); });
  }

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
        if (actual != expected && count++ < 3) faults << "(" << x << "," << y << ") is " << std::hex << actual << std::dec << "; ";
      }
    }
    if (count > 0) faults << count << " pixels differ";
    return faults.str();
  }

  // Opens Game and clicks its first or last item.
  void ChooseFromGame(bool last) {
    const int menuBarHeight = geometry.height - kClientHeight;
    server->Click(client.x + 15, geometry.y + menuBarHeight / 2);
    std::vector<Window> popups;
    ASSERT_TRUE(WaitFor([&] { return !(popups = server->Popups()).empty(); })) << "Game did not open";
    const Geometry menu = server->GeometryOf(popups.front());
    server->Click(menu.x + 20, last ? menu.y + menu.height - 10 : menu.y + 10);
  }

  static std::unique_ptr<XServer> server;
  static std::string serverFault;
  std::unique_ptr<Process> tarvol;
  std::optional<Window> window;
  Geometry geometry;
  Point client{0, 0};
};

std::unique_ptr<XServer> Program::server;
std::string Program::serverFault;

TEST_F(Program, ShowsItsWindowCentredWithBothFieldsEmpty) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  EXPECT_NEAR(geometry.x + geometry.width / 2.0, kScreenWidth / 2.0, 1.0);
  EXPECT_NEAR(geometry.y + geometry.height / 2.0, kScreenHeight / 2.0, 1.0);
  EXPECT_EQ(EmptyFieldFaults(kIPole1), "");
  EXPECT_EQ(EmptyFieldFaults(kIPole2), "");
}

TEST_F(Program, GameExitEndsWithStatusOne) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ASSERT_NO_FATAL_FAILURE(ChooseFromGame(true));
  EXPECT_EQ(tarvol->WaitForExit(), 1);
}

TEST_F(Program, ClosingTheWindowEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  server->AskToClose(*window);
  EXPECT_EQ(tarvol->WaitForExit(), 0);
}

TEST_F(Program, AfterGameNewAClickPlacesAShipInTheCellUnderThePointer) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ASSERT_NO_FATAL_FAILURE(ChooseFromGame(false));
  const int col = 4;
  const int row = 6;
  const Point cell{kIPole1.x + (col - 1) * 16 + 1, kIPole1.y + (row - 1) * 16 + 1};
  server->Click(client.x + cell.x + 7, client.y + cell.y + 7);

  const render::Tile ship = render::LoadTileSet().K_1;
  const auto shipShown = [&] {
    const Screenshot shot = server->Shoot({client.x + cell.x, client.y + cell.y, 15, 15});
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 15; ++x) {
        if (shot.At(shot.area.x + x, shot.area.y + y) != (ship.At(x, y) & 0xFFFFFFu)) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(WaitFor(shipShown));
  EXPECT_TRUE(tarvol->Running());
}

}  // namespace
}  // namespace tarvol::e2e
