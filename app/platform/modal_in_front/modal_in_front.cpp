#include "app/platform/modal_in_front/modal_in_front.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "app/platform/modal_in_front/gtk_present.h"
#include "app/platform/window_system.h"

namespace tarvol {
namespace {

// How long a compositor may take to honour an activation.
constexpr int kActivationWaitMs = 250;
// How often a compositor's own way is tried for one focus lost, before the
// window is shown anew.
constexpr int kAskAtMost = 4;

bool StillBlocked(const QWidget& window) {
  const QWindow* focus = QGuiApplication::focusWindow();
  return focus != nullptr && focus != window.windowHandle() && window.isVisible();
}

// Whether `id` is another window of the program than `window`, and so one
// that it blocks while it is shown modally.
bool BlockedBy(const QWidget& window, WId id) {
  if (!window.isVisible() || window.windowHandle() == nullptr || window.winId() == id) return false;
  const auto windows = QGuiApplication::topLevelWindows();
  return std::any_of(windows.begin(), windows.end(),
                     [id](const QWindow* w) { return w->handle() && w->winId() == id; });
}

}  // namespace

void BringForward(QWidget& window) {
  window.raise();
  window.activateWindow();
}

ModalInFront::ModalInFront(QWidget& window, std::function<void()> showAnew)
    : window_(window), x11Focus_([&window](WId focused) {
        if (BlockedBy(window, focused)) PassX11FocusTo(window);
      }) {
  showAnewLater_.setSingleShot(true);
  showAnewLater_.setInterval(kActivationWaitMs);
  QObject::connect(&showAnewLater_, &QTimer::timeout, &window, [this, showAnew = std::move(showAnew)] {
    if (!StillBlocked(window_)) return;
    // A compositor that took its own way may have given the focus back to
    // the clicked window meanwhile (mutter, while the button is still
    // held), and Qt does not tell a focus that left and came back: asked
    // again. Where there is no such way, shown anew.
    if (++asked_ < kAskAtMost && Forward()) {
      showAnewLater_.start();
      return;
    }
    showAnew();
    BringForward(window_);
  });
  follow_ = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &window, [this](QWindow*) {
    if (!StillBlocked(window_)) return;
    asked_ = 0;
    if (!Forward()) BringForward(window_);
    if (OnWayland()) showAnewLater_.start();
  });
}

bool ModalInFront::Forward() {
  // In front and focused where it is, by a compositor's own way where it
  // has one (sway, as a taskbar asks; mutter, as GTK presents a window):
  // sway marks a window urgent for an ordinary activation, and mutter
  // refuses one whose token Qt made of a click's release.
  return taskbar_.Activate(window_.windowTitle()) || PresentOnGnome(window_);
}

ModalInFront::~ModalInFront() { QObject::disconnect(follow_); }

}  // namespace tarvol
