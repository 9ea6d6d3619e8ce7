#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QEvent;
class QWidget;

namespace tarvol {

// While it lives, the modal window and the window it belongs to are
// minimised and restored together, as one game: minimising the owner takes
// the modal window along, and restoring it brings the modal window back, in
// front and active. The modal window is not minimised alone (it offers no
// minimise; a window manager that minimises it anyway sees it come straight
// back), unless its owner goes with it, as window managers that minimise a
// whole family do.
class MinimiseAsOne : public QObject {
 public:
  explicit MinimiseAsOne(QWidget& window);
  ~MinimiseAsOne() override;
  MinimiseAsOne(const MinimiseAsOne&) = delete;
  MinimiseAsOne& operator=(const MinimiseAsOne&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  [[nodiscard]] bool OwnerMinimised() const;
  void Restore();

  QWidget& window_;
  QPointer<QWidget> owner_;
  QTimer alone_;
};

}  // namespace tarvol
