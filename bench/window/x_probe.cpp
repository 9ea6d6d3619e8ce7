// Measures a windowed program from outside, as a person's X server sees it:
// when its first window maps, what it keeps resident, which parts of the
// window each timer tick repaints and when, and the CPU it burns while it
// waits. It also drives the game through XTest the way a person would.
//
//   x_probe startup PROGRAM        time to first map, resident memory
//   x_probe play SECONDS PROGRAM   tick rhythm, repaint per tick, idle CPU
//   x_probe soak SECONDS PROGRAM   random moves, clicks, keys and menu
//                                  commands; crashes and memory
//   x_probe wayland-startup PROGRAM
//                                  time to the first frame of a Wayland client
//                                  on the compositor's X11 output (weston,
//                                  sway), resident memory
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <poll.h>
#include <random>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "tests/e2e/x_session.h"

namespace {

using tarvol::e2e::AskToClose;
using tarvol::e2e::Geometry;
using tarvol::e2e::GeometryOf;
using tarvol::e2e::MappedTopLevels;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "x_probe: %s\n", why.c_str());
  std::exit(2);
}

class Probe {
 public:
  Probe() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) Fail("cannot open the display");
    root_ = DefaultRootWindow(display_);
    int error = 0;
    if (!XDamageQueryExtension(display_, &damageEvent_, &error)) Fail("no DAMAGE extension");
    int major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &error, &error, &major, &minor)) Fail("no XTEST extension");
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~Probe() {
    Stop();
    XCloseDisplay(display_);
  }

  void Start(char** argv) {
    started_ = Clock::now();
    child_ = fork();
    if (child_ < 0) Fail("fork failed");
    if (child_ == 0) {
      execvp(argv[0], argv);
      _exit(127);
    }
  }

  // Waits for a new top-level window to map; returns it and the time.
  std::optional<Window> WaitForMap(double timeoutMs) {
    const auto start = Clock::now();
    while (MsSince(start) < timeoutMs) {
      XEvent event;
      if (!NextEvent(event, timeoutMs - MsSince(start))) break;
      if (event.type == MapNotify && event.xmap.event == root_) return event.xmap.window;
    }
    return std::nullopt;
  }

  double MsSinceStart() const { return MsSince(started_); }

  Geometry RootBox(Window window) { return GeometryOf(display_, window); }

  void WatchDamage(Window window) {
    damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
    XSync(display_, False);
  }

  void Move(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XFlush(display_);
  }
  void Click(int x, int y, unsigned button = 1) {
    Move(x, y);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XFlush(display_);
  }

  // A key pressed and released, with Shift held around it if asked.
  void Key(KeySym sym, bool shift = false) {
    const KeyCode code = XKeysymToKeycode(display_, sym);
    const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
    if (code == 0 || (shift && shiftCode == 0)) Fail("the keyboard map lacks a key");
    if (shift) XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
    XFlush(display_);
  }

  // What a window manager does for the window a person clicks. With none, X
  // sends the keys to the window under the pointer and Qt never takes its
  // window for the active one: the fields get keys but never the focus, so
  // nothing that shows or announces the focus would run.
  void Focus(Window window) {
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XFlush(display_);
  }

  void Close(Window window) { AskToClose(display_, window); }

  struct DamageEvent {
    double atMs;
    Geometry area;
  };

  // Delivers events for `ms`; damage and maps go to the callbacks.
  void Pump(double ms, const std::function<void(const DamageEvent&)>& onDamage,
            const std::function<void(Window)>& onMap = {}) {
    const auto start = Clock::now();
    for (;;) {
      const double left = ms - MsSince(start);
      if (left <= 0) return;
      XEvent event;
      if (!NextEvent(event, left)) return;
      if (event.type == damageEvent_ + XDamageNotify) {
        const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (onDamage) onDamage({MsSinceStart(), {d.area.x, d.area.y, d.area.width, d.area.height}});
      } else if (event.type == MapNotify && event.xmap.event == root_ && onMap) {
        onMap(event.xmap.window);
      }
    }
  }

  bool ChildAlive(int* status = nullptr) {
    if (child_ <= 0) return false;
    int local = 0;
    const pid_t done = waitpid(child_, &local, WNOHANG);
    if (done == child_) {
      child_ = -1;
      if (status) *status = local;
      return false;
    }
    return true;
  }

  long StatusKb(const char* key) const {
    std::ifstream in("/proc/" + std::to_string(child_) + "/status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    }
    return -1;
  }

  // CPU time used by the child so far, in milliseconds.
  double CpuMs() const {
    std::ifstream in("/proc/" + std::to_string(child_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stoul(field);
      if (i == 15) stime = std::stoul(field);
    }
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  void Stop() {
    if (child_ > 0) {
      kill(child_, SIGTERM);
      int status = 0;
      waitpid(child_, &status, 0);
      child_ = -1;
    }
  }

 private:
  bool NextEvent(XEvent& event, double timeoutMs) {
    while (!XPending(display_)) {
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      const int wait = std::max(0, static_cast<int>(timeoutMs));
      if (poll(&fd, 1, wait) <= 0) return false;
    }
    XNextEvent(display_, &event);
    return true;
  }

  Display* display_ = nullptr;
  Window root_ = 0;
  int damageEvent_ = 0;
  ::Damage damage_ = 0;
  pid_t child_ = -1;
  Clock::time_point started_;
};

// Where things are in the game's window, from its client-area layout: the
// menu bar sits above the 541 x 285 client area.
struct GameLayout {
  Geometry window;
  int menuHeight = 0;

  int FieldLeft(int field) const { return window.x + (field == 1 ? 20 : 348); }
  int FieldTop() const { return window.y + menuHeight + 52; }
  std::pair<int, int> CellCentre(int field, int col, int row) const {
    return {FieldLeft(field) + (col - 1) * 16 + 8, FieldTop() + (row - 1) * 16 + 8};
  }
  // Window-relative: the status bar is the last 19 rows.
  bool InStatusBar(const Geometry& b) const { return b.y >= menuHeight + 266; }
  bool IsWholeField(const Geometry& b) const { return b.width >= 161 && b.height >= 161; }
};

// Starts the game, waits for its window and reads where things are.
std::pair<Window, GameLayout> StartGame(Probe& probe, char** argv) {
  probe.Start(argv);
  const auto window = probe.WaitForMap(20000);
  if (!window) Fail("no window mapped");
  probe.Pump(500, {});
  GameLayout layout;
  layout.window = probe.RootBox(*window);
  layout.menuHeight = layout.window.height - 285;
  return {*window, layout};
}

// Game > New: the first item of the first menu.
void ChooseNew(Probe& probe, const GameLayout& layout) {
  probe.Click(layout.window.x + 18, layout.window.y + layout.menuHeight / 2);
  std::optional<Window> popup;
  probe.Pump(1500, {}, [&](Window w) { popup = w; });
  if (!popup) Fail("the Game menu did not open");
  const Geometry box = probe.RootBox(*popup);
  probe.Click(box.x + 24, box.y + 12);
  probe.Pump(300, {});
}

void PlaceFleet(Probe& probe, const GameLayout& layout) {
  for (int row : {1, 3}) {
    for (int col = 1; col <= 9; col += 2) {
      const auto [x, y] = layout.CellCentre(1, col, row);
      probe.Move(x - 1, y);
      probe.Pump(15, {});
      probe.Click(x, y);
      probe.Pump(25, {});
    }
  }
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

int Startup(char** argv) {
  Probe probe;
  probe.Start(argv);
  const auto window = probe.WaitForMap(20000);
  if (!window) Fail("no window mapped");
  const double mapMs = probe.MsSinceStart();
  probe.Pump(1500, {});
  std::printf("map_ms %.2f rss_kb %ld\n", mapMs, probe.StatusKb("VmRSS:"));
  return 0;
}

int Play(double seconds, char** argv) {
  Probe probe;
  const auto [window, layout] = StartGame(probe, argv);
  probe.WatchDamage(window);
  ChooseNew(probe, layout);
  PlaceFleet(probe, layout);

  std::mt19937 random(12345);
  std::set<std::pair<int, int>> fired;
  bool newGame = false;
  std::vector<double> off200, off300;
  long long ticks = 0, largestTickArea = 0, shots = 0;
  int largestTickRects = 0, games = 0;
  const auto start = Clock::now();
  while (MsSince(start) < seconds * 1000) {
    if (newGame) {
      PlaceFleet(probe, layout);
      fired.clear();
      newGame = false;
      ++games;
    }
    std::pair<int, int> cell;
    do {
      cell = {static_cast<int>(random() % 10) + 1, static_cast<int>(random() % 10) + 1};
    } while (fired.count(cell) && fired.size() < 100);
    fired.insert(cell);
    const auto [x, y] = layout.CellCentre(2, cell.first, cell.second);
    probe.Move(x, y + 1);
    probe.Pump(20, {});
    probe.Click(x, y);
    ++shots;

    // Damage within a few ms is one tick's repaint; the exchange is over
    // after a silence longer than either period.
    std::vector<std::pair<double, std::vector<Geometry>>> groups;
    double lastEvent = probe.MsSinceStart();
    const double shotStart = lastEvent;
    while (probe.MsSinceStart() - lastEvent < 700 && probe.MsSinceStart() - shotStart < 60000) {
      probe.Pump(50, [&](const Probe::DamageEvent& d) {
        if (layout.InStatusBar(d.area)) return;
        lastEvent = d.atMs;
        if (groups.empty() || d.atMs - groups.back().first > 15) groups.push_back({d.atMs, {}});
        groups.back().second.push_back(d.area);
      });
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
      bool wholeField = false;
      long long area = 0;
      for (const Geometry& b : groups[i].second) {
        wholeField = wholeField || layout.IsWholeField(b);
        area += static_cast<long long>(b.width) * b.height;
      }
      if (wholeField) {
        newGame = true;  // a finished game gave way to the next
        continue;
      }
      ++ticks;
      largestTickArea = std::max(largestTickArea, area);
      largestTickRects = std::max(largestTickRects, static_cast<int>(groups[i].second.size()));
      if (i == 0) continue;
      const double interval = groups[i].first - groups[i - 1].first;
      if (interval < 250) off200.push_back(std::abs(interval - 200));
      else if (interval < 450) off300.push_back(std::abs(interval - 300));
    }
  }
  if (newGame) PlaceFleet(probe, layout);
  probe.Pump(1000, {});
  const double cpuBefore = probe.CpuMs();
  probe.Pump(10000, {});
  const double idleCpu = probe.CpuMs() - cpuBefore;

  std::printf("shots %lld games_finished %d ticks %lld\n", shots, games, ticks);
  std::printf("t2_200ms samples %zu median_off_ms %.2f p99_off_ms %.2f\n", off200.size(), Percentile(off200, 0.5),
              Percentile(off200, 0.99));
  std::printf("t1_300ms samples %zu median_off_ms %.2f p99_off_ms %.2f\n", off300.size(), Percentile(off300, 0.5),
              Percentile(off300, 0.99));
  std::printf("largest_tick_repaint_px %lld rects %d window_px %d\n", largestTickArea, largestTickRects,
              layout.window.width * layout.window.height);
  std::printf("idle_cpu_ms_over_10s %.0f\n", idleCpu);
  return 0;
}

// The keys of a focused field; Tab and Shift+Tab move the focus between the
// two fields.
struct SoakKey {
  KeySym sym;
  bool shift;
};
constexpr SoakKey kSoakKeys[] = {
    {XK_Left, false},  {XK_Right, false}, {XK_Up, false},    {XK_Down, false},   {XK_Home, false}, {XK_End, false},
    {XK_Prior, false}, {XK_Next, false},  {XK_space, false}, {XK_Return, false}, {XK_Tab, false},  {XK_Tab, true},
};

int Soak(double seconds, char** argv) {
  Probe probe;
  const auto [window, layout] = StartGame(probe, argv);
  probe.Focus(window);
  ChooseNew(probe, layout);
  probe.Pump(1500, {});
  const long rssStart = probe.StatusKb("VmRSS:");

  std::mt19937 random(777);
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  long long events = 0, keys = 0;
  const auto start = Clock::now();
  double nextSample = 60000;
  std::optional<Window> about;
  while (MsSince(start) < seconds * 1000) {
    if (MsSince(start) >= nextSample) {
      std::printf("t_s %.0f events %lld rss_kb %ld\n", nextSample / 1000, events, probe.StatusKb("VmRSS:"));
      std::fflush(stdout);
      nextSample += 60000;
    }
    int status = 0;
    if (!probe.ChildAlive(&status)) {
      std::printf("CRASH after %lld events: status %d signal %d\n", events,
                  WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      return 1;
    }
    const int roll = below(1000);
    if (about) {
      probe.Close(*about);  // the modal window takes all input until closed
      about.reset();
      probe.Pump(50, {});
      probe.Focus(window);
    } else if (roll < 2) {
      ChooseNew(probe, layout);
    } else if (roll < 3) {
      probe.Click(layout.window.x + 70, layout.window.y + layout.menuHeight / 2);  // Reference
    } else if (roll < 500) {
      const int field = 1 + below(2);
      probe.Move(layout.FieldLeft(field) - 40 + below(240), layout.FieldTop() - 40 + below(240));
    } else if (roll < 750) {
      const SoakKey& key = kSoakKeys[below(static_cast<int>(std::size(kSoakKeys)))];
      probe.Key(key.sym, key.shift);
      ++keys;
    } else {
      const int field = 1 + below(2);
      probe.Click(layout.FieldLeft(field) + below(161), layout.FieldTop() + below(161), 1 + below(3));
    }
    ++events;
    probe.Pump(5 + below(40), {}, [&](Window w) {
      if (w != window) about = w;
    });
  }
  const long rssEnd = probe.StatusKb("VmRSS:");
  std::printf("soak_seconds %.0f events %lld keys %lld crashes 0 rss_start_kb %ld rss_end_kb %ld\n", seconds, events,
              keys, rssStart, rssEnd);
  return 0;
}

// A Wayland client maps no X window: its first frame shows as the first
// repaint of the compositor's output window, which the X server reports through
// DAMAGE. The compositor must be the only top-level window, idle, with no panel
// clock or animation that would repaint it on its own.
int WaylandStartup(char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) Fail("cannot open the display");
  // The topmost mapped window: the compositor's output.
  const auto tops = MappedTopLevels(display);
  const Window output = tops.empty() ? 0 : tops.back().window;
  if (!output) Fail("no compositor output window");
  int damageEvent = 0, error = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &error)) Fail("no DAMAGE extension");
  XDamageCreate(display, output, XDamageReportRawRectangles);
  XSync(display, False);
  // Repaints under way before the start (a previous client closing) are
  // not this client's: let them pass for 300 ms.
  for (const auto quiet = Clock::now(); MsSince(quiet) < 300;) {
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    if (!XPending(display)) poll(&fd, 1, 20);
    while (XPending(display)) {
      XEvent stale;
      XNextEvent(display, &stale);
    }
  }

  Probe probe;
  probe.Start(argv);
  double frameMs = -1;
  while (frameMs < 0 && probe.MsSinceStart() < 20000) {
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    if (!XPending(display)) poll(&fd, 1, 50);
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == damageEvent + XDamageNotify && frameMs < 0) frameMs = probe.MsSinceStart();
    }
  }
  if (frameMs < 0) {
    probe.Stop();
    Fail("no frame shown");
  }
  probe.Pump(1500, {});
  std::printf("map_ms %.2f rss_kb %ld\n", frameMs, probe.StatusKb("VmRSS:"));
  XCloseDisplay(display);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "startup") == 0) return Startup(argv + 2);
  if (argc >= 4 && std::strcmp(argv[1], "play") == 0) return Play(std::atof(argv[2]), argv + 3);
  if (argc >= 4 && std::strcmp(argv[1], "soak") == 0) return Soak(std::atof(argv[2]), argv + 3);
  if (argc >= 3 && std::strcmp(argv[1], "wayland-startup") == 0) return WaylandStartup(argv + 2);
  std::fprintf(stderr,
               "usage: x_probe startup PROGRAM | play SECONDS PROGRAM | soak SECONDS PROGRAM | "
               "wayland-startup PROGRAM\n");
  return 2;
}
