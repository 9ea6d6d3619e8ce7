#pragma once

#include <X11/Xlib.h>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tarvol::e2e {

using namespace std::chrono_literals;

// Polls `done` until it holds or the timeout passes; true when it held.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);

// A child process. Killed, if still running, when destroyed.
class Process {
 public:
  // `env` entries ("NAME=value") are added to this process's environment,
  // replacing variables of the same name.
  // `passAsFd3`, when not negative, is given to the child as its descriptor 3;
  // `quiet` sends its output to /dev/null.
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& env, int passAsFd3 = -1,
          bool quiet = false);
  // The program at `path`, given `argv` exactly: its own name may be empty
  // or missing.
  Process(const std::string& path, const std::vector<std::string>& argv, const std::vector<std::string>& env);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // The exit status once the process has ended by itself, within the timeout.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = 10s);
  [[nodiscard]] bool Running();

 private:
  void Start(const std::string& path, const std::vector<std::string>& argv, const std::vector<std::string>& env,
             int passAsFd3, bool quiet);

  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct Geometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A picture of part of the screen, 0xRRGGBB per pixel, addressed in screen
// coordinates.
struct Screenshot {
  Geometry area;
  std::vector<std::uint32_t> pixels;

  [[nodiscard]] std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>((y - area.y) * area.width + (x - area.x))];
  }
};

// What a client of any X server asks it, on its connection: the tests' own
// Xvfb (XServer) or the display a probe is given.

// A mapped (viewable) child of the root window, ordinary or
// override-redirect.
struct TopLevel {
  Window window = 0;
  bool overrideRedirect = false;
};

// The mapped children of the root window, from the bottom of the stack up.
std::vector<TopLevel> MappedTopLevels(Display* display);
// A window's inside on the screen.
Geometry GeometryOf(Display* display, Window window);
// What a window manager's close button sends.
void AskToClose(Display* display, Window window);

// A private Xvfb on a free display, with a connection to it.
class XServer {
 public:
  static bool Available();

  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }  // ":N"
  [[nodiscard]] Display* Connection() const { return display_; }

  // A mapped top-level window with this title, if there is one.
  std::optional<Window> FindWindow(const std::string& title);
  // Mapped override-redirect windows, such as open menus.
  std::vector<Window> Popups();
  Geometry GeometryOf(Window window);
  Screenshot Shoot(const Geometry& area);
  // What a window manager's close button sends.
  void AskToClose(Window window);

  // Pointer input through xdotool.
  void Click(int x, int y);
  void DoubleClick(int x, int y);

  // A server whose screen is `width` x `height` (the default is 1024 x 768).
  XServer(int width, int height);
  // A client window that a window manager manages, by title: under a window
  // manager the top-levels are its frames, and the clients sit inside them.
  std::optional<Window> FindClient(const std::string& title);
  // The items of a 32-bit property (CARDINAL, ATOM, WINDOW); empty when unset.
  std::vector<long> Property32(Window window, const char* name);
  // The names of the atoms an ATOM-list property holds.
  std::vector<std::string> AtomNames(Window window, const char* name);
  // A client message to the root window, as pagers and taskbars send them.
  void SendToRoot(Window window, const char* type, std::vector<long> data);
  // Raises and activates through the window manager.
  void Activate(Window window);

 private:
  // The mapped children of the root window, ordinary or override-redirect.
  std::vector<Window> MappedTopLevels(bool overrideRedirect);
  // Whether a window's _NET_WM_NAME is `title`.
  bool Titled(Window window, const std::string& title);

  std::optional<Process> server_;
  std::string name_;
  Display* display_ = nullptr;
};

// Whether `program` is an executable on PATH.
bool OnPath(const std::string& program);

// What a window manager adds around a client (_NET_FRAME_EXTENTS).
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// Openbox managing an XServer, with its system-wide configuration only, so
// that a user's own settings cannot change the tests.
class WindowManager {
 public:
  static bool Available() { return OnPath("openbox"); }

  explicit WindowManager(XServer& server);
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // The frame once the window manager has announced it.
  std::optional<FrameExtents> FrameOf(Window client);
  // The outer rectangle of a framed client, on the screen.
  std::optional<Geometry> OuterOf(Window client);
  // For a failure's message: whether openbox still runs, and the names of
  // the clients it manages.
  std::string Describe();

 private:
  XServer& server_;
  std::optional<Process> process_;
};

}  // namespace tarvol::e2e
