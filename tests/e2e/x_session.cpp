/*
 * Starts the tests' child processes, a private Xvfb and openbox among them, and reads and drives
 * the screen as a user or taskbar would. Process spawns a child and ends it on destruction;
 * XServer owns an Xvfb and the Xlib connection to it, and WindowManager runs openbox on that
 * server and reads its state through the XServer's properties. Nothing here is notified of
 * changes: WaitFor polls until a condition holds or time runs out. Clicks go through xdotool,
 * while closing, minimising and activating go out as client messages. The server has to be up
 * before the window manager, and both before a program that is to be framed.
 */
#include "tests/e2e/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tarvol::e2e {
namespace {

// This process's environment with the entries of extra put in place of those of the same name.
// With extra {"DISPLAY=:99"}, an inherited "DISPLAY=:0" is dropped and ":99" is appended.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> merged;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // The name keeps its '=', so that "PATH=" cannot match an extra entry such as "PATHEXT=...".
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& x : extra) replaced = replaced || x.rfind(name, 0) == 0;
    if (!replaced) merged.push_back(entry);
  }
  merged.insert(merged.end(), extra.begin(), extra.end());
  return merged;
}

// The argv and envp form that exec wants, closed by a null pointer. The pointers lead into the
// given strings, which must outlive the result and stay unchanged.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Windows come and go between listing them and asking about them.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// The condition is tested before the clock, so it runs at least once, and once more after the last
// sleep. It runs on the caller's thread, and a slow condition can overrun the timeout by its own
// length.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& env, int passAsFd3, bool quiet) {
  Start(argv[0], argv, env, passAsFd3, quiet);
}

// Runs the program at path under whatever argv[0] says; the other constructor uses argv[0] for
// both.
Process::Process(const std::string& path, const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  Start(path, argv, env, -1, false);
}

// Spawns the child and records its pid, or throws if it cannot be started. A child that starts and
// then fails shows up only through Running or WaitForExit.
void Process::Start(const std::string& path, const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    int passAsFd3, bool quiet) {
  std::vector<std::string> args = argv;
  std::vector<std::string> envs = MergedEnvironment(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy made by dup2 is not close-on-exec, so the child keeps descriptor 3 even when the
  // original is closed at exec.
  if (passAsFd3 >= 0) posix_spawn_file_actions_adddup2(&actions, passAsFd3, 3);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  // The pointer arrays are temporaries that last until the call returns, by which time the child
  // has its own copy. The error comes back as the return value, not in errno.
  const int rc = posix_spawnp(&pid_, path.c_str(), &actions, nullptr, CStrings(args).data(), CStrings(envs).data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + path + ": " + std::strerror(rc));
}

// Asks with SIGTERM, gives the child five seconds, then kills it. Either way the child is reaped,
// so no zombie is left behind.
Process::~Process() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  if (!WaitForExit(5s)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// Reaps the child the first time it is found to have ended and keeps its status. A pid can be
// reaped only once and may then be reused, so later calls answer from status_ alone.
bool Process::Running() {
  if (status_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  // A death by signal is reported as a shell does it: SIGKILL, which is 9, gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

// Empty if the child still runs when the time is up.
std::optional<int> Process::WaitForExit(std::chrono::milliseconds timeout) {
  WaitFor([this] { return !Running(); }, timeout);
  return status_;
}

bool XServer::Available() { return OnPath("Xvfb"); }

XServer::XServer() : XServer(1024, 768) {}

XServer::XServer(int width, int height) {
  // Xvfb picks a free display itself and tells us which.
  int fds[2];
  // Close-on-exec keeps both original ends out of Xvfb, which gets just the copy of the write end
  // as descriptor 3.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  server_.emplace(
      std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                               std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
      std::vector<std::string>{}, fds[1], true);
  // With our write end closed, Xvfb holds the last one: if it dies early, read returns 0 at once
  // instead of poll waiting out its time.
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The number may arrive in pieces, and only the newline shows that it is complete. The ten
  // seconds apply to each wait, not to the whole loop.
  while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
    char buffer[16];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) throw std::runtime_error("Xvfb did not start");
  // "99" and a newline become ":99".
  name_ = ":" + number.substr(0, number.find('\n'));
  WaitFor([this] { return (display_ = XOpenDisplay(name_.c_str())) != nullptr; });
  if (display_ == nullptr) throw std::runtime_error("cannot connect to Xvfb at " + name_);
  // The handler is one for the whole process, not per display. Xlib's default would end the test
  // program on the first request about a window that has just gone; with this one the call reports
  // failure instead.
  XSetErrorHandler(IgnoreXErrors);
}

// The body runs before the members are destroyed, so the connection closes while Xvfb is still
// alive.
XServer::~XServer() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

// The viewable children of the root, bottom to top as XQueryTree lists them. A window that
// vanishes during the walk is left out.
std::vector<TopLevel> MappedTopLevels(Display* display) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<TopLevel> windows;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return windows;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0) continue;
    if (attributes.map_state == IsViewable) windows.push_back({children[i], attributes.override_redirect != 0});
  }
  if (children != nullptr) XFree(children);
  return windows;
}

// The attributes give a position relative to the parent, which under a window manager is a frame,
// so the origin is translated to the root's coordinates. The size is the window's own, without any
// frame.
Geometry GeometryOf(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  Window child = 0;
  int x = 0;
  int y = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

// Sends the ICCCM close request that a title bar's close button causes, so the program runs its
// own closing code and may refuse.
void AskToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

std::vector<Window> XServer::MappedTopLevels(bool overrideRedirect) {
  std::vector<Window> windows;
  for (const TopLevel& top : e2e::MappedTopLevels(display_)) {
    if (top.overrideRedirect == overrideRedirect) windows.push_back(top.window);
  }
  return windows;
}

// Compares the whole _NET_WM_NAME, not a part of it. The length is counted in 32-bit units, so up
// to 4096 bytes are read.
bool XServer::Titled(Window window, const std::string& title) {
  const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) !=
          Success ||
      data == nullptr) {
    return false;
  }
  const bool named = title == std::string(reinterpret_cast<char*>(data), items);
  XFree(data);
  return named;
}

// Looks at the root's children only, so it suits a server without a window manager. A framed
// client is a child of its frame and is found by FindClient.
std::optional<Window> XServer::FindWindow(const std::string& title) {
  for (const Window window : MappedTopLevels(false)) {
    if (Titled(window, title)) return window;
  }
  return std::nullopt;
}

std::vector<Window> XServer::Popups() { return MappedTopLevels(true); }

Geometry XServer::GeometryOf(Window window) { return e2e::GeometryOf(display_, window); }

// Reads the root window, so the picture is what the screen shows, with whatever covers the area.
// An area that reaches off the screen makes XGetImage fail, and this throws. Pixels are stored row
// by row: (x, y) within the area is at y * width + x.
Screenshot XServer::Shoot(const Geometry& area) {
  Screenshot shot{area, {}};
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("cannot read the screen");
  shot.pixels.reserve(static_cast<std::size_t>(area.width * area.height));
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      shot.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    }
  }
  XDestroyImage(image);
  return shot;
}

void XServer::AskToClose(Window window) { e2e::AskToClose(display_, window); }

void XServer::Click(int x, int y) {
  Process xdotool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}, {"DISPLAY=" + name_});
  // A timeout gives an empty optional, which is unequal to 0 and so throws as well.
  if (xdotool.WaitForExit() != 0) throw std::runtime_error("xdotool failed");
}

void XServer::DoubleClick(int x, int y) {
  Process xdotool(
      {"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", "2", "--delay", "80", "1"},
      {"DISPLAY=" + name_});
  if (xdotool.WaitForExit() != 0) throw std::runtime_error("xdotool failed");
}

// Searches the window manager's own list of clients. A minimised client stays on that list but is
// not viewable, so it is not found until it is restored.
std::optional<Window> XServer::FindClient(const std::string& title) {
  for (const long client : Property32(DefaultRootWindow(display_), "_NET_CLIENT_LIST")) {
    const auto window = static_cast<Window>(client);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0 || attributes.map_state != IsViewable) continue;
    if (Titled(window, title)) return window;
  }
  return std::nullopt;
}

// Empty when the property is missing, is not in 32-bit format or the window has gone; callers
// cannot tell these apart. At most 1024 items are read.
std::vector<long> XServer::Property32(Window window, const char* name) {
  std::vector<long> values;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1024, False, AnyPropertyType, &type,
                         &format, &items, &after, &data) != Success ||
      data == nullptr) {
    return values;
  }
  // Xlib hands 32-bit items over as longs.
  if (format == 32) values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
  XFree(data);
  return values;
}

std::vector<std::string> XServer::AtomNames(Window window, const char* name) {
  std::vector<std::string> names;
  for (const long atom : Property32(window, name)) {
    char* text = XGetAtomName(display_, static_cast<Atom>(atom));
    if (text == nullptr) continue;
    names.emplace_back(text);
    XFree(text);
  }
  return names;
}

// Window managers listen for such requests on the root, so the event is sent there while its
// window field names the window meant. Values after the fifth are dropped, and unset ones stay 0.
void XServer::SendToRoot(Window window, const char* type, std::vector<long> data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, type, False);
  event.xclient.format = 32;
  for (std::size_t i = 0; i < data.size() && i < 5; ++i) event.xclient.data.l[i] = data[i];
  // These two masks are what EWMH and ICCCM prescribe; the redirect mask is the one a window
  // manager holds on the root.
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display_);
}

void XServer::Activate(Window window) {
  // Source 2: a pager, which window managers obey without second thoughts.
  SendToRoot(window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  // For "/usr/bin:/bin", 13 characters long, start goes 0, 9, 14 and the loop ends. An end of
  // string counts as a last colon.
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

WindowManager::WindowManager(XServer& server) : server_(server) {
  // No configuration of the user's: openbox falls back to the system's.
  process_.emplace(
      std::vector<std::string>{"openbox", "--sm-disable"},
      std::vector<std::string>{"DISPLAY=" + server.Name(), "XDG_CONFIG_HOME=/nonexistent", "XDG_CACHE_HOME=/tmp"}, -1,
      true);
  // It manages the screen once it has named its check window on the root.
  Display* display = server.Connection();
  const bool ready = WaitFor([&] {
    if (!process_->Running()) return false;
    const std::vector<long> check = server_.Property32(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
    // Both properties are awaited, since they are set one after the other.
    return !check.empty() && !server_.Property32(DefaultRootWindow(display), "_NET_SUPPORTED").empty();
  });
  if (!ready) throw std::runtime_error("openbox did not take over the screen");

  // Named, openbox may still be starting up, and a window that asks to be
  // mapped then can be left unmapped for good. It is running once it frames
  // a window of ours; a request it missed is made again.
  const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  bool framed = false;
  for (int attempt = 0; attempt < 20 && !framed; ++attempt) {
    // Mapping a window that is already mapped does nothing, so repeating the request is harmless.
    // Twenty attempts of 500 ms make about ten seconds.
    XMapWindow(display, probe);
    XFlush(display);
    framed = WaitFor([&] { return FrameOf(probe).has_value(); }, 500ms);
  }
  // Destroyed before the outcome is checked, so the probe does not linger among the clients in
  // either case.
  XDestroyWindow(display, probe);
  XFlush(display);
  if (!framed) throw std::runtime_error("openbox frames no window");
}

// Empty until the window manager has set the extents, which is how callers tell that a window is
// framed. The property's order is left, right, top, bottom.
std::optional<FrameExtents> WindowManager::FrameOf(Window client) {
  const std::vector<long> extents = server_.Property32(client, "_NET_FRAME_EXTENTS");
  if (extents.size() != 4) return std::nullopt;
  return FrameExtents{static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
                      static_cast<int>(extents[3])};
}

// The client's area widened by its frame. A 300 x 200 client at (100, 120) with extents 1, 1, 20,
// 5 gives 302 x 225 at (99, 100).
std::optional<Geometry> WindowManager::OuterOf(Window client) {
  const auto frame = FrameOf(client);
  if (!frame) return std::nullopt;
  const Geometry inner = server_.GeometryOf(client);
  return Geometry{inner.x - frame->left, inner.y - frame->top, inner.width + frame->left + frame->right,
                  inner.height + frame->top + frame->bottom};
}

// Text for failure messages: whether openbox lives, which clients it lists, and which named
// windows sit directly under the root.
std::string WindowManager::Describe() {
  std::string text = process_->Running() ? "openbox runs; clients:" : "openbox has ended; clients:";
  Display* display = server_.Connection();
  for (const long client : server_.Property32(DefaultRootWindow(display), "_NET_CLIENT_LIST")) {
    char* name = nullptr;
    text += " \"";
    if (XFetchName(display, static_cast<Window>(client), &name) != 0 && name != nullptr) {
      text += name;
      XFree(name);
    }
    text += "\"";
    if (!FrameOf(static_cast<Window>(client))) text += " (no frame)";
  }
  // A window not (yet) managed is a direct child of the root.
  text += "; children of the root:";
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      char* name = nullptr;
      // Nameless windows are passed over, which leaves out most helper windows.
      if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
          XFetchName(display, children[i], &name) == 0 || name == nullptr) {
        continue;
      }
      text += " \"" + std::string(name) + (attributes.map_state == IsViewable ? "\" (mapped)" : "\" (unmapped)");
      XFree(name);
    }
    if (children != nullptr) XFree(children);
  }
  return text;
}

}  // namespace tarvol::e2e
