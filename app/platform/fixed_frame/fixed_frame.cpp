#include "app/platform/fixed_frame/fixed_frame.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "app/platform/fixed_frame/x11_normal_state.h"
#include "app/platform/window_system.h"

namespace tarvol {
namespace {

// A compositor asked for the normal state answers within a round trip.
// Weston 10 does not, when the maximised state was never committed (it
// compares with the committed state, and finds nothing to change); it does
// answer a request for full screen, a state under which a smaller window may
// commit, and from there the normal state.
constexpr int kNudgeAfterMs = 100;
// A window that has heard nothing by then draws again regardless, so that
// a compositor that ignores both requests cannot freeze it.
constexpr int kHoldAtMostMs = 1000;
// A window manager that gives a maximised state back restores the window's
// geometry itself; what is still wrong this much later is put right.
constexpr int kSettleMs = 150;
// How long a window manager's moves after a state given back are its own.
constexpr int kGivingBackMs = 1000;
// How far from its place a window counts as in its place.
constexpr int kBorderSlack = 2;

class FrameHolder : public QObject {
 public:
  explicit FrameHolder(QWidget& window) : QObject(&window), window_(window) {
    nudge_.setSingleShot(true);
    nudge_.setInterval(kNudgeAfterMs);
    connect(&nudge_, &QTimer::timeout, this, [this] {
      if (holding_ && followed_ != nullptr) followed_->setWindowStates(Qt::WindowFullScreen);
    });
    release_.setSingleShot(true);
    release_.setInterval(kHoldAtMostMs);
    connect(&release_, &QTimer::timeout, this, [this] { Release(); });
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] { PutBack(); });
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_) {
      switch (event->type()) {
        case QEvent::Show:
          Follow(window_.windowHandle());
          break;
        case QEvent::Move:
        case QEvent::Resize:
          if (Refused()) {
            // Where a window manager leaves the window while it gives a
            // state back is not a place of the player's: put right once
            // it has settled.
            settle_.start();
          } else if (Fixed()) {
            if (window_.windowHandle() != nullptr) place_ = window_.windowHandle()->geometry();
          } else if (!settle_.isActive()) {
            // Sized without a state to show for it: undone all the same.
            settle_.start();
          }
          break;
        default:
          break;
      }
    } else if (event->type() == QEvent::WindowStateChange) {
      // The window system's word, heard before the widget hears of it.
      Refuse(*static_cast<QWindow*>(watched));
    }
    return false;
  }

 private:
  [[nodiscard]] bool Fixed() const { return window_.size() == window_.minimumSize(); }

  // Stretched, or giving a stretched state back a moment ago.
  [[nodiscard]] bool Refused() const {
    return stretched_ || (refused_.isValid() && refused_.elapsed() < kGivingBackMs);
  }

  void Follow(QWindow* handle) {
    if (handle == nullptr || handle == followed_) return;
    if (followed_ != nullptr) followed_->removeEventFilter(this);
    followed_ = handle;
    handle->installEventFilter(this);
  }

  void Refuse(QWindow& handle) {
    const Qt::WindowStates states = handle.windowStates();
    stretched_ = (states & kStretchedStates) != 0;
    if (OnWayland()) CommitOnlyWhatTheCompositorTakes(states);
    if (!stretched_) return;
    refused_.start();
    handle.setWindowStates(states & ~kStretchedStates);
    // Qt on X11 asks the window manager only for a change from the state it
    // asked for itself, which was the normal one all along.
    AskForNormalState(window_);
    settle_.start();
  }

  // Weston's branch, harmless under every other compositor: a window
  // configured maximised commits nothing until it is configured normal or
  // full screen again.
  void CommitOnlyWhatTheCompositorTakes(const Qt::WindowStates states) {
    if (states.testFlag(Qt::WindowMaximized)) {
      // Nothing is drawn, so nothing committed, while the compositor
      // holds the window to a size it cannot take.
      if (!holding_) {
        holding_ = true;
        window_.setUpdatesEnabled(false);
        release_.start();
      }
      nudge_.start();
    } else {
      // Configured normal or full screen: a window of any smaller size
      // may commit.
      if (holding_) Release();
      // Weston takes a request to leave a state, and puts the window back
      // where it was, only once a frame has been committed under it.
      if (stretched_ || recovering_) window_.repaint();
    }
    recovering_ = stretched_;
  }

  void Release() {
    release_.stop();
    nudge_.stop();
    holding_ = false;
    window_.setUpdatesEnabled(true);
    window_.update();
  }

  // Back to its size and its place, where a window manager has left it
  // anywhere else.
  void PutBack() {
    QWindow* handle = window_.windowHandle();
    if (handle == nullptr || stretched_ || !place_.isValid()) return;
    const QRect wanted(place_.topLeft(), window_.minimumSize());
    const QRect now = handle->geometry();
    // Qt's idea of the place can be a border's width off the window
    // manager's (fluxbox): moved by that much, the window would creep.
    const QPoint off = now.topLeft() - wanted.topLeft();
    if (now.size() != wanted.size() || std::abs(off.x()) > kBorderSlack || std::abs(off.y()) > kBorderSlack) {
      handle->setGeometry(wanted);
    }
  }

  QWidget& window_;
  QPointer<QWindow> followed_;
  QRect place_;
  QElapsedTimer refused_;
  QTimer nudge_;
  QTimer release_;
  QTimer settle_;
  bool stretched_ = false;
  bool holding_ = false;
  // Since the window was last configured stretched.
  bool recovering_ = false;
};

}  // namespace

void HoldFixedFrame(QWidget& window) { new FrameHolder(window); }

}  // namespace tarvol
