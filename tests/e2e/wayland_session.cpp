#include "tests/e2e/wayland_session.h"

#include <cstdio>
#include <filesystem>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

namespace tarvol::e2e {
namespace {

namespace fs = std::filesystem;

std::string TemporaryDirectory(const char* name) {
  std::string dir = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  if (mkdtemp(dir.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  return dir;
}

// Whether `PROGRAM --help` lists OPTION, at the start of one of its lines.
bool HelpLists(const std::string& program, const std::string& option) {
  FILE* pipe = popen((program + " --help 2>&1").c_str(), "r");
  if (pipe == nullptr) return false;
  std::string help;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) help.append(buffer, n);
  pclose(pipe);
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, option.size(), option) != 0) continue;
    const size_t end = start + option.size();
    if (end == line.size() || line[end] == ' ' || line[end] == '=') return true;
  }
  return false;
}

}  // namespace

std::string NameOf(CompositorKind kind) {
  switch (kind) {
    case CompositorKind::Weston:
      return "weston";
    case CompositorKind::Mutter:
      return "mutter";
    case CompositorKind::Sway:
      return "sway";
    case CompositorKind::KWin:
      return "kwin_wayland";
  }
  return "";
}

bool Compositor::Available(CompositorKind kind, std::string& why) {
  std::vector<std::string> needed{"Xvfb", "xdotool", NameOf(kind)};
  if (kind == CompositorKind::Mutter || kind == CompositorKind::KWin) needed.push_back("dbus-daemon");
  if (kind == CompositorKind::Sway) needed.insert(needed.end(), {"swaybg", "swaymsg", "setpriv"});
  for (const std::string& program : needed) {
    if (!OnPath(program)) {
      why = program + " is not installed";
      return false;
    }
  }
  return true;
}

Compositor::Compositor(CompositorKind kind, XServer& x) : kind_(kind), x_(x) {
  runtimeDir_ = TemporaryDirectory("tarvol-wayland");
  programDir_ = TemporaryDirectory("tarvol-wayland-programs");
  fs::permissions(programDir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const Geometry screen = x_.GeometryOf(DefaultRootWindow(x_.Connection()));
  const std::vector<std::string> display{"DISPLAY=" + x_.Name(), "XDG_RUNTIME_DIR=" + runtimeDir_,
                                         "WAYLAND_DISPLAY=", "WAYLAND_SOCKET="};
  std::vector<std::string> env = display;
  switch (kind_) {
    case CompositorKind::Weston:
      // The output leaves a strip of the screen free at the right and the
      // bottom, for the pointer to enter it from (see below).
      output_ = {0, 0, screen.width - kStrip, screen.height - kStrip};
      process_.emplace(
          std::vector<std::string>{"weston", "--backend=x11-backend.so", "--use-pixman", "--socket=wayland-0",
                                   "--width=" + std::to_string(output_.width),
                                   "--height=" + std::to_string(output_.height), "--config=" TARVOL_WESTON_INI},
          env, -1, true);
      break;
    case CompositorKind::Mutter: {
      // Mutter asserts a session bus; this one is its own, ended with it.
      output_ = {0, 0, screen.width - kStrip, screen.height - kStrip};
      const std::string bus = "unix:path=" + runtimeDir_ + "/bus";
      bus_.emplace(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=" + bus}, env, -1, true);
      env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
      env.push_back("MUTTER_DEBUG_DUMMY_MODE_SPECS=" + std::to_string(output_.width) + "x" +
                    std::to_string(output_.height));
      if (!WaitFor([&] { return fs::exists(runtimeDir_ + "/bus"); })) throw std::runtime_error("no session bus");
      // Its output a window on the X screen: --nested where mutter has it;
      // mutter 51 has none, and shows the monitor in the window of its
      // development kit instead (a GTK program, which would otherwise open
      // on mutter's own Wayland socket; it takes the picture through
      // PipeWire).
      std::vector<std::string> argv{"mutter"};
      if (HelpLists("mutter", "--nested")) {
        argv.push_back("--nested");
      } else if (HelpLists("mutter", "--devkit")) {
        argv.push_back("--devkit");
        env.push_back("GDK_BACKEND=x11");
      } else {
        throw std::runtime_error("this mutter offers neither --nested nor --devkit");
      }
      argv.insert(argv.end(), {"--wayland", "--no-x11", "--wayland-display=wayland-0"});
      process_.emplace(argv, env, -1, true);
      break;
    }
    case CompositorKind::Sway: {
      // Its X11 backend's output fills the screen; the pointer is the X
      // server's own, never drawn into the output.
      output_ = {0, 0, screen.width, screen.height};
      // Sway refuses to run as root, and a compositor's socket is for its
      // own user: as root, both it and its clients run as nobody.
      if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr) throw std::runtime_error("no user nobody to run sway as");
        user_ = User{nobody->pw_uid, nobody->pw_gid};
      }
      if (user_ && chown(runtimeDir_.c_str(), user_->uid, user_->gid) != 0) {
        throw std::runtime_error("cannot hand the runtime directory to nobody");
      }
      // Where its user can read it, whatever the checkout's permissions.
      fs::copy_file(TARVOL_SWAY_CONFIG, programDir_ + "/sway.config");
      env.insert(env.end(), {"HOME=" + runtimeDir_, "XDG_CONFIG_HOME=" + runtimeDir_, "WLR_BACKENDS=x11",
                             "WLR_X11_OUTPUTS=1", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"});
      process_.emplace(AsCompositorUser({"sway", "--config", programDir_ + "/sway.config"}), env, -1, true);
      break;
    }
    case CompositorKind::KWin: {
      // Its X11 backend's window fills the screen, at its corner; the
      // pointer is the X server's own.
      output_ = {0, 0, screen.width, screen.height};
      const std::string bus = "unix:path=" + runtimeDir_ + "/bus";
      bus_.emplace(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=" + bus}, env, -1, true);
      if (!WaitFor([&] { return fs::exists(runtimeDir_ + "/bus"); })) throw std::runtime_error("no session bus");
      // Its settings, the title bars' colours among them, from here alone;
      // KWin itself a Qt program of X11.
      fs::copy_file(TARVOL_KDEGLOBALS, runtimeDir_ + "/kdeglobals");
      env.insert(env.end(), {"DBUS_SESSION_BUS_ADDRESS=" + bus, "HOME=" + runtimeDir_, "XDG_CONFIG_HOME=" + runtimeDir_,
                             "QT_QPA_PLATFORM=xcb"});
      // Debian's kwin_wayland carries a file capability (to raise its own
      // limits), which a container whose bounding set lacks it refuses to
      // run at all ("Operation not permitted"): a copy of it runs without.
      process_.emplace(
          std::vector<std::string>{"sh", "-c", "cp \"$(command -v kwin_wayland)\" \"$0\" && exec \"$0\" \"$@\"",
                                   programDir_ + "/kwin_wayland", "--x11-display", x_.Name(), "--socket", "wayland-0",
                                   "--no-lockscreen", "--width", std::to_string(output_.width), "--height",
                                   std::to_string(output_.height)},
          env, -1, true);
      break;
    }
  }
  // Ready once it listens and its output shows the background.
  const bool ready = WaitFor([&] {
    if (!fs::exists(runtimeDir_ + "/wayland-0") && !(kind_ == CompositorKind::Sway && HasSwaySocket())) return false;
    return IsBackground(x_.Shoot({output_.width / 2, output_.height / 2, 1, 1}).pixels[0]);
  });
  if (!ready) {
    process_.reset();
    bus_.reset();
    throw std::runtime_error(NameOf(kind_) + " did not start on " + x_.Name());
  }
  if (kind_ == CompositorKind::Sway || kind_ == CompositorKind::KWin) return;
  // Weston's and mutter's X11 windows take where the pointer is only when it
  // enters them, and follow it by its moves from there on: the pointer
  // leaves the output and comes back, so that their pointer is X's. It waits
  // in the top-left corner, where no window's content goes.
  MovePointer(screen.width - 1, screen.height - 1);
  MovePointer(10, 10);
}

Compositor::~Compositor() {
  process_.reset();
  bus_.reset();
  std::error_code ignored;
  fs::remove_all(runtimeDir_, ignored);
  fs::remove_all(programDir_, ignored);
}

bool Compositor::HasSwaySocket() const {
  // Sway takes the first free name, wayland-1 when wayland-0 is not.
  return fs::exists(runtimeDir_ + "/wayland-1") || fs::exists(runtimeDir_ + "/wayland-0");
}

std::string Compositor::SocketName() const {
  return fs::exists(runtimeDir_ + "/wayland-0") ? "wayland-0" : "wayland-1";
}

std::vector<std::string> Compositor::AsCompositorUser(std::vector<std::string> argv) const {
  if (!user_) return argv;
  std::vector<std::string> command{"setpriv", "--reuid=" + std::to_string(user_->uid),
                                   "--regid=" + std::to_string(user_->gid), "--clear-groups", "--"};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

std::vector<std::string> Compositor::ClientEnvironment() const {
  std::vector<std::string> env{"XDG_RUNTIME_DIR=" + runtimeDir_,
                               "WAYLAND_DISPLAY=" + SocketName(),
                               "QT_QPA_PLATFORM=wayland",
                               "DISPLAY=",
                               "QT_SCALE_FACTOR=1",
                               "QT_ENABLE_HIGHDPI_SCALING=0"};
  if (user_) env.push_back("HOME=" + runtimeDir_);
  return env;
}

std::vector<std::string> Compositor::ClientCommand(const std::string& program, std::vector<std::string> argv) {
  std::string path = program;
  if (user_) {
    path = programDir_ + "/" + fs::path(program).filename().string();
    fs::copy_file(program, path, fs::copy_options::overwrite_existing);
  }
  for (std::string& argument : argv) {
    if (argument == "{}") argument = path;
  }
  return AsCompositorUser(argv);
}

bool Compositor::IsBackground(std::uint32_t pixel) const {
  if (kind_ == CompositorKind::KWin) return pixel == 0x000000;
  if (kind_ != CompositorKind::Mutter) return pixel == kBackground;
  // Mutter's own background without a shell: one dark blue, shaded towards
  // the corners; nothing of the game is that colour.
  const int r = static_cast<int>(pixel >> 16), g = static_cast<int>((pixel >> 8) & 0xFF),
            b = static_cast<int>(pixel & 0xFF);
  return r >= 0x08 && r <= 0x20 && g >= 0x20 && g <= 0x50 && b >= 0x38 && b <= 0x80 && r < g && g < b;
}

Geometry Compositor::WindowAround(int x, int y) {
  const Screenshot shot = x_.Shoot(output_);
  const auto window = [&](int px, int py) {
    return px >= 0 && py >= 0 && px < output_.width && py < output_.height && !IsBackground(shot.At(px, py));
  };
  int left = x, right = x, top = y, bottom = y;
  while (window(left - 1, y)) --left;
  while (window(right + 1, y)) ++right;
  while (window(x, top - 1)) --top;
  while (window(x, bottom + 1)) ++bottom;
  return {left, top, right - left + 1, bottom - top + 1};
}

void Compositor::MovePointer(int x, int y) {
  Process xdotool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}, {"DISPLAY=" + x_.Name()});
  if (xdotool.WaitForExit() != 0) throw std::runtime_error("xdotool failed");
}

void Compositor::MovePointerAwayFrom(const Geometry& window) {
  // On the side with more room, 40 pixels in from the corner, so the whole
  // pointer shows.
  const int x = window.x > output_.width - window.x - window.width ? 10 : output_.width - 40;
  const int y = window.y > output_.height - window.y - window.height ? 10 : output_.height - 40;
  MovePointer(x, y);
  if (kind_ == CompositorKind::Sway || kind_ == CompositorKind::KWin) return;
  // Drawn with the next frame, which also takes it off where it was.
  const bool drawn = WaitFor([&] {
    const Screenshot near = x_.Shoot({x - 5, y - 5, 30, 30});
    for (const std::uint32_t pixel : near.pixels) {
      if (!IsBackground(pixel)) return true;
    }
    return false;
  });
  if (!drawn) throw std::runtime_error(NameOf(kind_) + " does not draw the pointer where it was moved");
}

void Compositor::CloseFocusedWindow() {
  if (kind_ == CompositorKind::KWin) {
    Process keys({"xdotool", "key", "alt+F4"}, {"DISPLAY=" + x_.Name()});
    if (keys.WaitForExit() != 0) throw std::runtime_error("xdotool failed");
    return;
  }
  if (kind_ != CompositorKind::Sway) throw std::logic_error("weston and mutter leave the title bar to the client");
  std::vector<std::string> env = ClientEnvironment();
  Process swaymsg(AsCompositorUser({"sh", "-c", "exec swaymsg -s \"$(ls \"$0\"/sway-ipc.*.sock)\" kill", runtimeDir_}),
                  env, -1, true);
  if (swaymsg.WaitForExit() != 0) throw std::runtime_error("swaymsg kill failed");
}

}  // namespace tarvol::e2e
