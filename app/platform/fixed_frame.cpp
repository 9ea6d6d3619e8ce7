#include "app/platform/fixed_frame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "app/platform/wayland.h"
#include "app/platform/x11_frame.h"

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
          if (Fixed()) {
            if (!stretched_ && window_.windowHandle() != nullptr) place_ = window_.windowHandle()->geometry();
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

  void Follow(QWindow* handle) {
    if (handle == nullptr || handle == followed_) return;
    if (followed_ != nullptr) followed_->removeEventFilter(this);
    followed_ = handle;
    handle->installEventFilter(this);
  }

  void Refuse(QWindow& handle) {
    const Qt::WindowStates states = handle.windowStates();
    stretched_ = (states & kStretchedStates) != 0;
    if (OnWayland()) {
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
    if (!stretched_) return;
    handle.setWindowStates(states & ~kStretchedStates);
    // Qt on X11 asks the window manager only for a change from the state it
    // asked for itself, which was the normal one all along.
    AskForNormalState(window_);
    settle_.start();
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
    if (handle->geometry() != wanted) handle->setGeometry(wanted);
  }

  QWidget& window_;
  QPointer<QWindow> followed_;
  QRect place_;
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
