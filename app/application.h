#pragma once

#include <QApplication>

namespace tarvol {

// The application object: an exception that escapes an event handler is
// shown in a message box and the event loop goes on.
class Application : public QApplication {
  Q_OBJECT

 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The standard exception box.
  static void ShowException(const char* what);
};

}  // namespace tarvol
