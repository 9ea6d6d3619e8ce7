#include "app/platform/modal_in_front.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "app/platform/wayland.h"

namespace tarvol {
namespace {

// How long a compositor may take to honour an activation.
constexpr int kActivationWaitMs = 250;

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
  QObject::connect(&showAnewLater_, &QTimer::timeout, &window, [&window, showAnew = std::move(showAnew)] {
    if (!StillBlocked(window)) return;
    showAnew();
    BringForward(window);
  });
  follow_ = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &window, [this](QWindow*) {
    if (!StillBlocked(window_)) return;
    // As a taskbar would, where the compositor lets us: in front and
    // focused, where it was, without the urgent mark sway gives an
    // ordinary activation.
    if (taskbar_.Activate(window_.windowTitle())) return;
    BringForward(window_);
    if (OnWayland()) showAnewLater_.start();
  });
}

ModalInFront::~ModalInFront() { QObject::disconnect(follow_); }

}  // namespace tarvol
