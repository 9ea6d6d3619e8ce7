#include "app/windows/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>
#include <QtTest/QTest>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "app/widgets/bevel_panel.h"
#include "app/widgets/field_view.h"
#include "app/windows/about_window.h"
#include "app/windows/qt_timer.h"
#include "render/tile.h"
#include "tests/app/event_loop.h"
#include "tests/app/qstring_printer.h"
#include "tests/app/window_driver.h"

namespace tarvol {
namespace {

constexpr int kClientWidth = 541;
constexpr int kClientHeight = 285;

const QColor kWhite(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kSkyBlue(166, 202, 240);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

class MainWindow : public ::testing::Test, protected WindowDriver {
 protected:
  void SetUp() override {
    window.show();
    QApplication::processEvents();
    // Each test's moves start off the fields, wherever an earlier test's
    // window left the pointer.
    MoveTo({0, 0});
  }

  int MenuHeight() { return window.menuBar()->height(); }

  // Top-left of a control in the client area, the area under the menu bar.
  QPoint ClientPos(const QWidget* control) { return control->mapTo(&window, QPoint(0, 0)) - QPoint(0, MenuHeight()); }

  // The pixels of both fields, the person's first.
  std::vector<std::uint32_t> FieldPixels() {
    std::vector<std::uint32_t> pixels;
    for (render::Field* f : {&window.IPole1(), &window.IPole2()}) {
      const auto* data = reinterpret_cast<const std::uint32_t*>(f->Data());
      pixels.insert(pixels.end(), data, data + render::kFieldSize * render::kFieldSize);
    }
    return pixels;
  }
};

struct Placement {
  const char* name;
  const char* parent;  // "" for the window's client area
  QRect geometry;
};

TEST_F(MainWindow, EveryControlSitsWhereTheLayoutPutsIt) {
  const Placement layout[] = {
      {"SB", "", {0, 266, 541, 19}},
      {"Panel1", "", {0, 0, 541, 266}},
      {"P1", "Panel1", {16, 24, 169, 193}},
      {"Name1", "P1", {4, 4, 161, 24}},
      {"IPole1", "P1", {4, 28, 161, 161}},
      {"P2", "Panel1", {344, 24, 169, 193}},
      {"Name2", "P2", {4, 4, 161, 24}},
      {"IPole2", "P2", {4, 28, 161, 161}},
      {"Panel2", "Panel1", {200, 24, 129, 114}},
      {"Panel3", "Panel2", {2, 2, 125, 55}},
      {"Label1", "Panel3", {2, 2, 121, 24}},
      {"Schet", "Panel3", {2, 26, 121, 27}},
      {"Panel4", "Panel2", {2, 57, 125, 32}},
      {"ss", "Panel2", {2, 89, 125, 23}},
      {"Info", "Panel1", {10, 222, 521, 34}},
  };
  for (const Placement& p : layout) {
    SCOPED_TRACE(p.name);
    QWidget* control = Control(p.name);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isVisible());
    if (*p.parent == '\0') {
      EXPECT_EQ(QRect(ClientPos(control), control->size()), p.geometry);
    } else {
      EXPECT_EQ(control->parentWidget()->objectName(), p.parent);
      EXPECT_EQ(control->geometry(), p.geometry);
    }
  }
}

TEST_F(MainWindow, IsAFixedWindowWithTheClientAreaUnderTheMenuBarCentredOnTheScreen) {
  EXPECT_EQ(window.windowTitle(), "Tarvol v.1.0");
  EXPECT_EQ(window.menuBar()->geometry(), QRect(0, 0, kClientWidth, MenuHeight()));
  EXPECT_EQ(window.size(), QSize(kClientWidth, MenuHeight() + kClientHeight));
  EXPECT_EQ(window.minimumSize(), window.size());
  EXPECT_EQ(window.maximumSize(), window.size());
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  // Centred with its frame, which the offscreen system knows at once.
  const QRect placed = window.frameGeometry();
  const QRect screen = window.screen()->geometry();
  EXPECT_NEAR(placed.x() + placed.width() / 2.0, screen.x() + screen.width() / 2.0, 1.0);
  EXPECT_NEAR(placed.y() + placed.height() / 2.0, screen.y() + screen.height() / 2.0, 1.0);
}

// A maximised or full-screen state that the system grants anyway is given
// back at once: the window keeps its size and its place.
TEST_F(MainWindow, GivesBackAMaximisedOrFullScreenStateAtItsSizeAndPlace) {
  const QRect place = window.geometry();
  for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
    window.setWindowState(state);
    QTest::qWait(300);
    EXPECT_EQ(window.windowState(), Qt::WindowNoState) << state;
    EXPECT_EQ(window.geometry(), place) << state;
  }
}

TEST_F(MainWindow, PaintsTheColoursAndBevelsOfTheLayout) {
  struct Probe {
    const char* what;
    QPoint client;
    QColor colour;
  };
  const Probe probes[] = {
      {"Panel1 raised, top left", {0, 0}, kWhite},
      {"Panel1 raised, bottom right", {540, 265}, kShadow},
      {"Panel1 raised, top right corner", {540, 0}, kShadow},
      {"Panel1 lowered inner bevel, top left", {5, 5}, kShadow},
      {"Panel1 lowered inner bevel, bottom right", {535, 260}, kWhite},
      {"Panel1 face", {12, 12}, kSkyBlue},
      {"Panel1 between the frames", {190, 100}, kSkyBlue},
      {"Panel1 under the score block", {260, 180}, kSkyBlue},
      {"Name1 face", {22, 30}, kYellow},
      {"Name2 face", {350, 30}, kRed},
      {"Panel3 raised", {202, 26}, kWhite},
      {"Schet background", {205, 77}, kBlue},
      {"Panel4 face", {204, 83}, kYellow},
      {"Panel4 has no inner bevel", {203, 82}, kYellow},
      {"ss background", {203, 134}, kYellow},
      {"Info raised outer bevel", {10, 222}, kWhite},
      {"Info lowered inner bevel", {11, 223}, kShadow},
      {"Info face", {13, 226}, kWhite},
      {"IPole1 grid", {20, 52}, kWhite},
      {"IPole1 water", {21, 53}, kBlue},
      {"IPole2 grid", {348 + 160, 52 + 160}, kWhite},
      {"IPole2 water", {348 + 159, 52 + 159}, kBlue},
  };
  const QImage shot = window.grab().toImage();
  for (const Probe& p : probes) {
    EXPECT_EQ(shot.pixelColor(p.client + QPoint(0, MenuHeight())), p.colour) << p.what;
  }
}

TEST_F(MainWindow, FontsStandInForTheLayoutFontsAtTheirPixelHeights) {
  struct Expected {
    const char* control;
    const char* family;
    int pixels;
    bool bold;
  };
  const Expected fonts[] = {
      {"Name1", "URW Bookman", 16, true}, {"Name2", "URW Bookman", 16, true},    {"Label1", "URW Bookman", 21, true},
      {"Schet", "Comic Neue", 16, true},  {"Panel4", "Comic Neue", 19, false},   {"ss", "Comic Neue", 16, true},
      {"Info", "P052", 16, true},         {"SB2", "Liberation Sans", 11, false},
  };
  for (const Expected& e : fonts) {
    SCOPED_TRACE(e.control);
    const QFontInfo info(Control(e.control)->font());
    // Fontconfig may name the foundry too: "P052 [urw]".
    EXPECT_EQ(info.family().section(" [", 0, 0), e.family);
    EXPECT_EQ(info.pixelSize(), e.pixels);
    EXPECT_EQ(info.bold(), e.bold);
  }
}

TEST_F(MainWindow, MenuHasGameWithNewAndExitAndReferenceOnTheBar) {
  const QList<QAction*> bar = window.menuBar()->actions();
  ASSERT_EQ(bar.size(), 2);
  EXPECT_EQ(bar[0]->text(), "Game");
  ASSERT_NE(bar[0]->menu(), nullptr);
  EXPECT_EQ(bar[1]->text(), "Reference");
  EXPECT_EQ(bar[1], Control<QAction>("NHelp"));
  EXPECT_EQ(bar[1]->menu(), nullptr);

  const QList<QAction*> game = bar[0]->menu()->actions();
  ASSERT_EQ(game.size(), 3);
  EXPECT_EQ(game[0], Control<QAction>("NNew"));
  EXPECT_EQ(game[0]->text(), "New");
  EXPECT_TRUE(game[1]->isSeparator());
  EXPECT_EQ(game[2], Control<QAction>("N2"));
  EXPECT_EQ(game[2]->text(), "Exit");

  for (QAction* action : {bar[0], bar[1], game[0], game[2]}) {
    EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
  }
}

TEST_F(MainWindow, StatusBarHasThreeCentredPanelsOfFixedWidths) {
  const QRect expected[] = {{0, 2, 50, 17}, {50, 2, 50, 17}, {100, 2, 300, 17}};
  for (int i = 0; i < 3; ++i) {
    const auto* panel = window.findChild<BevelPanel*>(QStringLiteral("SB%1").arg(i));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget()->objectName(), "SB");
    EXPECT_EQ(panel->geometry(), expected[i]);
  }
  EXPECT_EQ(Caption("SB2"), "Tarvol developers");

  // Each text sits in the middle of its panel: the dark pixels of its
  // glyphs are as far from the left edge as from the right, within a pixel.
  Trigger("NNew");
  Move("IPole1", {100, 20});  // "X=7", "Y=2"
  QApplication::processEvents();
  for (const char* name : {"SB0", "SB1", "SB2"}) {
    const QImage shown = Control(name)->grab().toImage();
    int left = shown.width();
    int right = -1;
    for (int y = 2; y < shown.height() - 2; ++y) {
      for (int x = 2; x < shown.width() - 2; ++x) {
        if (qGray(shown.pixel(x, y)) < 128) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    ASSERT_LE(left, right) << name << " shows no text";
    EXPECT_NEAR(left, shown.width() - 1 - right, 2) << name << ": text from " << left << " to " << right;
  }
}

// The colour each label's text is drawn in, seen in its pixels.
TEST_F(MainWindow, EveryLabelDrawsItsTextInItsColour) {
  Trigger("NNew");  // gives Info its text
  Move("IPole1", {20, 20});
  QApplication::processEvents();
  struct Case {
    const char* control;
    QColor text;
    QColor background;
  };
  const Case cases[] = {
      {"Name1", kBlue, kYellow},
      {"Name2", QColor(255, 251, 240), kRed},
      {"Label1", kYellow, kBlue},
      {"Schet", QColor(0, 0, 128), kBlue},
      {"Panel4", kBlue, kYellow},
      {"ss", kRed, kYellow},
      {"Info", kSkyBlue, kWhite},
      {"SB0", QColor(0, 0, 0), QColor(240, 240, 240)},
      {"SB1", QColor(0, 0, 0), QColor(240, 240, 240)},
      {"SB2", QColor(0, 0, 0), QColor(240, 240, 240)},
  };
  for (const Case& c : cases) {
    const QImage shown = Control(c.control)->grab().toImage();
    // Glyphs are smoothed at their edges; their cores are the text colour.
    int text = 0;
    int ground = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        const QColor p = shown.pixelColor(x, y);
        if (p == c.background) ++ground;
        const int distance = std::abs(p.red() - c.text.red()) + std::abs(p.green() - c.text.green()) +
                             std::abs(p.blue() - c.text.blue());
        if (distance <= 64) ++text;
      }
    }
    EXPECT_GT(ground, text) << c.control << " is not drawn on its background";
    EXPECT_GE(text, 1) << c.control << " has no pixels of its text colour " << c.text.name().toStdString();
  }
}

TEST_F(MainWindow, StartsIdleWithTheScoreShownAndTheTimersStopped) {
  EXPECT_EQ(Caption("Name1"), "People");
  EXPECT_EQ(Caption("Name2"), "Computer");
  EXPECT_EQ(Text("Label1"), "ACCOUNT");
  EXPECT_EQ(Caption("Panel4"), "Ships");
  EXPECT_EQ(Text("Schet"), "0 : 0");
  EXPECT_EQ(Text("ss"), "0 : 0");
  EXPECT_EQ(Caption("Info"), "");
  EXPECT_EQ(Caption("SB0"), "");
  EXPECT_EQ(Caption("SB1"), "");
  for (const char* name : {"Label1", "Schet", "ss"}) {
    EXPECT_EQ(Control<QLabel>(name)->alignment(), Qt::AlignHCenter | Qt::AlignTop) << name;
  }

  struct TimerCase {
    const char* name;
    int interval;
  };
  for (const TimerCase& t : {TimerCase{"T1", 300}, TimerCase{"T2", 200}}) {
    const auto* timer = window.findChild<QTimer*>(t.name);
    ASSERT_NE(timer, nullptr) << t.name;
    EXPECT_EQ(timer->interval(), t.interval) << t.name;
    EXPECT_FALSE(timer->isActive()) << t.name;
  }
}

TEST_F(MainWindow, FieldsIgnoreTheMouseUntilGameNew) {
  Move("IPole1", {40, 40});
  Press("IPole1");
  Move("IPole2", {40, 40});
  Press("IPole2");
  EXPECT_EQ(Caption("SB0"), "");
  EXPECT_EQ(Caption("SB1"), "");
  EXPECT_EQ(Caption("Info"), "");
  EXPECT_EQ(window.State().PlacedCount, 0);
}

TEST_F(MainWindow, GameNewAsksForTheFleetAndBothFieldsTrackTheMouse) {
  Trigger("NNew");
  EXPECT_EQ(Caption("Info"), "Розставте флот з 10 кораблів");
  EXPECT_EQ(Text("ss"), "10 : 10");
  EXPECT_EQ(Text("Schet"), "0 : 0");

  Move("IPole1", {16, 47});
  EXPECT_EQ(Caption("SB0"), "X=2");
  EXPECT_EQ(Caption("SB1"), "Y=3");
  Move("IPole2", {160, 0});
  EXPECT_EQ(Caption("SB0"), "X=10");
  EXPECT_EQ(Caption("SB1"), "Y=1");
}

class AnyButton : public MainWindow, public ::testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(AnyButton, PlacesAShipAndRepaintsOnlyItsCell) {
  Trigger("NNew");
  QApplication::processEvents();

  // Watch what the person's field repaints.
  struct PaintSpy : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } spy;
  QWidget* view = Control("IPole1");
  view->installEventFilter(&spy);
  ClickCell("IPole1", 3, 2, GetParam());
  QApplication::processEvents();
  view->removeEventFilter(&spy);

  EXPECT_EQ(Caption("Info"), "Залишилося 9 кораблів");
  const QRect cell(33, 17, 15, 15);
  EXPECT_EQ(spy.painted, QRegion(cell));
  const QImage shown = view->grab().toImage();
  const render::Tile ship = render::LoadTileSet().K_1;
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 15; ++x) {
      ASSERT_EQ(shown.pixel(cell.x() + x, cell.y() + y), ship.At(x, y)) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, AnyButton, ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton));

TEST_F(MainWindow, GameExitEndsTheLoopWithStatusOneWithoutClosingTheWindow) {
  bool closed = false;
  struct CloseSpy : QObject {
    bool& closed;
    explicit CloseSpy(bool& c) : closed(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Close) closed = true;
      return false;
    }
  } spy(closed);
  window.installEventFilter(&spy);
  QTimer::singleShot(0, &window, [this] { Trigger("N2"); });
  EXPECT_EQ(RunEventLoop(), 1);
  EXPECT_FALSE(closed);
  window.removeEventFilter(&spy);
}

TEST_F(MainWindow, ClosingTheWindowEndsTheLoopWithStatusZero) {
  QTimer::singleShot(0, &window, [this] { window.close(); });
  EXPECT_EQ(RunEventLoop(), 0);
}

TEST_F(MainWindow, ReferenceShowsTheAboutWindowModallyWhileTheShellFalls) {
  TForm1 form1;
  window.SetForm1(&form1);
  // A shot under way: a fleet placed, then a click on the computer's field.
  Trigger("NNew");
  PlaceFleet();
  ClickCell("IPole2", 5, 5);
  const int frameAtShot = window.State().Frame;
  ASSERT_TRUE(window.T2().Enabled());

  bool wasModal = false;
  bool ticked = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (!form1.isVisible()) return;
    wasModal = QApplication::activeModalWidget() == &form1;
    ticked = window.State().Frame != frameAtShot;
    if (ticked) form1.close();
  });
  watcher.start(5);
  QTimer guard;  // closes it anyway, so that a failure cannot hang
  QObject::connect(&guard, &QTimer::timeout, &form1, &QWidget::close);
  guard.start(20000);

  window.NHelpClick();
  EXPECT_TRUE(wasModal);
  EXPECT_TRUE(ticked);
  EXPECT_FALSE(form1.isVisible());
}

// The window's timers, started by the game, keep their period when the game
// enables them again while they run.
TEST_F(MainWindow, EnablingARunningTimerKeepsItsTickTime) {
  for (Timer* timer : {&window.T1(), &window.T2()}) {
    const auto* qtTimer = dynamic_cast<QtTimer*>(timer);
    ASSERT_NE(qtTimer, nullptr);
    const int period = qtTimer->Qt().interval();
    timer->SetEnabled(true);
    QDeadlineTimer deadline(5000);
    while (qtTimer->Qt().remainingTime() > period - 50 && !deadline.hasExpired()) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const int remaining = qtTimer->Qt().remainingTime();
    ASSERT_LE(remaining, period - 50);
    timer->SetEnabled(true);
    EXPECT_TRUE(timer->Enabled());
    // A restart would have put the whole period back.
    EXPECT_LE(qtTimer->Qt().remainingTime(), remaining) << period;
    timer->SetEnabled(false);
  }
}

struct Drag {
  const char* name;
  Qt::MouseButton button;
  const char* from;  // a field, or "Panel2" for the score block
  QPoint fromCell;   // for a field
  const char* to;    // the same
  QPoint toCell;
  const char* status;
  // The cell the next click (a press and release where the drag ended, with
  // no move between) acts on: the shot's target on the computer's field, the
  // new ship on the person's; {0, 0} when nothing happens.
  QPoint clicked;
  // The click comes while the dragging button is still held (with the right
  // button when the left one drags).
  bool clickWhileHeld = false;
  // Taken while placing even when it ends on the computer's field.
  bool placing = false;
};

void PrintTo(const Drag& drag, std::ostream* os) { *os << drag.name; }

class Dragging : public MainWindow, public ::testing::WithParamInterface<Drag> {};

TEST_P(Dragging, OnlyTheLeftButtonKeepsMovesOnTheFieldWhereItStarted) {
  const Drag& d = GetParam();
  Trigger("NNew");
  // A drag that ends on the computer's field is taken while aiming, one that
  // ends on the person's while placing.
  const bool aiming = std::strcmp(d.to, "IPole2") == 0 && !d.placing;
  if (aiming) {
    PlaceFleet();
    ASSERT_TRUE(window.State().CanFire);
  }
  const auto where = [&](const char* control, QPoint cell) {
    return std::strcmp(control, "Panel2") == 0 ? At("Panel2", {60, 90}) : At(control, CellCentre(cell.x(), cell.y()));
  };
  const QPoint start = where(d.from, d.fromCell);
  const QPoint end = where(d.to, d.toCell);
  MoveTo(start);
  PressAt(d.button, start);
  // Across the fields in steps; onto the score block in one move, straight
  // from the cell where the button went down.
  const int steps = std::strcmp(d.to, "Panel2") == 0 ? 1 : 8;
  for (int i = 1; i <= steps; ++i) MoveTo(start + (end - start) * i / steps);
  if (!d.clickWhileHeld) ReleaseAt(d.button, end);
  QApplication::processEvents();
  EXPECT_EQ(Status(), d.status);

  const int shipsBefore = window.State().PlacedCount;
  const Qt::MouseButton click = d.clickWhileHeld && d.button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
  PressAt(click, end);
  ReleaseAt(click, end);
  if (d.clickWhileHeld) ReleaseAt(d.button, end);
  QApplication::processEvents();
  if (d.clicked.isNull()) {
    EXPECT_EQ(window.State().PlacedCount, shipsBefore);
    EXPECT_FALSE(window.T2().Enabled());
  } else if (aiming) {
    EXPECT_TRUE(window.T2().Enabled()) << "no shot";
    EXPECT_EQ(QPoint(window.State().CursorCol, window.State().CursorRow), d.clicked);
  } else {
    ASSERT_EQ(window.State().PlacedCount, shipsBefore + 1) << "no ship placed";
    EXPECT_EQ(
        window.State().PeopleBoard[static_cast<std::size_t>(d.clicked.x())][static_cast<std::size_t>(d.clicked.y())],
        Ship);
  }
  window.T2().SetEnabled(false);
}

// A table reads best a row a case.
// clang-format off
const Drag kDrags[] = {
    // Left: the moves stay with the field where the button went down, in its
    // coordinates, clamped to column and row 10 beyond it.
    {"LeftFromPeopleOntoComputer", Qt::LeftButton, "IPole1", {2, 3}, "IPole2", {3, 4}, "X=10 Y=4", {10, 4}},
    {"LeftFromComputerOntoPeople", Qt::LeftButton, "IPole2", {5, 5}, "IPole1", {3, 7}, " ", {0, 0}},
    {"LeftFromPeopleOntoTheScore", Qt::LeftButton, "IPole1", {2, 3}, "Panel2", {}, "X=10 Y=4", {0, 0}},
    // Any other button: the moves go to the field under the pointer.
    {"RightFromPeopleOntoComputer", Qt::RightButton, "IPole1", {2, 3}, "IPole2", {3, 4}, "X=3 Y=4", {3, 4}},
    {"MiddleFromPeopleOntoComputer", Qt::MiddleButton, "IPole1", {2, 3}, "IPole2", {3, 4}, "X=3 Y=4", {3, 4}},
    {"RightFromComputerOntoPeople", Qt::RightButton, "IPole2", {5, 5}, "IPole1", {3, 7}, "X=3 Y=7", {3, 7}},
    {"RightFromPeopleOntoTheScore", Qt::RightButton, "IPole1", {2, 3}, "Panel2", {}, "X=2 Y=3", {0, 0}},
    {"RightFromTheScoreOntoComputer", Qt::RightButton, "Panel2", {}, "IPole2", {3, 4}, "X=3 Y=4", {3, 4}},
    // A press goes where the pointer is, whatever button is held, except to
    // the field that a held left button keeps.
    {"LeftOnComputerWhileRightHeldFromPeopleFires", Qt::RightButton, "IPole1", {1, 1}, "IPole2", {5, 6}, "X=5 Y=6",
     {5, 6}, true},
    {"LeftOnComputerWhileRightHeldFromPeoplePlacesNothing", Qt::RightButton, "IPole1", {1, 1}, "IPole2", {5, 6},
     "X=5 Y=6", {0, 0}, true, true},
    {"RightOnComputerWhileLeftHeldFromPeoplePlacesOnPeople", Qt::LeftButton, "IPole1", {2, 3}, "IPole2", {3, 4},
     "X=10 Y=4", {10, 4}, true, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Drags, Dragging, ::testing::ValuesIn(kDrags),
                         [](const auto& test) { return std::string(test.param.name); });

// Mouse events as the system may deliver them and QTest cannot: with the
// buttons the event says are down, at a fractional position.
void SendMouse(QWindow* window, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, at, window->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &event);
}

// A left button held on a field whose release never came (a popup took it):
// the next move or press without the left button down ends the hold, and
// goes to the field under the pointer.
struct LostRelease {
  const char* name;
  QEvent::Type type;
  Qt::MouseButton button;
  Qt::MouseButtons buttons;
};

void PrintTo(const LostRelease& l, std::ostream* os) { *os << l.name; }

class LostReleases : public MainWindow, public ::testing::WithParamInterface<LostRelease> {};

TEST_P(LostReleases, EndTheLeftButtonsHold) {
  const LostRelease& l = GetParam();
  Trigger("NNew");
  PlaceFleet();
  ASSERT_TRUE(window.State().CanFire);
  QWindow* handle = window.windowHandle();
  const QPointF start = Control("IPole1")->mapTo(&window, QPointF(CellCentre(2, 3)));
  const QPointF end = Control("IPole2")->mapTo(&window, QPointF(CellCentre(3, 4)));
  SendMouse(handle, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  SendMouse(handle, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
  ASSERT_EQ(Status(), "X=10 Y=4") << "held by the person's field";
  // No release: the next event already has the left button up.
  SendMouse(handle, l.type, end, l.button, l.buttons);
  if (l.type == QEvent::MouseMove) {
    EXPECT_EQ(Status(), "X=3 Y=4") << "the move is the computer's field's";
  } else {
    // A press acts on the cursor cell, where the last move left it.
    EXPECT_TRUE(window.T2().Enabled()) << "the press is the computer's field's: a shot";
    SendMouse(handle, QEvent::MouseButtonRelease, end, l.button, Qt::NoButton);
  }
  window.T2().SetEnabled(false);
}

INSTANTIATE_TEST_SUITE_P(Events, LostReleases,
                         ::testing::Values(LostRelease{"AMove", QEvent::MouseMove, Qt::NoButton, Qt::NoButton},
                                           LostRelease{"ARightPress", QEvent::MouseButtonPress, Qt::RightButton,
                                                       Qt::RightButton}),
                         [](const auto& test) { return std::string(test.param.name); });

// At a fractional scale factor a position can fall between pixels. Left of
// or above a field it belongs to the pixel beyond the edge (rounded down),
// not to the field's first one (rounded toward zero): 15.5 pixels left of
// the field is pixel -16, off the field, where -15 would still be column 1.
struct Fraction {
  const char* name;
  QPointF at;  // relative to the field
  const char* status;
};

void PrintTo(const Fraction& f, std::ostream* os) { *os << f.name; }

class Fractions : public MainWindow, public ::testing::WithParamInterface<Fraction> {};

TEST_P(Fractions, RoundDownToThePixelUnderThePointer) {
  const Fraction& f = GetParam();
  Trigger("NNew");
  QWindow* handle = window.windowHandle();
  const QWidget* field = Control("IPole1");
  const QPointF start = field->mapTo(&window, QPointF(CellCentre(2, 3)));
  SendMouse(handle, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  SendMouse(handle, QEvent::MouseMove, field->mapTo(&window, f.at), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Status(), f.status);
  SendMouse(handle, QEvent::MouseButtonRelease, field->mapTo(&window, f.at), Qt::LeftButton, Qt::NoButton);
}

INSTANTIATE_TEST_SUITE_P(Positions, Fractions,
                         ::testing::Values(Fraction{"LeftOfTheField", {-15.5, 40.25}, " "},
                                           Fraction{"AboveTheField", {40.25, -15.5}, " "},
                                           Fraction{"JustInsideTheFarEdge", {159.75, 0.5}, "X=10 Y=1"},
                                           Fraction{"OnTheFirstPixel", {0.5, 0.75}, "X=1 Y=1"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Game > Exit in the middle of an animation: status 1, and nothing is drawn
// after it, not even by a tick that was already due.
struct Animation {
  const char* name;
  bool sinking;  // a hit, so the sinking ship's timer T1 runs; else T2's shell
};

void PrintTo(const Animation& a, std::ostream* os) { *os << a.name; }

class ExitDuring : public MainWindow, public ::testing::WithParamInterface<Animation> {};

TEST_P(ExitDuring, EndsWithStatusOneAndDrawsNothingMore) {
  Trigger("NNew");
  PlaceFleet();
  // A ship of the computer's for a hit, a free cell for a shell.
  QPoint target(0, 0);
  for (int c = 1; c <= 10 && target.isNull(); ++c) {
    for (int r = 1; r <= 10 && target.isNull(); ++r) {
      if ((window.State().ComputerBoard[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] == Ship) ==
          GetParam().sinking) {
        target = {c, r};
      }
    }
  }
  ClickCell("IPole2", target.x(), target.y());
  Timer& running = GetParam().sinking ? window.T1() : window.T2();
  const auto* qtTimer = dynamic_cast<QtTimer*>(&running);
  ASSERT_NE(qtTimer, nullptr);

  std::vector<std::uint32_t> fields;
  int frame = -1;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (!running.Enabled() || window.State().Frame < 2) return;
    watcher.stop();
    fields = FieldPixels();
    frame = window.State().Frame;
    Trigger("N2");
    // The animation's tick, due in the same pass of the loop.
    QTimerEvent due(qtTimer->Qt().timerId());
    QCoreApplication::sendEvent(const_cast<QTimer*>(&qtTimer->Qt()), &due);
  });
  watcher.start(5);
  EXPECT_EQ(RunEventLoop(), 1);
  ASSERT_NE(frame, -1) << "the animation was not seen running";
  EXPECT_EQ(window.State().Frame, frame);
  EXPECT_TRUE(FieldPixels() == fields) << "something was drawn after Game > Exit";
}

INSTANTIATE_TEST_SUITE_P(Animations, ExitDuring,
                         ::testing::Values(Animation{"AFallingShell", false}, Animation{"ASinkingShip", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Reference opened during the computer's turn: behind the modal window the
// computer's shot, its win and the next game's start run on, and the
// person's clicks on the main window change nothing.
TEST_F(MainWindow, TheComputersTurnAndWinRunOnBehindReference) {
  TForm1 form1(&window);
  window.SetForm1(&form1);
  Trigger("NNew");
  PlaceFleet();
  // One ship of the person's left, and wherever the computer aims it hits
  // one: its next shot wins. (The test stands the game there; the rules
  // themselves are the game's tests'.)
  auto& g = const_cast<GameState&>(window.State());
  for (int c = 1; c <= 10; ++c) {
    for (int r = 1; r <= 10; ++r) {
      g.PeopleBoard[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = Ship;
    }
  }
  g.PeopleShips = 1;
  QPoint water(0, 0);
  for (int c = 1; c <= 10 && water.isNull(); ++c) {
    for (int r = 1; r <= 10 && water.isNull(); ++r) {
      if (g.ComputerBoard[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] == Water) water = {c, r};
    }
  }
  ClickCell("IPole2", water.x(), water.y());  // a miss hands the turn over

  bool opened = false;
  bool won = false;
  QString schet;
  QString info;
  int placedWhileShown = -1;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (!form1.isVisible()) {
      // Open Reference as soon as the computer is aiming.
      if (!opened && !g.PlayerTurn && window.T2().Enabled()) {
        opened = true;
        QTimer::singleShot(0, &window, [&] { window.NHelpClick(); });
      }
      return;
    }
    if (g.ComputerWins == 1 && g.Placing && !won) {
      won = true;
      schet = Text("Schet");
      info = Caption("Info");
      // The person clicks a cell of the new game's field and Game on the
      // menu bar: the modal window lets neither through.
      const QPoint cell = At("IPole1", CellCentre(4, 4));
      MoveTo(cell);
      PressAt(Qt::LeftButton, cell);
      ReleaseAt(Qt::LeftButton, cell);
      const QPoint game = window.menuBar()->actionGeometry(window.menuBar()->actions()[0]).center();
      QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, window.menuBar()->mapTo(&window, game));
      QApplication::processEvents();
      placedWhileShown = g.PlacedCount;
      form1.close();
    }
  });
  watcher.start(5);
  QTimer guard;  // closes it anyway, so that a failure cannot hang
  QObject::connect(&guard, &QTimer::timeout, &form1, &QWidget::close);
  guard.start(20000);
  QDeadlineTimer deadline(20000);
  while (!(opened && won && !form1.isVisible()) && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  ASSERT_TRUE(opened) << "the computer never aimed";
  ASSERT_TRUE(won) << "the computer's win did not come while Reference was open";
  EXPECT_EQ(schet, "0 : 1");
  EXPECT_EQ(info, QString::fromUtf8("Розставте флот з 10 кораблів"));
  EXPECT_EQ(placedWhileShown, 0) << "a click reached the blocked main window";
  EXPECT_TRUE(QApplication::activePopupWidget() == nullptr) << "the Game menu opened behind Reference";
}

}  // namespace
}  // namespace tarvol
