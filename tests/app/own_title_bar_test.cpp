// The title bar the windows draw for themselves where a Wayland compositor
// draws none. Offscreen the program never adds it (the platform is not
// Wayland), so these tests add it to a window of their own.
#include "app/widgets/own_title_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace tarvol {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 100;
// Where the bar's buttons are: 8 pixels in from the right, 18 wide, 5 apart.
const QPoint kClose{kWidth - 8 - 9, kOwnTitleBarHeight / 2};
const QPoint kMinimise{kWidth - 8 - 18 - 5 - 9, kOwnTitleBarHeight / 2};

struct Window {
  Window() {
    widget.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    widget.setWindowTitle("Tarvol v.1.0");
    widget.setFixedSize(kWidth, kHeight);
    content = new QWidget(&widget);
    content->setGeometry(0, 0, kWidth, kHeight);
    AddOwnTitleBar(widget);
    bar = widget.findChild<QWidget*>("OwnTitleBar");
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
  }

  // The darkest grey of the title's ink, between the icon and the buttons.
  int DarkestTitleInk() {
    const QImage image = bar->grab().toImage();
    int darkest = 0xFF;
    for (int y = 4; y < kOwnTitleBarHeight - 4; ++y) {
      for (int x = 40; x < kMinimise.x() - 15; ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
  }

  QWidget widget;
  QWidget* content = nullptr;
  QWidget* bar = nullptr;
};

TEST(OwnTitleBar, SitsAboveTheContentsWhichKeepTheirPlaceAndSize) {
  Window window;
  ASSERT_NE(window.bar, nullptr);
  EXPECT_EQ(window.bar->geometry(), QRect(0, 0, kWidth, kOwnTitleBarHeight));
  EXPECT_EQ(window.content->geometry(), QRect(0, kOwnTitleBarHeight, kWidth, kHeight));
  EXPECT_EQ(window.widget.minimumSize(), QSize(kWidth, kHeight + kOwnTitleBarHeight));
  EXPECT_EQ(window.widget.maximumSize(), window.widget.minimumSize());
  EXPECT_TRUE(window.widget.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(OwnTitleBar, CloseAndMinimiseWorkWithThePointer) {
  Window window;
  QTest::mouseClick(window.bar, Qt::LeftButton, {}, kMinimise);
  EXPECT_TRUE(window.widget.windowState().testFlag(Qt::WindowMinimized));
  window.widget.showNormal();
  QTest::mouseClick(window.bar, Qt::LeftButton, {}, kClose);
  EXPECT_FALSE(window.widget.isVisible());
}

// As with any button, a press that leaves it before the release does not
// count; nor does another button than the left.
TEST(OwnTitleBar, APressReleasedOffTheButtonOrWithAnotherButtonDoesNothing) {
  Window window;
  QTest::mousePress(window.bar, Qt::LeftButton, {}, kClose);
  QTest::mouseRelease(window.bar, Qt::LeftButton, {}, QPoint(kWidth / 2, kOwnTitleBarHeight / 2));
  QTest::mouseClick(window.bar, Qt::RightButton, {}, kClose);
  QTest::mouseClick(window.bar, Qt::MiddleButton, {}, kMinimise);
  EXPECT_TRUE(window.widget.isVisible());
  EXPECT_EQ(window.widget.windowState(), Qt::WindowNoState);
}

// The button under the pointer is lit, and darker while held down on it; the
// pointer off it, or gone from the bar, leaves every button as it was.
TEST(OwnTitleBar, AButtonUnderThePointerIsLitAndDarkerWhileHeldOnIt) {
  Window window;
  // A pixel of each button's square that its sign leaves free.
  const auto shade = [&](QPoint button) { return qGray(window.bar->grab().toImage().pixel(button + QPoint(-8, -8))); };
  const int idle = shade(kClose);
  ASSERT_EQ(shade(kMinimise), idle);
  QTest::mouseMove(window.bar, kClose);
  const int lit = shade(kClose);
  EXPECT_LT(lit, idle);
  EXPECT_EQ(shade(kMinimise), idle);
  QTest::mousePress(window.bar, Qt::LeftButton, {}, kClose);
  EXPECT_LT(shade(kClose), lit);
  // Held, but off the button: it would not close now, and does not look it.
  const QPoint off(kWidth / 2, kOwnTitleBarHeight / 2);
  QTest::mouseMove(window.bar, off);
  EXPECT_EQ(shade(kClose), idle);
  QTest::mouseRelease(window.bar, Qt::LeftButton, {}, off);
  EXPECT_TRUE(window.widget.isVisible());
  QTest::mouseMove(window.bar, kMinimise);
  EXPECT_EQ(shade(kMinimise), lit);
  EXPECT_EQ(shade(kClose), idle);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(window.bar, &leave);
  EXPECT_EQ(shade(kMinimise), idle);
}

// A double click on the bar neither maximises nor minimises the window.
TEST(OwnTitleBar, ADoubleClickDoesNothing) {
  Window window;
  QTest::mouseDClick(window.bar, Qt::LeftButton, {}, QPoint(kWidth / 2, kOwnTitleBarHeight / 2));
  EXPECT_EQ(window.widget.windowState(), Qt::WindowNoState);
  EXPECT_EQ(window.widget.size(), QSize(kWidth, kHeight + kOwnTitleBarHeight));
  EXPECT_TRUE(window.widget.isVisible());
}

// A title too long for the bar ends in an ellipsis where the room ends: the
// last ink before the buttons is three dots on the baseline, not letters
// cut off.
TEST(OwnTitleBar, ElidesATitleTooLongForIt) {
  Window window;
  window.widget.setWindowTitle(QString("Tarvol").repeated(12));
  QApplication::processEvents();
  const QImage image = window.bar->grab().toImage();
  const QRgb background = image.pixel(kWidth / 2, 1);
  int right = -1;
  for (int x = kMinimise.x() - 10; x > 40 && right < 0; --x) {
    for (int y = 2; y < kOwnTitleBarHeight - 2; ++y) {
      if (image.pixel(x, y) != background) right = x;
    }
  }
  ASSERT_GT(right, 0) << "no title drawn";
  int top = kOwnTitleBarHeight, bottom = -1;
  for (int x = right - 12; x <= right; ++x) {
    for (int y = 2; y < kOwnTitleBarHeight - 2; ++y) {
      if (image.pixel(x, y) == background) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_LE(bottom - top, 3) << "the title's last 12 columns hold ink from y = " << top << " to " << bottom;
}

// The title of the window that is not the active one is dimmed.
TEST(OwnTitleBar, DimsTheTitleWhileTheWindowIsInactive) {
  Window window;
  window.widget.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window.widget));
  const int active = window.DarkestTitleInk();
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QApplication::processEvents();
  const int inactive = window.DarkestTitleInk();
  EXPECT_LT(active, 0x40);
  EXPECT_GT(inactive, active + 0x40);
}

}  // namespace
}  // namespace tarvol
