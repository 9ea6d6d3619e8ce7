/*
 * Checks a timer by running the Qt event loop in place, since its ticks arrive only while events
 * are processed; each test polls through one helper until a condition holds or ten seconds pass.
 */
#include "app/windows/qt_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace tarvol {
namespace {

// Runs the event loop until `done` or a generous deadline.
template <typename Done>
bool ProcessUntil(Done done) {
  QDeadlineTimer deadline(10000);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // With no events pending processEvents returns at once, so the sleep keeps the wait from
    // spinning.
    QThread::msleep(1);
  }
  return done();
}

TEST(QtTimer, EnablingARunningTimerKeepsItsPeriodGoing) {
  QtTimer timer(nullptr, "T", 1000, [] {});
  timer.SetEnabled(true);
  ASSERT_TRUE(ProcessUntil([&] { return timer.Qt().remainingTime() <= 900; }));
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Enabled());
  // A restart would have put the whole second back.
  EXPECT_LE(timer.Qt().remainingTime(), 900);
}

TEST(QtTimer, TicksWhileEnabledAndStopsWhenDisabled) {
  int ticks = 0;
  QtTimer timer(nullptr, "T", 1, [&] { ++ticks; });
  EXPECT_FALSE(timer.Enabled());
  timer.SetEnabled(true);
  ASSERT_TRUE(ProcessUntil([&] { return ticks >= 2; }));
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Enabled());
  const int stoppedAt = ticks;
  // A tick still queued would be delivered here and counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, stoppedAt);
}

}  // namespace
}  // namespace tarvol
