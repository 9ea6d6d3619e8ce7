#include "app/platform/modal_in_front/minimise_as_one.h"

#include <QEvent>
#include <QWidget>

#include "app/platform/modal_in_front/modal_in_front.h"

namespace tarvol {
namespace {

// Window managers minimise a window and its dialogs one after the other; a
// dialog minimised alone is known for one once its owner has had this long
// to follow.
constexpr int kFamilySettleMs = 150;

}  // namespace

MinimiseAsOne::MinimiseAsOne(QWidget& window) : window_(window), owner_(window.parentWidget()) {
  alone_.setSingleShot(true);
  alone_.setInterval(kFamilySettleMs);
  connect(&alone_, &QTimer::timeout, this, [this] {
    if (window_.isMinimized() && !OwnerMinimised()) Restore();
  });
  window_.installEventFilter(this);
  if (owner_) owner_->installEventFilter(this);
}

MinimiseAsOne::~MinimiseAsOne() {
  window_.removeEventFilter(this);
  if (owner_) owner_->removeEventFilter(this);
}

bool MinimiseAsOne::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::WindowStateChange || !window_.isVisible()) return false;
  if (watched == &window_) {
    if (window_.isMinimized()) alone_.start();
  } else if (OwnerMinimised()) {
    if (!window_.isMinimized()) window_.showMinimized();
  } else if (window_.isMinimized()) {
    // Restored after the state change has run its course.
    const auto restore = [this] { Restore(); };
    QMetaObject::invokeMethod(this, restore, Qt::QueuedConnection);
  }
  return false;
}

bool MinimiseAsOne::OwnerMinimised() const { return owner_ && owner_->isMinimized(); }

void MinimiseAsOne::Restore() {
  if (!window_.isVisible() || OwnerMinimised()) return;
  window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
  BringForward(window_);
}

}  // namespace tarvol
