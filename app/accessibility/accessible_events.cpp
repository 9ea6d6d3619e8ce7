/*
 * Passes accessibility events to one replaceable observer and then to Qt, and lets callers skip
 * building events when neither listens.
 */
#include "app/accessibility/accessible_events.h"

#include <QWidget>
#include <utility>

namespace tarvol {
namespace {

// A function-local static is built on first use, so the observer exists however early it is set.
std::function<void(QAccessibleEvent&)>& Observer() {
  static std::function<void(QAccessibleEvent&)> observer;
  return observer;
}

}  // namespace

bool AccessibleEventsWanted() { return QAccessible::isActive() || Observer(); }

void SendAccessibleEvent(QAccessibleEvent& event) {
  if (Observer()) Observer()(event);
  QAccessible::updateAccessibility(&event);
}

void SetAccessibleEventObserver(std::function<void(QAccessibleEvent&)> observer) { Observer() = std::move(observer); }

void NotifyNameChanged(QWidget* widget) {
  if (!AccessibleEventsWanted()) return;
  QAccessibleEvent event(widget, QAccessible::NameChanged);
  SendAccessibleEvent(event);
}

}  // namespace tarvol
