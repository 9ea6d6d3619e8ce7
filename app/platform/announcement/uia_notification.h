#pragma once

// Announcements on Windows: what a screen reader is told while the focus
// stays where it is. UI Automation has no notification object to show, only
// a notification event, which Narrator, NVDA and JAWS speak as it comes.
//
// | system               | on its own                          | the program                          | held by |
// |----------------------|-------------------------------------|--------------------------------------|---------|
// | Windows, Qt from 6.8 | Qt raises the notification event    | nothing (Qt's announcement event)    | -       |
// |                      | for its announcement event          |                                      |         |
// | Windows, Qt before   | nothing of an announcement reaches  | raises the event itself on the main  | a       |
// | 6.8                  | UI Automation                       | window (RaiseUiaNotification)        |         |
// | Windows before 10    | no UiaRaiseNotificationEvent        | nothing: the call is looked up at    | a       |
// | 1709, Wine 8.0       |                                     | run time, and the program starts     | (skips) |
// | Wine 10              | exports UiaRaiseNotificationEvent   | the same call, seen in Wine's trace  | a       |
// |                      | as a stub that reaches no client    |                                      |         |
// | Linux                | -                                   | nothing here (returns false)         | -       |
//
// The tests (ctest names):
// a. Windows.UiaNotification (a UI Automation client under Wine; skipped
//    where Wine has no UiaRaiseNotificationEvent)

#include <QString>

class QWidget;

namespace tarvol {

// Windows: raises a UI Automation notification event saying `text` on the
// host provider of the top-level `window` (kind Other; the most recent one
// important, so that a quick run of announcements ends on the last).
// Returns false, having done nothing, on every other platform, where the
// system has no such call, or when the window has no native window yet.
bool RaiseUiaNotification(QWidget& window, const QString& text);

}  // namespace tarvol
