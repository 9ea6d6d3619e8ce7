#include "app/windows/about_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <string>

#include "app/platform/first_placement/first_placement.h"
#include "app/platform/licence_texts.h"
#include "app/windows/show_modal.h"

namespace tarvol {
namespace {

QLabel* Label(const TForm1& form, const char* name) {
  auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
  EXPECT_NE(label, nullptr) << name;
  return label;
}

// Runs the window modally and calls `whileShown` from inside its loop, from
// a zero-interval timer that stands for the main window's animation timers.
// Closes the window after that; returns how often the timer ticked.
int RunModally(TForm1& form, const std::function<void()>& whileShown) {
  int ticks = 0;
  QTimer ticker;
  ticker.setInterval(0);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (++ticks != 3) return;
    whileShown();
    form.close();
  });
  ticker.start();
  form.exec();
  return ticks;
}

TEST(AboutWindowTest, IsAFixedReferenceWindowWithOnlySystemMenuAndCloseBox) {
  TForm1 form;
  EXPECT_TRUE(form.isHidden());
  EXPECT_EQ(form.windowTitle(), "Reference");
  EXPECT_EQ(form.size(), QSize(494, 225));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
  EXPECT_FALSE(form.isSizeGripEnabled());
}

TEST(AboutWindowTest, ControlsStandInCreationOrderWhereTheLayoutPutsThem) {
  TForm1 form;
  form.show();  // its controls are made when it is first shown
  struct Fixed {
    const char* name;
    QRect geometry;
  };
  const Fixed fixed[] = {
      {"Image1", {16, 16, 121, 193}},
      {"Bevel1", {8, 8, 137, 209}},
      {"Shape1", {152, 65, 4, 96}},
      {"Shape2", {152, 168, 4, 49}},
  };
  for (const Fixed& control : fixed) {
    auto* widget = form.findChild<QWidget*>(QString::fromLatin1(control.name));
    ASSERT_NE(widget, nullptr) << control.name;
    EXPECT_EQ(widget->geometry(), control.geometry) << control.name;
  }

  // Labels keep their top-left corner and take the size of their text.
  const struct {
    const char* name;
    QPoint topLeft;
  } labels[] = {{"Label2", {304, 136}}, {"Label3", {160, 72}},  {"Label5", {152, 40}},  {"Label6", {160, 88}},
                {"Label4", {160, 104}}, {"Label7", {160, 120}}, {"Label8", {160, 136}}, {"Label9", {248, 8}}};
  for (const auto& [name, topLeft] : labels) {
    const QLabel* label = Label(form, name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pos(), topLeft) << name;
    EXPECT_EQ(label->size(), label->sizeHint()) << name;
    EXPECT_FALSE(label->text().isEmpty()) << name;
    EXPECT_TRUE(form.rect().contains(label->geometry())) << name;
  }
  // The notice keeps its width and wraps; only its height follows the text.
  const QLabel* notice = Label(form, "Label1");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->wordWrap());
  EXPECT_EQ(notice->geometry(), QRect(160, 168, 329, notice->heightForWidth(329)));
  EXPECT_GE(notice->height(), 2 * QFontMetrics(notice->font()).height());
  EXPECT_LE(notice->geometry().bottom(), form.height() - 1);

  // The credits on the phone's line do not run into each other.
  EXPECT_LT(Label(form, "Label8")->geometry().right(), Label(form, "Label2")->x());

  QStringList order;
  for (const QObject* child : form.children()) {
    if (child->isWidgetType()) order << child->objectName();
  }
  EXPECT_EQ(order, QStringList({"Label1", "Image1", "Bevel1", "Label2", "Label3", "Label5", "Label6", "Label4",
                                "Label7", "Label8", "Shape1", "Shape2", "Label9", "QtNotice"}));
}

TEST(AboutWindowTest, LabelsHaveTheirFontsColoursAndBackgrounds) {
  TForm1 form;
  form.show();                             // its controls are made when it is first shown
  const QColor tooltip(0xFF, 0xFF, 0xE1);  // the system's tooltip background
  const struct {
    const char* name;
    const char* family;
    int pixels;
    bool bold;
    QColor colour;
    bool opaque;
  } cases[] = {
      {"Label1", "Liberation Serif", 11, false, QColor(0xA0, 0xA0, 0xA4), false},
      {"Label2", "Liberation Sans", 11, false, QColor(0x00, 0x00, 0x80), true},
      {"Label3", "Liberation Sans", 11, false, QColor(0x00, 0x00, 0xFF), false},
      {"Label5", "Liberation Sans", 13, true, QColor(0x80, 0x00, 0x80), true},
      {"Label6", "Liberation Sans", 11, false, QColor(0x00, 0x00, 0x80), true},
      {"Label4", "Liberation Sans", 11, false, QColor(0x00, 0x00, 0x80), true},
      {"Label7", "Liberation Sans", 11, false, QColor(0x00, 0x00, 0x80), true},
      {"Label8", "Liberation Sans", 11, false, QColor(0x00, 0x00, 0x80), true},
      {"Label9", "Liberation Sans", 19, true, tooltip, false},
      {"QtNotice", "Liberation Serif", 11, false, QColor(0xA0, 0xA0, 0xA4), false},
  };
  for (const auto& c : cases) {
    const QLabel* label = Label(form, c.name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(QFontInfo(label->font()).family(), c.family) << c.name;
    EXPECT_EQ(label->font().pixelSize(), c.pixels) << c.name;
    EXPECT_EQ(label->font().bold(), c.bold) << c.name;
    EXPECT_EQ(label->palette().color(QPalette::WindowText), c.colour) << c.name;
    EXPECT_EQ(label->autoFillBackground(), c.opaque) << c.name;
    EXPECT_EQ(label->palette().color(QPalette::Window), form.palette().color(QPalette::Window)) << c.name;
  }
}

TEST(AboutWindowTest, FixedTextsReadAsWritten) {
  TForm1 form;
  form.show();  // its controls are made when it is first shown
  EXPECT_EQ(Label(form, "Label5")->text(), QString::fromUtf8("Розробник:"));
  EXPECT_EQ(Label(form, "Label9")->text(), "Tarvol v.1.0");
  // The notice: two Ukrainian sentences.
  const QString notice = Label(form, "Label1")->text();
  EXPECT_EQ(notice.count(QLatin1Char('.')), 2);
  EXPECT_TRUE(notice.endsWith(QLatin1Char('.')));
  EXPECT_TRUE(notice.contains(QString::fromUtf8("копіювання")));
}

TEST(AboutWindowTest, DrawsFramePictureAndBars) {
  TForm1 form;
  form.show();
  const QImage image = form.grab().toImage();
  const QRgb background = form.palette().color(QPalette::Window).rgb();
  // The system colours of a lowered box, the same as the main window's
  // panels show, whatever the style's palette says.
  const QRgb shadow = qRgb(0x80, 0x80, 0x80);
  const QRgb highlight = qRgb(0xFF, 0xFF, 0xFF);
  const QRgb aqua = qRgb(0x00, 0xFF, 0xFF), red = qRgb(0xFF, 0x00, 0x00), white = qRgb(0xFF, 0xFF, 0xFF);
  const auto isPicture = [&](int x, int y) { return image.pixel(x, y) != background; };

  const struct {
    const char* what;
    QPoint at;
    QRgb colour;
  } pixels[] = {
      {"bevel top-left", {8, 8}, shadow},
      {"bevel left", {8, 100}, shadow},
      {"bevel bottom-left", {8, 216}, shadow},
      {"bevel top", {100, 8}, shadow},
      {"bevel top-right", {144, 8}, highlight},
      {"bevel right", {144, 100}, highlight},
      {"bevel bottom", {100, 216}, highlight},
      {"margin inside the frame, top-left", {9, 9}, background},
      {"margin inside the frame, bottom-right", {143, 215}, background},
      {"left of the picture", {15, 100}, background},
      {"right of the picture", {137, 100}, background},
      {"above the picture", {70, 15}, background},
      {"below the picture", {70, 209}, background},
      {"Shape1 outline left", {152, 100}, aqua},
      {"Shape1 core", {153, 100}, white},
      {"Shape1 core", {154, 100}, white},
      {"Shape1 outline right", {155, 100}, aqua},
      {"Shape1 outline top", {153, 65}, aqua},
      {"Shape1 outline bottom", {154, 160}, aqua},
      {"Shape2 outline left", {152, 190}, red},
      {"Shape2 core", {153, 190}, white},
      {"Shape2 outline bottom", {153, 216}, red},
      {"window background", {480, 60}, background},
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(image.pixel(p.at), p.colour) << p.what << std::hex << " got " << image.pixel(p.at);
  }
  // The picture fills its control to every corner: stretched, not kept in
  // proportion, and decoded (the sky at its top is dark blue).
  for (const QPoint corner : {QPoint(16, 16), QPoint(136, 16), QPoint(16, 208), QPoint(136, 208)}) {
    EXPECT_TRUE(isPicture(corner.x(), corner.y())) << corner.x() << ", " << corner.y();
  }
  const QColor sky = image.pixelColor(20, 20);
  EXPECT_LT(sky.red(), 60);
  EXPECT_GT(sky.blue(), 90);
}

TEST(AboutWindowTest, FitOnScreenMovesAWindowOnlyAsFarAsItMust) {
  const QRect large(0, 0, 1920, 1080);
  const struct {
    const char* what;
    QRect frame;
    QRect screen;
    QPoint expected;
  } cases[] = {
      {"fits: stays", {522, 507, 510, 265}, large, {522, 507}},
      {"too far right and down", {522, 507, 510, 265}, {0, 0, 800, 600}, {290, 335}},
      {"too far down only", {522, 507, 510, 265}, {0, 0, 1280, 720}, {522, 455}},
      {"exactly touching the edges", {290, 335, 510, 265}, {0, 0, 800, 600}, {290, 335}},
      {"screen with an offset origin", {522, 507, 510, 265}, {1920, 0, 1280, 1024}, {1920, 507}},
      {"above and left of the screen", {-50, -20, 510, 265}, {0, 30, 800, 600}, {0, 30}},
      {"larger than the screen", {522, 507, 510, 265}, {0, 0, 400, 200}, {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitOnScreen(c.frame, c.screen), c.expected) << c.what;
  }
}

TEST(AboutWindowTest, FirstShownAtItsPlaceOrWhollyOnTheScreen) {
  TForm1 form;
  form.show();
  // Placed again once its frame is known, after it is first painted.
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  const QRect screen = form.screen()->availableGeometry();
  const QRect outer = form.frameGeometry();
  EXPECT_TRUE(screen.contains(outer)) << screen.width() << " x " << screen.height();
  // Moved only as far as the screen requires.
  const QRect wanted(TForm1::kPlace, outer.size());
  EXPECT_EQ(outer.x(), wanted.right() > screen.right() ? screen.right() - outer.width() + 1 : wanted.x());
  EXPECT_EQ(outer.y(), wanted.bottom() > screen.bottom() ? screen.bottom() - outer.height() + 1 : wanted.y());
}

TEST(AboutWindowTest, ModalShowingKeepsOtherTimersRunningAndClosingOnlyHides) {
  TForm1 form;
  QImage first, second;
  QPoint moved;
  const int ticks = RunModally(form, [&] {
    EXPECT_EQ(QApplication::activeModalWidget(), &form);
    first = form.grab().toImage();
    moved = form.pos() - QPoint(40, 30);
    form.move(moved);  // as the person drags it by its caption
  });
  EXPECT_GE(ticks, 3);
  EXPECT_TRUE(form.isHidden());

  RunModally(form, [&] {
    EXPECT_EQ(form.pos(), moved);
    second = form.grab().toImage();
  });
  EXPECT_TRUE(form.isHidden());
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first, second);
}

// Qt's notice stands among the window's notices: one line in the notice's
// own look right under it, inside the window, whose link opens Qt's
// copyright, its two licences and where their texts are, with a way on to
// Qt's own About box.
TEST(AboutWindowTest, QtsNoticeStandsUnderTheGamesNoticeAndItsLinkTellsTheRest) {
  TForm1 form;
  form.show();
  const QLabel* notice = Label(form, "Label1");
  QLabel* qt = Label(form, "QtNotice");
  ASSERT_TRUE(notice != nullptr && qt != nullptr);
  EXPECT_EQ(qt->pos(), QPoint(160, notice->geometry().bottom() + 1));
  EXPECT_TRUE(form.rect().contains(qt->geometry())) << "the line reaches past the window";
  EXPECT_LE(qt->width(), 329) << "wider than the notice above it";
  EXPECT_TRUE(qt->text().contains(QStringLiteral("The Qt Company Ltd.")));
  EXPECT_TRUE(qt->text().contains(QStringLiteral("<a href=")));
  EXPECT_TRUE(qt->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);

  const QString text = QtNoticeText();
  for (const QString& part : {QString::fromLatin1(qVersion()), QStringLiteral("The Qt Company Ltd."),
                              QStringLiteral("GNU Lesser General Public License, version 3"),
                              QStringLiteral("GNU General Public License, version 3"), LicenceTextsPlace()}) {
    EXPECT_TRUE(text.contains(part)) << part.toStdString();
  }

  // The link opens the box over the About window; closed, it leaves the
  // About window as it was.
  QString shown;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box != nullptr && box->objectName() == QStringLiteral("QtNoticeBox")) {
      shown = static_cast<QMessageBox*>(box)->text();
      box->close();
    }
  });
  emit qt->linkActivated(QStringLiteral("qt"));
  EXPECT_EQ(shown, text);
  EXPECT_TRUE(form.isVisible());
}

struct AboutKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool closes;
};

class AboutKeys : public ::testing::TestWithParam<AboutKey> {};

// Escape and Enter close it; any other key leaves it open.
TEST_P(AboutKeys, CloseItOnlyWhenEscapeOrEnter) {
  TForm1 form;
  bool shownAfterKey = true;
  RunModally(form, [&] {
    QKeyEvent press(QEvent::KeyPress, GetParam().key, GetParam().modifiers);
    QApplication::sendEvent(&form, &press);
    shownAfterKey = form.isVisible();
  });
  EXPECT_EQ(shownAfterKey, !GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutKeys,
                         ::testing::Values(AboutKey{"Escape", Qt::Key_Escape, Qt::NoModifier, true},
                                           AboutKey{"Return", Qt::Key_Return, Qt::NoModifier, true},
                                           AboutKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true},
                                           AboutKey{"Space", Qt::Key_Space, Qt::NoModifier, false},
                                           AboutKey{"Tab", Qt::Key_Tab, Qt::NoModifier, false},
                                           AboutKey{"LetterA", Qt::Key_A, Qt::NoModifier, false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tarvol

namespace tarvol {
namespace {

// ShowModal returns when the window is closed (hidden), and only then: a
// window manager's minimising or maximising is not a closing.
TEST(ShowModalTest, ReturnsOnlyWhenTheWindowIsClosed) {
  for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen}) {
    TForm1 form;
    int ticks = 0;
    bool openAfterStateChange = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      ++ticks;
      if (ticks == 3) form.setWindowState(state);
      if (ticks == 6) {
        openAfterStateChange = true;
        form.close();
      }
    });
    ticker.start(0);
    QTimer guard;  // so that a failure cannot hang
    QObject::connect(&guard, &QTimer::timeout, &form, &QWidget::close);
    guard.start(20000);
    ShowModal(form);
    EXPECT_TRUE(openAfterStateChange) << "returned on window state " << state;
    EXPECT_TRUE(form.isHidden());
  }
}

}  // namespace
}  // namespace tarvol
