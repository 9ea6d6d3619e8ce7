// The real program under window managers Debian ships, the light ones and
// KWin, each in one Xvfb of its own for the whole suite (ctest runs one
// manager per test process): what a frame, a pager's requests or a
// manager's own keys can do to a window of fixed size and its modal About
// window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/e2e/field_checks.h"
#include "tests/e2e/x_session.h"

namespace tarvol::e2e {
namespace {

namespace fs = std::filesystem;

// The menu bar at 541 pixels under Qt's Fusion style.
constexpr int kMenuBarHeight = 18;
constexpr int kMainHeight = kMenuBarHeight + kClientHeight;

struct Manager {
  std::string name;
  std::vector<std::string> command;
  // It keeps its settings in a service of the session bus (xfwm4: xfconf;
  // kwin_x11: its shortcuts, kglobalaccel).
  bool needsSessionBus;
  // Its own default keys (xdotool's names) that maximise and make full
  // screen the active window; empty where it has none by default.
  std::vector<std::string> stretchKeys;
  // What it needs beyond the desktop's own variables.
  std::vector<std::string> env;
  // A daemon of the session that it leaves its keys to where that is
  // installed (a program of a libexec folder), started on its bus first.
  std::string daemon = {};
  // The bus name by which the daemon is there.
  std::string daemonName = {};
  // Helpers it runs that would open windows of their own on the test's
  // desktop, replaced there by ones that do nothing.
  std::vector<std::string> silenced = {};
};

std::ostream& operator<<(std::ostream& out, const Manager& manager) { return out << manager.name; }

const Manager kManagers[] = {
    {"openbox", {"openbox", "--sm-disable"}, false, {}, {}},
    // Fluxbox sets its style's wallpaper through fbsetbg, which finds no
    // program to set it with here and says so in a window (xmessage) in the
    // middle of the screen, left open after the manager ends.
    {"fluxbox", {"fluxbox"}, false, {"alt+F10", "alt+F11"}, {}, "", "", {"fbsetbg"}},
    {"icewm", {"icewm"}, false, {"alt+F10", "alt+F11"}, {}},
    {"xfwm4", {"xfwm4", "--compositor=off", "--sm-client-disable"}, true, {"alt+F10", "alt+F11"}, {}},
    // KWin without Plasma: its shortcuts come from kglobalaccel (Meta+PgUp
    // maximises; full screen has no default key), which KWin 5's session
    // bus starts on demand and which KWin 6 leaves to its own daemon,
    // started by a Plasma session; a Qt program that must not take a
    // Wayland display from the environment; no compositing, which would
    // draw through llvmpipe here and changes nothing of what is checked.
    {"kwin_x11",
     {"kwin_x11", "--replace"},
     true,
     {"super+Prior"},
     {"QT_QPA_PLATFORM=xcb", "KWIN_COMPOSE=N"},
     "kglobalacceld",
     "org.kde.kglobalaccel"},
    // Metacity without GNOME's session: its settings from GSettings' own
    // defaults, kept in memory (no dconf, no bus). No compositing: its
    // compositor shows its black backdrop where a new window goes until it
    // first paints it, which the first look's test cannot tell from a
    // black window. Its default keys: Alt+F10 and Super+Up maximise,
    // Super+Left and Super+Right tile to half the screen; full screen has
    // no key.
    {"metacity",
     {"metacity", "--replace", "--sm-disable", "--no-composite"},
     false,
     {"alt+F10", "super+Up", "super+Left", "super+Right"},
     {"GSETTINGS_BACKEND=memory"}},
};

std::string Describe(const Geometry& g) {
  return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" +
         std::to_string(g.y);
}

bool operator==(const Geometry& a, const Geometry& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// One manager on one X server, shared by every test of the process.
struct Desktop {
  explicit Desktop(const Manager& manager) : server(1024, 768) {
    char folder[] = "/tmp/tarvol-wm-home-XXXXXX";
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("no home for the window manager");
    home = folder;
    // A home of its own: no user's settings, and a place for the files a
    // manager writes on its first start.
    std::vector<std::string> env{"DISPLAY=" + server.Name(), "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                 "XDG_CACHE_HOME=" + home + "/.cache", "DBUS_SESSION_BUS_ADDRESS=disabled:"};
    if (manager.needsSessionBus) {
      // A bus of its own, which ends with it and so ends what it started.
      const std::string socket = home + "/bus";
      bus.emplace(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket},
                  env, -1, true);
      if (!WaitFor([&] { return fs::exists(socket); })) throw std::runtime_error("no session bus");
      env.back() = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + socket;
    }
    env.insert(env.end(), manager.env.begin(), manager.env.end());
    if (!manager.silenced.empty()) {
      const fs::path bin = fs::path(home) / "bin";
      fs::create_directory(bin);
      for (const std::string& helper : manager.silenced) {
        std::ofstream(bin / helper) << "#!/bin/sh\nexit 0\n";
        fs::permissions(bin / helper, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
      }
      const char* path = std::getenv("PATH");
      env.push_back("PATH=" + bin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    }
    if (const std::string daemonPath = Libexec(manager.daemon); !daemonPath.empty()) {
      daemon.emplace(std::vector<std::string>{daemonPath}, env, -1, true);
      if (!WaitFor([&] { return OnBus(env, manager.daemonName); })) {
        throw std::runtime_error(manager.daemon + " did not take " + manager.daemonName + " on the session bus");
      }
    }
    process.emplace(manager.command, env, -1, true);
    Display* display = server.Connection();
    const Window root = DefaultRootWindow(display);
    if (!WaitFor([&] { return process->Running() && !server.Property32(root, "_NET_SUPPORTING_WM_CHECK").empty(); })) {
      throw std::runtime_error(manager.name + " did not take over the screen");
    }
    // Named, a manager may still be starting: it runs once it frames a
    // window; a map it missed is asked for again.
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    bool framed = false;
    for (int attempt = 0; attempt < 20 && !framed; ++attempt) {
      XMapWindow(display, probe);
      XFlush(display);
      framed = WaitFor([&] { return TopLevelOf(probe) != probe; }, 500ms);
    }
    XDestroyWindow(display, probe);
    XFlush(display);
    if (!framed) throw std::runtime_error(manager.name + " frames no window");
  }
  ~Desktop() {
    process.reset();
    daemon.reset();
    bus.reset();
    std::error_code ignored;
    fs::remove_all(home, ignored);
  }

  // The child of the root that holds `client`: its frame, or itself.
  Window TopLevelOf(Window client) {
    Window window = client;
    for (;;) {
      Window root = 0;
      Window parent = 0;
      Window* children = nullptr;
      unsigned count = 0;
      if (XQueryTree(server.Connection(), window, &root, &parent, &children, &count) == 0) return client;
      if (children != nullptr) XFree(children);
      if (parent == root || parent == 0) return window;
      window = parent;
    }
  }

  // The program NAME of a libexec folder of the system; empty where there
  // is none (or NAME is empty).
  static std::string Libexec(const std::string& name) {
    if (name.empty()) return {};
    std::error_code error;
    for (const fs::directory_entry& lib : fs::directory_iterator("/usr/lib", error)) {
      const fs::path candidate = lib.path() / "libexec" / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return access(("/usr/libexec/" + name).c_str(), X_OK) == 0 ? "/usr/libexec/" + name : std::string();
  }

  // Whether NAME has an owner on the session bus of ENV: a ping to it is
  // answered (the bus starts nothing for it, as no service file names it).
  static bool OnBus(const std::vector<std::string>& env, const std::string& name) {
    Process ping({"dbus-send", "--session", "--print-reply", "--dest=" + name, "/", "org.freedesktop.DBus.Peer.Ping"},
                 env, -1, true);
    return ping.WaitForExit() == 0;
  }

  XServer server;
  std::string home;
  std::optional<Process> bus;
  std::optional<Process> daemon;
  std::optional<Process> process;
};

class Managers : public ::testing::TestWithParam<Manager> {
 protected:
  static void TearDownTestSuite() { desktops().clear(); }

  static std::map<std::string, std::unique_ptr<Desktop>>& desktops() {
    static std::map<std::string, std::unique_ptr<Desktop>> all;
    return all;
  }

  void SetUp() override {
    if (!XServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    if (!OnPath(GetParam().command.front())) GTEST_SKIP() << GetParam().name << " is not installed";
    auto& desktop = desktops()[GetParam().name];
    if (!desktop) {
      ASSERT_NO_THROW(desktop = std::make_unique<Desktop>(GetParam()));
    }
    d = desktop.get();
    x = &d->server;
  }

  void TearDown() override {
    tarvol.reset();
    // The next test starts from an empty desktop.
    WaitFor([this] { return !x->FindClient("Tarvol v.1.0") && !x->FindClient("Reference"); }, 5s);
  }

  void Start() {
    tarvol = std::make_unique<Process>(std::vector<std::string>{TARVOL_PROGRAM},
                                       std::vector<std::string>{"DISPLAY=" + x->Name(), "QT_QPA_PLATFORM=xcb",
                                                                "QT_SCALE_FACTOR=1", "QT_ENABLE_HIGHDPI_SCALING=0"});
  }

  // Starts the program and waits for its main window, framed, with both
  // fields painted.
  void StartAndWaitForMain() {
    Start();
    ASSERT_TRUE(WaitFor([this] {
      main = x->FindClient("Tarvol v.1.0");
      return main && d->TopLevelOf(*main) != *main && FieldsPainted();
    })) << "no framed main window with both fields painted; the program "
        << (tarvol->Running() ? "runs" : "has ended");
  }

  Point Client() {
    const Geometry g = x->GeometryOf(*main);
    return {g.x, g.y + g.height - kClientHeight};
  }

  bool FieldsPainted() {
    const Geometry g = x->GeometryOf(*main);
    if (g.width != kClientWidth || g.height != kMainHeight) return false;
    const Point c = Client();
    for (const Point field : {kIPole1, kIPole2}) {
      const Screenshot shot = x->Shoot({c.x + field.x, c.y + field.y, kFieldSize, kFieldSize});
      if (!EmptyFieldFaults(shot).empty()) return false;
    }
    return true;
  }

  bool Viewable(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x->Connection(), window, &attributes) != 0 && attributes.map_state == IsViewable;
  }

  Window Active() {
    const std::vector<long> active = x->Property32(DefaultRootWindow(x->Connection()), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : static_cast<Window>(active.front());
  }

  void OpenReference() {
    x->Click(Client().x + 70, Client().y - kMenuBarHeight / 2);  // Reference, right of Game
    ASSERT_TRUE(WaitFor([this] {
      about = x->FindClient("Reference");
      return about && d->TopLevelOf(*about) != *about;
    })) << "Reference did not open a framed window";
    ASSERT_TRUE(WaitFor([this] { return Active() == *about; })) << "the About window did not become active";
  }

  // A window's _NET_WM_STATE holds neither maximised nor full screen.
  bool NotStretched(Window window) {
    for (const std::string& state : x->AtomNames(window, "_NET_WM_STATE")) {
      if (state.find("MAXIMIZED") != std::string::npos || state == "_NET_WM_STATE_FULLSCREEN") return false;
    }
    return true;
  }

  // Waits until the manager has had time to act on a request, then until
  // `window` is back at `where` (give or take `slack` pixels of place), of
  // its size, not stretched, and stays so.
  ::testing::AssertionResult BackAndStaying(Window window, const Geometry& where, int slack = 0) {
    std::this_thread::sleep_for(700ms);
    const auto back = [&] {
      const Geometry now = x->GeometryOf(window);
      return now.width == where.width && now.height == where.height && std::abs(now.x - where.x) <= slack &&
             std::abs(now.y - where.y) <= slack && NotStretched(window);
    };
    if (WaitFor(back, 5s)) {
      std::this_thread::sleep_for(300ms);
      if (back()) return ::testing::AssertionSuccess();
    }
    std::string states;
    for (const std::string& state : x->AtomNames(window, "_NET_WM_STATE")) states += " " + state;
    return ::testing::AssertionFailure() << "at " << Describe(x->GeometryOf(window)) << ", not " << Describe(where)
                                         << "; states:" << states;
  }

  void Keys(const std::string& keys) {
    Process xdotool({"xdotool", "key", "--clearmodifiers", keys}, {"DISPLAY=" + x->Name()});
    ASSERT_EQ(xdotool.WaitForExit(), 0);
  }

  Desktop* d = nullptr;
  XServer* x = nullptr;
  std::unique_ptr<Process> tarvol;
  std::optional<Window> main;
  std::optional<Window> about;
};

// The frame is shown once, where it then stays: answered or not, the
// request for the frame does not end in a second placement. A frame counts
// as shown once it is mapped at more than a pixel's size (kwin_x11 maps its
// empty 1 x 1 frame at the screen's corner first, and then sizes and places
// it).
TEST_P(Managers, TheMainWindowIsFirstMappedWhereItStays) {
  Display* watcher = XOpenDisplay(x->Name().c_str());
  ASSERT_NE(watcher, nullptr);
  const std::unique_ptr<Display, decltype(&XCloseDisplay)> closer(watcher, &XCloseDisplay);
  XSelectInput(watcher, DefaultRootWindow(watcher), SubstructureNotifyMask);
  XSync(watcher, False);
  std::map<Window, Geometry> now;
  std::map<Window, bool> mapped;
  std::map<Window, Point> firstShown;
  const auto drain = [&] {
    while (XPending(watcher) > 0) {
      XEvent e;
      XNextEvent(watcher, &e);
      Window window = 0;
      if (e.type == CreateNotify) {
        window = e.xcreatewindow.window;
        now[window] = {e.xcreatewindow.x, e.xcreatewindow.y, e.xcreatewindow.width, e.xcreatewindow.height};
      } else if (e.type == ConfigureNotify && e.xconfigure.event != e.xconfigure.window) {
        window = e.xconfigure.window;
        now[window] = {e.xconfigure.x, e.xconfigure.y, e.xconfigure.width, e.xconfigure.height};
      } else if (e.type == MapNotify) {
        window = e.xmap.window;
        mapped[window] = true;
      } else if (e.type == UnmapNotify) {
        mapped[e.xunmap.window] = false;
      }
      const Geometry& g = now[window];
      if (window != 0 && mapped[window] && g.width > 1 && g.height > 1 && !firstShown.count(window)) {
        firstShown[window] = {g.x, g.y};
      }
    }
  };
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForMain());
  // Longer than the program waits for an answer that does not come.
  std::this_thread::sleep_for(1500ms);
  XSync(watcher, False);
  drain();
  const Window frame = d->TopLevelOf(*main);
  ASSERT_TRUE(firstShown.count(frame)) << "the frame's map was not seen";
  const Point first = firstShown[frame];
  const Geometry last = now[frame];
  EXPECT_TRUE(first.x == last.x && first.y == last.y)
      << "shown at " << first.x << "," << first.y << ", then moved to " << last.x << "," << last.y;
}

// The window is never shown black: from the moment it is mapped, before
// its first frame is drawn, its inside is a colour of its own.
TEST_P(Managers, TheMainWindowIsNotBlackBeforeItsFirstFrame) {
  Start();
  // As soon as it is mapped: closer than WaitFor looks.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!(main = x->FindClient("Tarvol v.1.0")) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(main) << "no main window";
  const Geometry g = x->GeometryOf(*main);
  const std::uint32_t first = x->Shoot({g.x + 100, g.y + g.height - 100, 1, 1}).pixels[0];
  EXPECT_NE(first, 0x000000u) << "black inside the window as it was mapped";
}

// Maximise and full screen, asked for as pagers and scripts ask
// (_NET_WM_STATE) and by the manager's own keys, leave either window at its
// size and place.
TEST_P(Managers, MaximiseAndFullScreenLeaveBothWindowsAtTheirSizeAndPlace) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForMain());
  const Geometry mainPlace = x->GeometryOf(*main);
  constexpr long kAdd = 1;
  constexpr long kFromPager = 2;
  const auto request = [&](Window window, const char* first, const char* second) {
    Display* display = x->Connection();
    x->SendToRoot(window, "_NET_WM_STATE",
                  {kAdd, static_cast<long>(XInternAtom(display, first, False)),
                   second != nullptr ? static_cast<long>(XInternAtom(display, second, False)) : 0L, kFromPager});
  };
  request(*main, "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT");
  EXPECT_TRUE(BackAndStaying(*main, mainPlace)) << "main window, _NET_WM_STATE maximised";
  request(*main, "_NET_WM_STATE_FULLSCREEN", nullptr);
  EXPECT_TRUE(BackAndStaying(*main, mainPlace)) << "main window, _NET_WM_STATE full screen";
  for (const std::string& keys : GetParam().stretchKeys) {
    x->Activate(*main);
    ASSERT_TRUE(WaitFor([&] { return Active() == *main; }));
    Keys(keys);
    EXPECT_TRUE(BackAndStaying(*main, mainPlace)) << "main window, " << keys;
  }

  ASSERT_NO_FATAL_FAILURE(OpenReference());
  const Geometry aboutPlace = x->GeometryOf(*about);
  // Fluxbox puts a dialog back from full screen by its border's width (one
  // pixel) up and left of where it was, now and then.
  const int slack = GetParam().name == "fluxbox" ? 1 : 0;
  request(*about, "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT");
  EXPECT_TRUE(BackAndStaying(*about, aboutPlace, slack)) << "About window, _NET_WM_STATE maximised";
  request(*about, "_NET_WM_STATE_FULLSCREEN", nullptr);
  EXPECT_TRUE(BackAndStaying(*about, aboutPlace, slack)) << "About window, _NET_WM_STATE full screen";
  EXPECT_TRUE(tarvol->Running());
}

// Minimising the main window while the About window is open minimises both;
// restoring it brings both back, with the About window active. The About
// window minimised by itself (kwin_x11 gives it a minimise button all the
// same) ends sound too: both gone, or it straight back in front and active,
// never the blocked main window left alone on the screen.
TEST_P(Managers, MinimisingTheMainWindowWithAboutOpenMinimisesBothUntilRestored) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForMain());
  ASSERT_NO_FATAL_FAILURE(OpenReference());
  const Geometry aboutPlace = x->GeometryOf(*about);
  x->SendToRoot(*main, "WM_CHANGE_STATE", {IconicState});  // as a taskbar asks
  const auto bothGone = [&] { return !Viewable(*main) && !Viewable(*about); };
  ASSERT_TRUE(WaitFor(bothGone, 5s)) << "main " << (Viewable(*main) ? "shown" : "minimised") << ", About "
                                     << (Viewable(*about) ? "shown" : "minimised");
  std::this_thread::sleep_for(700ms);
  EXPECT_TRUE(bothGone()) << "came back by itself: main " << (Viewable(*main) ? "shown" : "minimised") << ", About "
                          << (Viewable(*about) ? "shown" : "minimised");

  x->Activate(*main);  // as a taskbar restores
  EXPECT_TRUE(WaitFor([&] { return Viewable(*main) && Viewable(*about) && Active() == *about; }, 5s))
      << "main " << (Viewable(*main) ? "shown" : "minimised") << ", About "
      << (Viewable(*about) ? "shown" : "minimised") << ", the active window is "
      << (Active() == *about  ? "About"
          : Active() == *main ? "the main window"
                              : "another");
  // Where it was, once the manager's animation of the restoring has ended.
  EXPECT_TRUE(WaitFor([&] { return x->GeometryOf(*about) == aboutPlace; }, 5s))
      << Describe(x->GeometryOf(*about)) << ", not " << Describe(aboutPlace);

  x->SendToRoot(*about, "WM_CHANGE_STATE", {IconicState});  // its frame's minimise button
  const auto sound = [&] { return bothGone() || (Viewable(*main) && Viewable(*about) && Active() == *about); };
  std::this_thread::sleep_for(700ms);
  const bool settled = WaitFor(sound, 5s);
  std::this_thread::sleep_for(500ms);  // and stays so
  EXPECT_TRUE(settled && sound()) << "About minimised alone: main " << (Viewable(*main) ? "shown" : "minimised")
                                  << ", About " << (Viewable(*about) ? "shown" : "minimised") << ", About "
                                  << (Active() == *about ? "active" : "not active");
  EXPECT_TRUE(tarvol->Running());
}

// A click on the blocked main window leaves the About window the active one,
// within half a second, so that the keys go to it: the manager's Alt+F4
// closes it, and the game goes on.
TEST_P(Managers, AClickOnTheBlockedMainWindowLeavesTheAboutWindowActive) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForMain());
  ASSERT_NO_FATAL_FAILURE(OpenReference());
  x->Click(Client().x + 3, Client().y + 3);  // the top-left corner, which the About window leaves free
  std::this_thread::sleep_for(500ms);
  const auto aboutActive = [&] { return Active() == *about; };
  EXPECT_TRUE(aboutActive()) << "half a second after the click the active window is "
                             << (Active() == *main ? "the main window" : "another");
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(aboutActive()) << "the About window did not stay active";
  ASSERT_NO_FATAL_FAILURE(Keys("alt+F4"));
  EXPECT_TRUE(WaitFor([&] { return !x->FindClient("Reference"); }, 5s)) << "Alt+F4 did not close the About window";
  EXPECT_TRUE(x->FindClient("Tarvol v.1.0").has_value()) << "the main window is gone";
  EXPECT_TRUE(tarvol->Running());
}

// The X server gone, the program ends with the status of a lost display,
// not with Game > Exit's, and says why.
TEST(LostDisplay, EndsTheProgramWithItsOwnStatusAndSaysSo) {
  if (!XServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
  auto server = std::make_unique<XServer>();
  char path[] = "/tmp/tarvol-lost-display-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string log = path;
  Process tarvol({"sh", "-c", "exec \"$0\" 2>\"$1\"", TARVOL_PROGRAM, log},
                 {"DISPLAY=" + server->Name(), "QT_QPA_PLATFORM=xcb"});
  ASSERT_TRUE(WaitFor([&] { return server->FindWindow("Tarvol v.1.0").has_value(); })) << "no window";
  server.reset();
  EXPECT_EQ(tarvol.WaitForExit(), 69);
  std::ifstream text(log);
  const std::string said((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("tarvol: the connection to the display was lost"), std::string::npos) << said;
  unlink(log.c_str());
}

INSTANTIATE_TEST_SUITE_P(Light, Managers, ::testing::ValuesIn(kManagers),
                         [](const ::testing::TestParamInfo<Manager>& manager) { return manager.param.name; });

}  // namespace
}  // namespace tarvol::e2e
