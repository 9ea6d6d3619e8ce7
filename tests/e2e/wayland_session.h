#pragma once

// A Wayland compositor for the end-to-end tests, nested in the test's own
// Xvfb: its output is a window on that X screen, so that the tests
// photograph and click Wayland clients through X. Four real ones, which
// differ where the game does: weston and mutter draw no title bars for their
// clients, sway and KWin do (server-side decorations); sway refuses to run
// as root, so there it and its clients run as an unprivileged user.
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/x_session.h"

namespace tarvol::e2e {

enum class CompositorKind { Weston, Mutter, Sway, KWin };

std::string NameOf(CompositorKind kind);

class Compositor {
 public:
  // The plain colour of the background in weston and sway here
  // (tests/e2e/weston.ini, tests/e2e/sway.config), which no window of the
  // game uses. Mutter without a shell shades its own, KWin without Plasma
  // shows black (see IsBackground).
  static constexpr std::uint32_t kBackground = 0x203040;
  // Sway's title bars here, focused and not (tests/e2e/sway.config), and
  // KWin's (tests/e2e/kdeglobals).
  static constexpr std::uint32_t kSwayFocusedTitle = 0x285577;
  static constexpr std::uint32_t kSwayUnfocusedTitle = 0x222222;

  // Whether the compositor and what it needs are installed; `why` says
  // what is missing.
  static bool Available(CompositorKind kind, std::string& why);

  // Starts the compositor on `x`, with a runtime directory of its own, and
  // waits until clients can connect.
  Compositor(CompositorKind kind, XServer& x);
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  [[nodiscard]] CompositorKind Kind() const { return kind_; }
  // Whether the compositor draws its clients' title bars.
  [[nodiscard]] bool DrawsTitleBars() const { return kind_ == CompositorKind::Sway || kind_ == CompositorKind::KWin; }

  // Where the compositor's output is on the X screen.
  [[nodiscard]] const Geometry& Output() const { return output_; }

  // What a Qt program needs to run as this compositor's client.
  [[nodiscard]] std::vector<std::string> ClientEnvironment() const;
  // The command line that runs `argv`, in which "{}" stands for `program`,
  // as this compositor's client: as the compositor's own user where that is
  // not ours, with `program` copied where that user can run it.
  std::vector<std::string> ClientCommand(const std::string& program, std::vector<std::string> argv);

  // Whether a pixel of the output is the background, not a window.
  [[nodiscard]] bool IsBackground(std::uint32_t pixel) const;

  // The rectangle of the window under `inside`: how far its pixels reach,
  // left, right, up and down from there, before the background.
  Geometry WindowAround(int x, int y);

  // Weston and mutter draw the pointer into their output: moves it to a
  // corner of the screen that `window` does not cover, and waits for it to
  // be drawn there (sway's and KWin's is the X server's own, never in a
  // picture).
  void MovePointerAwayFrom(const Geometry& window);

  // Asks the compositor to close the focused window, as its own key would
  // (sway's bar has no buttons; KWin's Alt+F4).
  void CloseFocusedWindow();

 private:
  static constexpr int kStrip = 8;

  // Sway runs as this user, and so do its clients, when we are root.
  struct User {
    uid_t uid;
    gid_t gid;
  };

  void MovePointer(int x, int y);
  // `argv` run as the compositor's user.
  [[nodiscard]] std::vector<std::string> AsCompositorUser(std::vector<std::string> argv) const;
  [[nodiscard]] bool HasSwaySocket() const;
  [[nodiscard]] std::string SocketName() const;

  CompositorKind kind_;
  XServer& x_;
  Geometry output_;
  std::string runtimeDir_;
  std::string programDir_;  // readable by the compositor's user
  std::optional<User> user_;
  std::optional<Process> bus_;
  std::optional<Process> process_;
};

}  // namespace tarvol::e2e
