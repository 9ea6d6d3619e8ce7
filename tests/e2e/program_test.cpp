// The real program in a real X server, with no window manager: the window
// has no frame, so its position on the screen is its client's.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/tile.h"
#include "tests/e2e/field_checks.h"
#include "tests/e2e/main_window_fixture.h"
#include "tests/e2e/shared_x_server.h"
#include "tests/e2e/x_session.h"

namespace tarvol::e2e {
namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class Program : public MainWindowTest {
 protected:
  static void SetUpTestSuite() { server.Start(); }
  static void TearDownTestSuite() { server.Stop(); }

  void SetUp() override {
    if (!XServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server.Up());
    tarvol = Launch(XcbEnvironment(*server));
  }
  void TearDown() override { tarvol.reset(); }

  // The program as the tests start it, with its path as its name.
  virtual std::unique_ptr<Process> Launch(const std::vector<std::string>& env) {
    return std::make_unique<Process>(std::vector<std::string>{TARVOL_PROGRAM}, env);
  }

  XServer& Server() override { return *server; }

  // Opens Game and clicks its first or last item.
  void ChooseFromGame(bool last) {
    server->Click(client.x + 15, geometry.y + MenuBarHeight() / 2);
    std::vector<Window> popups;
    ASSERT_TRUE(WaitFor([&] { return !(popups = server->Popups()).empty(); })) << "Game did not open";
    const Geometry menu = server->GeometryOf(popups.front());
    server->Click(menu.x + 20, last ? menu.y + menu.height - 10 : menu.y + 10);
  }

  static SharedXServer server;
};

SharedXServer Program::server;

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
  const Point cell{kIPole1.x + render::TileOrigin(col), kIPole1.y + render::TileOrigin(row)};
  server->Click(client.x + cell.x + 7, client.y + cell.y + 7);

  const render::Tile ship = render::LoadTileSet().K_1;
  const auto shipShown = [&] {
    return ShowsTile(server->Shoot({client.x + cell.x, client.y + cell.y, 15, 15}),
                     {client.x + cell.x, client.y + cell.y}, ship);
  };
  EXPECT_TRUE(WaitFor(shipShown));
  EXPECT_TRUE(tarvol->Running());
}

// Reference opens the About window where its layout puts it, with the title,
// the framed picture and the bars drawn; closing it gives the game back.
TEST_F(Program, ReferenceShowsTheAboutWindowInItsPlace) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ASSERT_NO_FATAL_FAILURE(OpenReference());
  const Geometry where = server->GeometryOf(*about);
  // With no window manager there is no frame: the window itself fits at its
  // place on this 1024 x 768 screen.
  EXPECT_EQ(where.x, 522);
  EXPECT_EQ(where.y, 507);
  ExpectAboutDrawnThenClosed(where);
}

// A person's first minutes: a new game, a fleet of ten, one shot. Whatever
// the computer's hidden fleet and its answer, every cell of both fields must
// show exactly one of the game's tiles, each where the rules allow it.
TEST_F(Program, TenShipsAndAShotShowTheirTilesPixelExact) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ASSERT_NO_FATAL_FAILURE(ChooseFromGame(false));
  const render::TileSet tiles = render::LoadTileSet();
  const std::vector<bool> fleet = TenShips();
  ASSERT_NO_FATAL_FAILURE(PlaceFleet(fleet, tiles));

  // One shot at cell (5, 5) of the computer's field. The shell falls there;
  // the shot ends in a splash or a wreck, and after a miss the computer
  // fires until it misses. The exchange is over once nothing changes for
  // longer than either timer's period.
  ClickCell(kIPole2, 5, 5);
  FieldsAtRest rest = BothFieldsAtRest(tiles);
  ASSERT_TRUE(WaitFor(std::ref(rest), 60s)) << "the exchange did not come to rest with only whole tiles shown";
  ExpectOneShotOutcome(rest, fleet, 44);
  EXPECT_TRUE(tarvol->Running());
}

// A press goes where the pointer is: with the right button held down since
// it was pressed on the person's field, a left click on the computer's
// fires at the cell under the pointer.
TEST_F(Program, ALeftClickFiresWhereThePointerIsWhileTheRightButtonIsHeld) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  ASSERT_NO_FATAL_FAILURE(ChooseFromGame(false));
  const render::TileSet tiles = render::LoadTileSet();
  const std::vector<bool> fleet = TenShips();
  ASSERT_NO_FATAL_FAILURE(PlaceFleet(fleet, tiles));

  const auto x = [&](Point field, int col) { return std::to_string(client.x + field.x + CellCentre(col)); };
  const auto y = [&](Point field, int row) { return std::to_string(client.y + field.y + CellCentre(row)); };
  Process gesture({"xdotool", "mousemove", x(kIPole1, 1), y(kIPole1, 1), "mousedown", "3", "mousemove", x(kIPole2, 5),
                   y(kIPole2, 6), "click", "1", "mouseup", "3"},
                  {"DISPLAY=" + server->Name()});
  ASSERT_EQ(gesture.WaitForExit(), 0);
  FieldsAtRest rest = BothFieldsAtRest(tiles);
  ASSERT_TRUE(WaitFor(std::ref(rest), 60s)) << "the exchange did not come to rest with only whole tiles shown";
  ExpectOneShotOutcome(rest, fleet, 54);  // column 5, row 6
  EXPECT_TRUE(tarvol->Running());
}

// However the program is started, its window has the class the desktop
// knows it by, also with no arguments at all, where its own name is empty.
struct Start {
  const char* name;
  std::vector<std::string> argv;
};

void PrintTo(const Start& start, std::ostream* os) { *os << start.name; }

class Started : public Program, public ::testing::WithParamInterface<Start> {
 protected:
  std::unique_ptr<Process> Launch(const std::vector<std::string>& env) override {
    return std::make_unique<Process>(TARVOL_PROGRAM, GetParam().argv, env);
  }
};

TEST_P(Started, TheWindowsClassIsTarvol) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  XClassHint hint{};
  ASSERT_NE(XGetClassHint(server->Connection(), *window, &hint), 0) << "the window has no WM_CLASS";
  const std::string instance = hint.res_name != nullptr ? hint.res_name : "";
  const std::string klass = hint.res_class != nullptr ? hint.res_class : "";
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  EXPECT_EQ(instance, "tarvol");
  EXPECT_EQ(klass, "Tarvol");
}

INSTANTIATE_TEST_SUITE_P(As, Started,
                         ::testing::Values(Start{"ItsPath", {TARVOL_PROGRAM}}, Start{"AnEmptyName", {""}},
                                           Start{"NoArgumentsAtAll", {}}),
                         [](const auto& test) { return std::string(test.param.name); });

// A window manager that announces that it answers frame requests but stays
// silent (hung, or an imitation of one, as here): the window is not kept
// from showing, and with no frame it is centred by its own size.
class SilentWindowManager : public MainWindowTest {
 protected:
  void SetUp() override {
    if (!XServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    own = std::make_unique<XServer>();
    Display* display = own->Connection();
    const Window root = DefaultRootWindow(display);
    const Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom checkAtom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    for (const Window w : {root, check}) {
      XChangeProperty(display, w, checkAtom, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&check), 1);
    }
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&request), 1);
    XSync(display, False);
    tarvol = std::make_unique<Process>(std::vector<std::string>{TARVOL_PROGRAM}, XcbEnvironment(*own));
  }
  void TearDown() override {
    tarvol.reset();
    own.reset();
  }

  XServer& Server() override { return *own; }

  std::unique_ptr<XServer> own;
};

TEST_F(SilentWindowManager, DoesNotKeepTheWindowFromShowingCentred) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  EXPECT_NEAR(geometry.x + geometry.width / 2.0, kScreenWidth / 2.0, 1.0);
  EXPECT_NEAR(geometry.y + geometry.height / 2.0, kScreenHeight / 2.0, 1.0);
  EXPECT_EQ(EmptyFieldFaults(kIPole1), "");
}

// Qt's own command-line options are not the program's: with any of them the
// window shows the same caption, place, size and pixels as without.
class Options : public Program, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(Options, ChangeNothingTheWindowShows) {
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());
  const Geometry plain = geometry;
  const Screenshot plainShot = server->Shoot(plain);
  tarvol.reset();
  ASSERT_TRUE(WaitFor([this] { return !server->FindWindow("Tarvol v.1.0").has_value(); }));

  std::vector<std::string> argv{TARVOL_PROGRAM};
  for (const std::string& argument : GetParam()) {
    argv.push_back(argument == "STYLESHEET" ? ::testing::TempDir() + "tarvol-style.qss" : argument);
  }
  if (std::FILE* file = std::fopen((::testing::TempDir() + "tarvol-style.qss").c_str(), "w")) {
    std::fputs("* { background: #ff00ff; color: #00ff00; font-size: 30px; }\n", file);
    std::fclose(file);
  }
  tarvol = std::make_unique<Process>(argv, XcbEnvironment(*server));
  ASSERT_NO_FATAL_FAILURE(WaitForWindow());  // by its caption, "Tarvol v.1.0"
  EXPECT_EQ(geometry.x, plain.x);
  EXPECT_EQ(geometry.y, plain.y);
  EXPECT_EQ(geometry.height, plain.height);
  EXPECT_TRUE(WaitFor([&] { return server->Shoot(plain).pixels == plainShot.pixels; }, 3s))
      << "the window looks different";
}

INSTANTIATE_TEST_SUITE_P(OfQt, Options,
                         ::testing::Values(std::vector<std::string>{"-reverse"},
                                           std::vector<std::string>{"-qwindowtitle", "Hello"},
                                           std::vector<std::string>{"-style", "Windows"},
                                           std::vector<std::string>{"-stylesheet", "STYLESHEET"},
                                           std::vector<std::string>{"-qwindowgeometry", "300x200+10+10"}),
                         [](const auto& test) { return test.param.front().substr(1); });

}  // namespace
}  // namespace tarvol::e2e
