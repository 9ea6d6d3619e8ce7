// The real program under a real window manager (openbox) in its own Xvfb:
// what only a frame, a taskbar's requests or another window can show.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/field_checks.h"
#include "tests/e2e/shared_x_server.h"
#include "tests/e2e/x_session.h"

namespace tarvol::e2e {
namespace {

constexpr int kAboutLeft = 522;
constexpr int kAboutTop = 507;

struct ScreenSize {
  int width;
  int height;
};

std::string Describe(const Geometry& g) {
  return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" +
         std::to_string(g.y);
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class UnderOpenbox : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override {
    if (!XServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    if (!WindowManager::Available()) GTEST_SKIP() << "openbox is not installed";
    server = std::make_unique<XServer>(GetParam().width, GetParam().height);
    wm = std::make_unique<WindowManager>(*server);
    tarvol = std::make_unique<Process>(std::vector<std::string>{TARVOL_PROGRAM}, XcbEnvironment(*server));
  }
  void TearDown() override {
    tarvol.reset();
    wm.reset();
    server.reset();
  }

  // Waits until the main window is framed and both fields are painted.
  void WaitForMain() {
    ASSERT_TRUE(WaitFor([this] {
      main = server->FindClient("Tarvol v.1.0");
      return main && wm->FrameOf(*main);
    })) << "no framed window titled \"Tarvol v.1.0\"; the program "
        << (tarvol->Running() ? "runs" : "has ended") << "; " << wm->Describe();
    ASSERT_TRUE(WaitFor([this] { return FieldsPainted(); })) << "the fields were not painted";
  }

  Point Client() {
    const Geometry g = server->GeometryOf(*main);
    return {g.x, g.y + g.height - kClientHeight};
  }
  int MenuBarMiddle() {
    const Geometry g = server->GeometryOf(*main);
    return g.y + (g.height - kClientHeight) / 2;
  }

  // Both fields show water and the white grid at least at their corners.
  bool FieldsPainted() {
    const Point c = Client();
    for (const Point field : {kIPole1, kIPole2}) {
      const Screenshot shot = server->Shoot({c.x + field.x, c.y + field.y, kFieldSize, kFieldSize});
      if (shot.At(shot.area.x, shot.area.y) != 0xFFFFFF || shot.At(shot.area.x + 1, shot.area.y + 1) != 0x0000FF) {
        return false;
      }
    }
    return true;
  }

  std::vector<std::uint32_t> Fields() {
    const Point c = Client();
    std::vector<std::uint32_t> pixels;
    for (const Point field : {kIPole1, kIPole2}) {
      const Screenshot shot = server->Shoot({c.x + field.x, c.y + field.y, kFieldSize, kFieldSize});
      pixels.insert(pixels.end(), shot.pixels.begin(), shot.pixels.end());
    }
    return pixels;
  }

  void OpenReference() {
    server->Click(Client().x + 70, MenuBarMiddle());  // "Reference", right of "Game"
    ASSERT_TRUE(WaitFor([this] {
      about = server->FindClient("Reference");
      return about && wm->FrameOf(*about);
    })) << "Reference did not open a framed window";
  }

  bool Viewable(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(server->Connection(), window, &attributes) != 0 && attributes.map_state == IsViewable;
  }

  // Clicks "Game" on the menu bar; the drop-down it opens, if any. Openbox
  // keeps override-redirect windows of its own mapped, so only a new one is
  // the menu.
  std::optional<Window> OpenGame(std::chrono::milliseconds wait) {
    const std::vector<Window> before = server->Popups();
    server->Click(Client().x + 15, MenuBarMiddle());
    std::optional<Window> menu;
    WaitFor(
        [&] {
          for (const Window w : server->Popups()) {
            if (std::find(before.begin(), before.end(), w) == before.end()) menu = w;
          }
          return menu.has_value();
        },
        wait);
    return menu;
  }

  // Asks the window manager to minimise, as a taskbar does (ICCCM).
  void Minimise(Window window) { server->SendToRoot(window, "WM_CHANGE_STATE", {IconicState}); }

  std::unique_ptr<XServer> server;
  std::unique_ptr<WindowManager> wm;
  std::unique_ptr<Process> tarvol;
  std::optional<Window> main;
  std::optional<Window> about;
};

// The window manager's frame is part of the window that is centred.
TEST_P(UnderOpenbox, TheMainWindowIsCentredFrameIncluded) {
  ASSERT_NO_FATAL_FAILURE(WaitForMain());
  const ScreenSize screen = GetParam();
  const auto centred = [&] {
    const auto outer = wm->OuterOf(*main);
    return outer && std::abs(2 * outer->x + outer->width - screen.width) <= 2 &&
           std::abs(2 * outer->y + outer->height - screen.height) <= 2;
  };
  WaitFor(centred, 5s);
  const auto outer = wm->OuterOf(*main);
  ASSERT_TRUE(outer);
  EXPECT_NEAR(outer->x + outer->width / 2.0, screen.width / 2.0, 1.0) << Describe(*outer);
  EXPECT_NEAR(outer->y + outer->height / 2.0, screen.height / 2.0, 1.0) << Describe(*outer);

  // Minimise and close, never maximise or resize.
  const std::vector<std::string> actions = server->AtomNames(*main, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_TRUE(Contains(actions, "_NET_WM_ACTION_MINIMIZE"));
  EXPECT_TRUE(Contains(actions, "_NET_WM_ACTION_CLOSE"));
  for (const char* refused :
       {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
    EXPECT_FALSE(Contains(actions, refused)) << refused;
  }
}

// The About window belongs to the main window, offers no maximising, and its
// outer top-left corner is at its fixed place whenever its real frame fits
// on the screen; otherwise it moves just enough to lie wholly on it.
TEST_P(UnderOpenbox, TheAboutWindowIsADialogOfTheMainWindowAtItsPlace) {
  ASSERT_NO_FATAL_FAILURE(WaitForMain());
  ASSERT_NO_FATAL_FAILURE(OpenReference());
  EXPECT_EQ(server->Property32(*about, "WM_TRANSIENT_FOR"), std::vector<long>{static_cast<long>(*main)});
  const std::vector<std::string> types = server->AtomNames(*about, "_NET_WM_WINDOW_TYPE");
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), "_NET_WM_WINDOW_TYPE_DIALOG");
  const std::vector<std::string> actions = server->AtomNames(*about, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_TRUE(Contains(actions, "_NET_WM_ACTION_CLOSE"));
  for (const char* refused :
       {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
    EXPECT_FALSE(Contains(actions, refused)) << refused;
  }

  const ScreenSize screen = GetParam();
  const FrameExtents frame = *wm->FrameOf(*about);
  const int outerWidth = 494 + frame.left + frame.right;
  const int outerHeight = 225 + frame.top + frame.bottom;
  const Point expected{std::min(kAboutLeft, screen.width - outerWidth),
                       std::min(kAboutTop, screen.height - outerHeight)};
  const auto placed = [&] {
    const auto outer = wm->OuterOf(*about);
    return outer && outer->x == expected.x && outer->y == expected.y;
  };
  WaitFor(placed, 5s);
  const auto outer = wm->OuterOf(*about);
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->x, expected.x) << Describe(*outer);
  EXPECT_EQ(outer->y, expected.y) << Describe(*outer);

  // Closed and shown again: the same place.
  server->AskToClose(*about);
  ASSERT_TRUE(WaitFor([&] { return !server->FindClient("Reference"); }));
  ASSERT_NO_FATAL_FAILURE(OpenReference());
  WaitFor(placed, 5s);
  const auto again = wm->OuterOf(*about);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->x, expected.x) << Describe(*again);
  EXPECT_EQ(again->y, expected.y) << Describe(*again);
}

INSTANTIATE_TEST_SUITE_P(Screens, UnderOpenbox,
                         ::testing::Values(ScreenSize{1280, 1024}, ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         [](const auto& test) {
                           return std::to_string(test.param.width) + "x" + std::to_string(test.param.height);
                         });

// The main window's frame as the X server sees it, from before the program
// starts: where the frame first appears is where it stays, centred, with no
// second placement once the window manager has framed it.
class FirstShowing : public ::testing::TestWithParam<ScreenSize> {
 protected:
  // A frame's outer corner, as it was when it was first mapped and as it is
  // now (ConfigureNotify's coordinates: the root's, border included).
  struct Track {
    Point now{0, 0};
    std::optional<Point> firstMapped;
  };

  // Keeps the geometry of every child of the root from the server's events.
  void Drain() {
    while (XPending(watcher) > 0) {
      XEvent e;
      XNextEvent(watcher, &e);
      switch (e.type) {
        case CreateNotify:
          tracks[e.xcreatewindow.window].now = {e.xcreatewindow.x, e.xcreatewindow.y};
          break;
        case ConfigureNotify:
          if (e.xconfigure.event == e.xconfigure.window) break;  // its own copy, if selected
          tracks[e.xconfigure.window].now = {e.xconfigure.x, e.xconfigure.y};
          break;
        case MapNotify: {
          Track& t = tracks[e.xmap.window];
          if (!t.firstMapped) t.firstMapped = t.now;
          break;
        }
        default:
          break;
      }
    }
  }

  Display* watcher = nullptr;
  std::map<Window, Track> tracks;
};

TEST_P(FirstShowing, TheMainWindowAppearsCentredFrameIncludedAndStaysThere) {
  if (!XServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
  if (!WindowManager::Available()) GTEST_SKIP() << "openbox is not installed";
  const ScreenSize screen = GetParam();
  XServer server(screen.width, screen.height);
  WindowManager wm(server);
  watcher = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(watcher, nullptr);
  const std::unique_ptr<Display, decltype(&XCloseDisplay)> closer(watcher, &XCloseDisplay);
  XSelectInput(watcher, DefaultRootWindow(watcher), SubstructureNotifyMask);
  XSync(watcher, False);
  Process tarvol({TARVOL_PROGRAM}, XcbEnvironment(server));

  // Framed, and the frame is known to be centred by the window manager's
  // own account of it.
  std::optional<Window> client;
  std::optional<Geometry> outer;
  const bool centred = WaitFor([&] {
    Drain();
    client = server.FindClient("Tarvol v.1.0");
    outer = client ? wm.OuterOf(*client) : std::nullopt;
    return outer && std::abs(2 * outer->x + outer->width - screen.width) <= 2 &&
           std::abs(2 * outer->y + outer->height - screen.height) <= 2;
  });
  ASSERT_TRUE(client) << "no framed window titled \"Tarvol v.1.0\"; " << wm.Describe();
  ASSERT_TRUE(centred) << (outer ? Describe(*outer) : "no frame");

  // The frame is the client's ancestor that is a child of the root.
  Window frame = *client;
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    ASSERT_NE(XQueryTree(server.Connection(), frame, &root, &parent, &children, &count), 0);
    if (children != nullptr) XFree(children);
    if (parent == root) break;
    frame = parent;
  }
  XSync(watcher, False);
  Drain();
  const Track& track = tracks[frame];
  ASSERT_TRUE(track.firstMapped) << "the frame's map was not seen";
  EXPECT_EQ(track.firstMapped->x, track.now.x)
      << "first shown at " << track.firstMapped->x << "," << track.firstMapped->y << ", then moved";
  EXPECT_EQ(track.firstMapped->y, track.now.y)
      << "first shown at " << track.firstMapped->x << "," << track.firstMapped->y << ", then moved";
  // Where it is now is the centred place.
  EXPECT_EQ(track.now.x, outer->x);
  EXPECT_EQ(track.now.y, outer->y);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstShowing, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         [](const auto& test) {
                           return std::to_string(test.param.width) + "x" + std::to_string(test.param.height);
                         });

class Openbox : public UnderOpenbox {};

// A request to minimise the About window (the window manager offers it for
// every dialog) minimises the game as one: openbox takes the main window
// along, as it does when the main window is minimised, and the About window
// stays with it. Restored, both come back, the About window where it was and
// still modal: the main window stays blocked until it is closed.
TEST_P(Openbox, MinimisingTheAboutWindowMinimisesTheGameAsOneAndItComesBackModal) {
  ASSERT_NO_FATAL_FAILURE(WaitForMain());
  ASSERT_NO_FATAL_FAILURE(OpenReference());
  const auto place = wm->OuterOf(*about);
  ASSERT_TRUE(place);
  Minimise(*about);
  ASSERT_TRUE(WaitFor([&] { return !Viewable(*about) && !Viewable(*main); }))
      << "the About window (or the main window) was not minimised";
  // Whatever else the window manager or the program does, both stay so.
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(Viewable(*about) || Viewable(*main)) << "the About window (or the main window) came back by itself";
  server->Activate(*main);
  ASSERT_TRUE(WaitFor([&] { return Viewable(*about) && Viewable(*main); }))
      << "the About window (or the main window) stayed minimised";
  ASSERT_TRUE(WaitFor([&] {
    const auto outer = wm->OuterOf(*about);
    return outer && outer->x == place->x && outer->y == place->y;
  })) << "the About window did not come back where it was";

  // Still modal: the main window's menu does not open.
  EXPECT_FALSE(OpenGame(1s)) << "the main window took a click while Reference was open";

  server->AskToClose(*about);
  ASSERT_TRUE(WaitFor([&] { return !server->FindClient("Reference"); }));
  EXPECT_TRUE(OpenGame(10s)) << "the main window stayed blocked";
}

// A click on the blocked main window brings the About window forward: on
// top of the main window, which it overlaps here, and active.
TEST_P(Openbox, AClickOnTheBlockedMainWindowBringsTheAboutWindowForward) {
  ASSERT_NO_FATAL_FAILURE(WaitForMain());
  ASSERT_NO_FATAL_FAILURE(OpenReference());
  const Window root = DefaultRootWindow(server->Connection());
  const auto frontmost = [&] {
    const std::vector<long> stacking = server->Property32(root, "_NET_CLIENT_LIST_STACKING");
    return stacking.empty() ? 0 : static_cast<Window>(stacking.back());
  };
  const auto active = [&] {
    const std::vector<long> window = server->Property32(root, "_NET_ACTIVE_WINDOW");
    return window.empty() ? 0 : static_cast<Window>(window.front());
  };
  ASSERT_TRUE(WaitFor([&] { return frontmost() == *about && active() == *about; }));
  const auto aboutOuter = wm->OuterOf(*about);
  ASSERT_TRUE(aboutOuter);
  // The picture to come back to: the About window drawn (its aqua bar at
  // (152, 65)) and its frame settled. Active and on top, it may not have
  // drawn itself yet on a loaded machine, and a picture of its bare
  // background was never seen again.
  const Geometry inside = server->GeometryOf(*about);
  Screenshot shown;
  ASSERT_TRUE(WaitFor([&] {
    Screenshot now = server->Shoot(*aboutOuter);
    const bool settled = now.At(inside.x + 152, inside.y + 65) == 0x00FFFFu && now.pixels == shown.pixels;
    shown = std::move(now);
    return settled;
  })) << "the About window did not draw itself";

  server->Click(Client().x + 3, Client().y + 3);  // the top-left corner, which the About window leaves free
  EXPECT_TRUE(WaitFor([&] { return frontmost() == *about && active() == *about; }, 5s))
      << "the About window is not the frontmost and active window";
  EXPECT_TRUE(WaitFor([&] { return server->Shoot(*aboutOuter).pixels == shown.pixels; }, 5s))
      << "the About window is not drawn whole on top";
  EXPECT_TRUE(tarvol->Running());
}

// Another window over the fields, and minimising and restoring the main
// window: both fields come back exactly as they were.
TEST_P(Openbox, FieldsComeBackAfterCoveringAndMinimising) {
  ASSERT_NO_FATAL_FAILURE(WaitForMain());
  // Game > New and three ships, so that the fields are not just water.
  const auto game = OpenGame(10s);
  ASSERT_TRUE(game) << "Game did not open";
  const Geometry menu = server->GeometryOf(*game);
  server->Click(menu.x + 20, menu.y + 10);
  ASSERT_TRUE(WaitFor([&] { return !Viewable(*game); }));
  const Point c = Client();
  for (const Point cell : {Point{2, 2}, Point{5, 7}, Point{9, 4}}) {
    server->Click(c.x + kIPole1.x + CellCentre(cell.x), c.y + kIPole1.y + CellCentre(cell.y));
  }
  const auto shown = [&](const Point cell) {
    const Point tile{c.x + kIPole1.x + render::TileOrigin(cell.x), c.y + kIPole1.y + render::TileOrigin(cell.y)};
    const Screenshot shot = server->Shoot({tile.x, tile.y, 15, 15});
    return std::any_of(shot.pixels.begin(), shot.pixels.end(), [](std::uint32_t p) { return p != 0x0000FF; });
  };
  ASSERT_TRUE(WaitFor([&] { return shown({2, 2}) && shown({5, 7}) && shown({9, 4}); })) << "the ships did not show";
  const std::vector<std::uint32_t> before = Fields();

  // A plain window over both fields, then gone again.
  Display* display = server->Connection();
  const Window cover = XCreateSimpleWindow(display, DefaultRootWindow(display), c.x, c.y, 541, 285, 0, 0, 0xFF00FF);
  XSizeHints hints{};
  hints.flags = USPosition;
  hints.x = c.x;
  hints.y = c.y;
  XSetWMNormalHints(display, cover, &hints);
  XMapRaised(display, cover);
  XFlush(display);
  ASSERT_TRUE(WaitFor([&] {
    const Screenshot shot = server->Shoot({c.x + kIPole1.x + 5, c.y + kIPole1.y + 5, 1, 1});
    return shot.pixels[0] == 0xFF00FF;
  })) << "the covering window did not show";
  XDestroyWindow(display, cover);
  XFlush(display);
  EXPECT_TRUE(WaitFor([&] { return Fields() == before; })) << "uncovered fields differ";

  Minimise(*main);
  ASSERT_TRUE(WaitFor([&] { return !Viewable(*main); })) << "the main window was not minimised";
  server->Activate(*main);
  ASSERT_TRUE(WaitFor([&] { return Viewable(*main); })) << "the main window was not restored";
  EXPECT_TRUE(WaitFor([&] { return Fields() == before; })) << "restored fields differ";
  EXPECT_TRUE(tarvol->Running());
}

INSTANTIATE_TEST_SUITE_P(Screen, Openbox, ::testing::Values(ScreenSize{1024, 768}), [](const auto& test) {
  return std::to_string(test.param.width) + "x" + std::to_string(test.param.height);
});

}  // namespace
}  // namespace tarvol::e2e
