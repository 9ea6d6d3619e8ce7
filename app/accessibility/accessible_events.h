#pragma once

#include <QAccessible>
#include <functional>

class QWidget;

namespace tarvol {

// Whether anyone listens for accessibility events: an assistive technology
// through Qt's bridge, or a test. Nothing is built or sent otherwise, so a
// game without one pays nothing.
[[nodiscard]] bool AccessibleEventsWanted();

// Sends the event to Qt's bridge, and to the observer.
void SendAccessibleEvent(QAccessibleEvent& event);

// The offscreen platform has no bridge, so QAccessible drops every event
// there: the offscreen tests watch them here. Empty to stop.
void SetAccessibleEventObserver(std::function<void(QAccessibleEvent&)> observer);

// The widget's accessible name changed (a label's or a panel's text).
void NotifyNameChanged(QWidget* widget);

}  // namespace tarvol
