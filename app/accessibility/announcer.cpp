#include "app/accessibility/announcer.h"

#include <QAccessible>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "app/accessibility/accessible_events.h"
#include "app/accessibility/field_accessible.h"
#include "app/platform/announcement/uia_notification.h"
#include "app/widgets/field_view.h"

namespace tarvol {
namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The announcement: a notification named by what it says, a child of the
// main window for the screen reader that asks, though the window does not
// count it among its children (it is never shown on the screen).
class NotificationAccessible : public QAccessibleInterface {
 public:
  explicit NotificationAccessible(QWidget& window) : window_(&window) {}

  void SetText(const QString& text) { text_ = text; }

  bool isValid() const override { return window_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  // Visible and showing: a screen reader drops an event from an object with
  // no state at all.
  QAccessible::State state() const override { return {}; }

 private:
  QPointer<QWidget> window_;
  QString text_;
};
#endif

}  // namespace

Announcer& Announcer::Attach(QWidget& window, Parts parts) { return *new Announcer(window, parts); }

Announcer::Announcer(QWidget& window, Parts parts) : QObject(&window), window_(window), parts_(parts) {
  setObjectName("Announcer");
  WatchCellLooks(parts_.people,
                 [this](KeyCell cell, CellLook look) { narrator_.CellChanged(FieldSide::People, cell, look); });
  WatchCellLooks(parts_.computer,
                 [this](KeyCell cell, CellLook look) { narrator_.CellChanged(FieldSide::Computer, cell, look); });
}

Announcer::~Announcer() {
  if (notification_ != nullptr) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(notification_));
}

CellLook Announcer::Look(FieldSide side, KeyCell cell) const {
  return CellLookOf(side == FieldSide::People ? parts_.people : parts_.computer, cell);
}

void Announcer::Begin(Narrator::Cause cause, FieldSide pressed) { narrator_.Begin(cause, pressed, parts_.shown()); }

void Announcer::End() {
  const std::string text =
      narrator_.End(parts_.shown(), [this](FieldSide side, KeyCell cell) { return Look(side, cell); });
  if (!text.empty()) Announce(QString::fromStdString(text));
}

void Announcer::Summary() {
  Announce(QString::fromStdString(
      narrator_.Summary(parts_.shown(), [this](FieldSide side, KeyCell cell) { return Look(side, cell); })));
}

void Announcer::LastShots() { Announce(QString::fromStdString(narrator_.LastShots())); }

void Announcer::Repeat() {
  if (!last_.isEmpty()) Announce(last_);
}

void Announcer::Announce(const QString& text) {
  last_ = text;
  if (!AccessibleEventsWanted()) return;
  // After what this pass of the event loop has still to tell: a menu that
  // ran the command hands the focus back to a field, and the screen reader
  // would cut the announcement short to read the cell that takes it.
  QTimer::singleShot(0, this, [this, text] {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt's own announcement, which the platform's bridge hands on as such
    // (AT-SPI's Announcement signal): spoken as it is, with no role name.
    QAccessibleAnnouncementEvent event(&window_, text);
    SendAccessibleEvent(event);
#else
    // Windows: UI Automation speaks no notification object, only its own
    // notification event, which Qt raises itself only from 6.8 on.
    if (RaiseUiaNotification(window_, text)) return;
    if (notification_ == nullptr) {
      notification_ = new NotificationAccessible(window_);
      QAccessible::registerAccessibleInterface(notification_);
    }
    static_cast<NotificationAccessible*>(notification_)->SetText(text);
    // Shown anew for each message: a screen reader presents a notification
    // as it appears, wherever the focus is.
    QAccessibleEvent event(notification_, QAccessible::ObjectShow);
    SendAccessibleEvent(event);
#endif
  });
}

}  // namespace tarvol
