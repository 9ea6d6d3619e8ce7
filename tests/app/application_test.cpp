#include "app/application.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/program.h"
#include "tests/app/event_loop.h"

namespace tarvol {
namespace {

class ThrowingObject : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("injected fault");
    return QObject::event(event);
  }
};

// Closes the message box once it is up and keeps what it showed; `then`
// runs once the box is closed.
class BoxCloser {
 public:
  explicit BoxCloser(std::function<void()> then = [] {}) {
    QObject::connect(&timer_, &QTimer::timeout, [this, then = std::move(then)] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      title = box->windowTitle();
      text = box->text();
      box->close();
      timer_.stop();
      then();
    });
    timer_.start(5);
  }

  QString title;
  QString text;

 private:
  QTimer timer_;
};

struct Injection {
  const char* name;  // of the test case
  void (*inject)(QObject& context, ThrowingObject& target);
};

const Injection kInjections[] = {
    {"EventHandler",
     [](QObject&, ThrowingObject& target) { QCoreApplication::postEvent(&target, new QEvent(QEvent::User)); }},
    {"TimerTick",
     [](QObject& context, ThrowingObject&) {
       QTimer::singleShot(0, &context, [] { throw std::runtime_error("injected fault"); });
     }},
};

void PrintTo(const Injection& injection, std::ostream* os) { *os << injection.name; }

class ExceptionBox : public ::testing::TestWithParam<Injection> {};

TEST_P(ExceptionBox, ShowsTheFaultAndTheLoopGoesOn) {
  QObject context;
  ThrowingObject target;
  // Once the box is closed, asks the loop for one more event.
  BoxCloser box([] { QTimer::singleShot(0, [] { QCoreApplication::exit(42); }); });
  GetParam().inject(context, target);

  EXPECT_EQ(RunEventLoop(), 42);
  EXPECT_EQ(box.title, "Tarvol v.1.0");
  EXPECT_EQ(box.text, "injected fault");
}

INSTANTIATE_TEST_SUITE_P(From, ExceptionBox, ::testing::ValuesIn(kInjections),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tarvol

namespace tarvol {
namespace {

// An exception at start-up, while the application object or the windows
// are made: the standard box, then status 0, and no event loop.
struct StartUpFault {
  const char* name;
  std::function<std::unique_ptr<Application>()> makeApplication;
  std::function<Windows()> make;
};

void PrintTo(const StartUpFault& fault, std::ostream* os) { *os << fault.name; }

// The tests' own application object stands in for the program's.
std::unique_ptr<Application> TheTestsApplication() { return nullptr; }

class StartUp : public ::testing::TestWithParam<StartUpFault> {};

TEST_P(StartUp, AFaultShowsTheBoxAndEndsWithStatusZero) {
  BoxCloser box;
  // Ends a loop that start-up should never have entered.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guard.start(20000);

  EXPECT_EQ(RunTarvol(GetParam().makeApplication, GetParam().make), 0);
  EXPECT_EQ(box.title, "Tarvol v.1.0");
  EXPECT_EQ(box.text, "start-up fault");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StartUp,
    ::testing::Values(StartUpFault{"WhileTheApplicationObjectIsMade",
                                   []() -> std::unique_ptr<Application> { throw std::runtime_error("start-up fault"); },
                                   MakeWindows},
                      StartUpFault{"BeforeAnyWindow", TheTestsApplication,
                                   []() -> Windows { throw std::runtime_error("start-up fault"); }},
                      StartUpFault{"AfterTheMainWindow", TheTestsApplication,
                                   []() -> Windows {
                                     Windows windows;
                                     windows.tarvol = std::make_unique<TTTarvol>();
                                     throw std::runtime_error("start-up fault");
                                   }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tarvol
