#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "access/keyboard_cursor.h"
#include "app/widgets/bevel_panel.h"
#include "app/widgets/field_view.h"
#include "app/windows/about_window.h"
#include "app/windows/main_window.h"
#include "game/phase.h"
#include "tests/app/qstring_printer.h"
#include "tests/app/window_driver.h"

namespace tarvol {
namespace {

// The game played from the keyboard, as the system delivers keys: to the
// window, which hands them to the focused field.
class Keyboard : public ::testing::Test, protected WindowDriver {
 protected:
  void SetUp() override {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  Phase PhaseNow() {
    return PhaseOf(window.State(), window.T1().Enabled(), window.T2().Enabled()).value_or(Phase::Idle);
  }

  // Walks the focused field's keyboard cell to (col, row), then Space.
  void PressCellWithKeys(int col, int row) {
    Keys({Qt::Key_Home, Qt::Key_PageUp});
    for (int c = 1; c < col; ++c) Key(Qt::Key_Right);
    for (int r = 1; r < row; ++r) Key(Qt::Key_Down);
    Key(Qt::Key_Space);
  }
  // The field as it is on screen.
  QImage Shown(const char* field) {
    QApplication::processEvents();
    return View(field)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The field's own picture, which the game draws.
  QImage Picture(const char* field) {
    render::Field& f = std::string(field) == "IPole1" ? window.IPole1() : window.IPole2();
    return QImage(reinterpret_cast<const uchar*>(f.Data()), render::kFieldSize, render::kFieldSize,
                  render::Field::BytesPerLine(), QImage::Format_RGB32)
        .copy();
  }
};

TEST_F(Keyboard, TabAndShiftTabGoBetweenTheTwoFieldsAndFocusAloneTellsTheGameNothing) {
  Trigger("NNew");
  Focus("IPole1");
  Key(Qt::Key_Tab);
  EXPECT_TRUE(View("IPole2")->hasFocus());
  Key(Qt::Key_Tab);
  EXPECT_TRUE(View("IPole1")->hasFocus());
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(View("IPole2")->hasFocus());
  EXPECT_EQ(Status(), " ");
  EXPECT_FALSE(window.State().CursorValid);
  EXPECT_EQ(Phase::PlacingFleet, PhaseNow());
}

struct KeyWalk {
  const char* name;
  const char* field;
  std::vector<Qt::Key> keys;
  KeyCell cell;        // the field's keyboard cell afterwards
  const char* status;  // the status bar's first two panels
};

void PrintTo(const KeyWalk& walk, std::ostream* os) { *os << walk.name; }

class KeyWalks : public Keyboard, public ::testing::WithParamInterface<KeyWalk> {};

// Each key is the mouse move onto the cell it leads to: the status bar shows
// that cell, on either field.
TEST_P(KeyWalks, MoveTheCellAndTrackItAsTheMouseWould) {
  const KeyWalk& w = GetParam();
  Trigger("NNew");
  Focus(w.field);
  Keys(w.keys);
  EXPECT_EQ(View(w.field)->FrameCell(), w.cell);
  EXPECT_EQ(Status(), w.status);
  EXPECT_EQ(window.State().CursorCol, w.cell.col);
  EXPECT_EQ(window.State().CursorRow, w.cell.row);
  EXPECT_TRUE(window.State().CursorValid);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyWalks,
    ::testing::Values(
        KeyWalk{"RightRightDown", "IPole1", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}, {3, 2}, "X=3 Y=2"},
        KeyWalk{"LeftAndUpStayAtTheCorner", "IPole1", {Qt::Key_Left, Qt::Key_Up}, {1, 1}, "X=1 Y=1"},
        KeyWalk{"EndThenPageDown", "IPole2", {Qt::Key_End, Qt::Key_PageDown}, {10, 10}, "X=10 Y=10"},
        KeyWalk{"PastTheFarEdgesStays",
                "IPole2",
                {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Down},
                {10, 10},
                "X=10 Y=10"},
        KeyWalk{"HomeAndPageUpGoBack",
                "IPole1",
                {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Home, Qt::Key_Up, Qt::Key_PageUp},
                {1, 1},
                "X=1 Y=1"},
        KeyWalk{"SpaceAloneIsAMoveOntoTheCellToo", "IPole2", {Qt::Key_Down, Qt::Key_Space}, {1, 2}, "X=1 Y=2"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Keyboard, EachFieldKeepsItsOwnCell) {
  Trigger("NNew");
  Focus("IPole1");
  Keys({Qt::Key_Right, Qt::Key_Right});
  Key(Qt::Key_Tab);
  Key(Qt::Key_Down);
  EXPECT_EQ(Status(), "X=1 Y=2");
  Key(Qt::Key_Tab);
  Key(Qt::Key_Right);
  EXPECT_EQ(Status(), "X=4 Y=1");
  EXPECT_EQ(View("IPole2")->FrameCell(), (KeyCell{1, 2}));
}

struct PressKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

class PressKeys : public Keyboard, public ::testing::WithParamInterface<PressKey> {};

// Space, Return and the keypad's Enter click the cell; a click next to a
// ship is refused as the mouse's is.
TEST_P(PressKeys, PlaceAShipOnTheKeyboardCellAndAreRefusedNextToOne) {
  Trigger("NNew");
  Focus("IPole1");
  Keys({Qt::Key_Right, Qt::Key_Down});
  Key(GetParam().key, GetParam().modifiers);
  EXPECT_EQ(window.State().PlacedCount, 1);
  EXPECT_EQ(window.State().PeopleBoard[2][2], Ship);
  EXPECT_EQ(Caption("Info"), QString::fromUtf8("Залишилося 9 кораблів"));
  Key(Qt::Key_Right);
  Key(GetParam().key, GetParam().modifiers);
  EXPECT_EQ(window.State().PlacedCount, 1) << "a ship next to a ship";
  EXPECT_EQ(Status(), "X=3 Y=2");
}

INSTANTIATE_TEST_SUITE_P(Keys, PressKeys,
                         ::testing::Values(PressKey{"Space", Qt::Key_Space, Qt::NoModifier},
                                           PressKey{"Return", Qt::Key_Return, Qt::NoModifier},
                                           PressKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}),
                         [](const auto& test) { return std::string(test.param.name); });

// Space is the move onto the keyboard's cell and then the click, also when
// the mouse moved elsewhere in between.
TEST_F(Keyboard, SpaceClicksTheKeyboardCellNotTheCellUnderTheMouse) {
  Trigger("NNew");
  Focus("IPole1");
  Keys({Qt::Key_Right, Qt::Key_Right});
  Move("IPole1", {88, 88});
  ASSERT_EQ(Status(), "X=6 Y=6");
  Key(Qt::Key_Space);
  EXPECT_EQ(Status(), "X=3 Y=1");
  EXPECT_EQ(window.State().PeopleBoard[3][1], Ship);
  EXPECT_EQ(window.State().PeopleBoard[6][6], Water);
}

TEST_F(Keyboard, KeysWithCtrlOrAltAndKeysBeforeGameNewChangeNothing) {
  Focus("IPole1");
  Keys({Qt::Key_Right, Qt::Key_Space});
  EXPECT_EQ(Status(), " ") << "the game is idle, as for the mouse";
  EXPECT_EQ(Caption("Info"), "");
  Trigger("NNew");
  Key(Qt::Key_Right, Qt::ControlModifier);
  Key(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(Status(), " ");
  EXPECT_EQ(window.State().PlacedCount, 0);
}

// A key with Ctrl, Alt or Meta is a shortcut, not the field's: neither a
// move nor a click, also with Shift beside it. Shift alone is no such key.
struct ModifiedKey {
  const char* name;
  Qt::KeyboardModifiers modifiers;
  bool fieldsKey;
};

void PrintTo(const ModifiedKey& key, std::ostream* os) { *os << key.name; }

class ModifiedKeys : public Keyboard, public ::testing::WithParamInterface<ModifiedKey> {};

TEST_P(ModifiedKeys, AreTheFieldsOnlyWithoutCtrlAltOrMeta) {
  const ModifiedKey& k = GetParam();
  Trigger("NNew");
  Focus("IPole1");
  Key(Qt::Key_Down);
  ASSERT_EQ(Status(), "X=1 Y=2");
  Key(Qt::Key_Right, k.modifiers);
  Key(Qt::Key_Space, k.modifiers);
  if (k.fieldsKey) {
    EXPECT_EQ(View("IPole1")->FrameCell(), (KeyCell{2, 2}));
    EXPECT_EQ(Status(), "X=2 Y=2");
    EXPECT_EQ(window.State().PlacedCount, 1);
  } else {
    EXPECT_EQ(View("IPole1")->FrameCell(), (KeyCell{1, 2}));
    EXPECT_EQ(Status(), "X=1 Y=2");
    EXPECT_EQ(window.State().PlacedCount, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, ModifiedKeys,
                         ::testing::Values(ModifiedKey{"Ctrl", Qt::ControlModifier, false},
                                           ModifiedKey{"Alt", Qt::AltModifier, false},
                                           ModifiedKey{"Meta", Qt::MetaModifier, false},
                                           ModifiedKey{"ShiftAlt", Qt::ShiftModifier | Qt::AltModifier, false},
                                           ModifiedKey{"Shift", Qt::ShiftModifier, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// A whole exchange from the keyboard: ten ships on the person's field, then
// Tab to the computer's and a shot at the keyboard's cell.
TEST_F(Keyboard, PlacesTheFleetAndFiresWithKeysOnly) {
  Trigger("NNew");
  Focus("IPole1");
  for (int i = 0; i < 10; ++i) PressCellWithKeys(1 + i % 5 * 2, 1 + i / 5 * 2);
  EXPECT_EQ(window.State().PlacedCount, 10);
  EXPECT_EQ(Caption("Info"), QString::fromUtf8("Ви стріляєте першим!"));
  ASSERT_EQ(PhaseNow(), Phase::Aiming);
  Key(Qt::Key_Tab);
  ASSERT_TRUE(View("IPole2")->hasFocus());
  Keys({Qt::Key_End, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Space});
  EXPECT_EQ(PhaseNow(), Phase::PlayerShell);
  EXPECT_EQ(window.State().CursorCol, 9);
  EXPECT_EQ(window.State().CursorRow, 10);
  window.T2().SetEnabled(false);
}

// The frame is drawn over the picture, never into it, and only while the
// field has focus and its last input was a key.
TEST_F(Keyboard, TheFrameShowsAfterAKeyOnlyAndAMouseMoveOrFocusLeavingHidesIt) {
  Trigger("NNew");
  Focus("IPole1");
  Move("IPole1", {40, 40});
  EXPECT_EQ(Shown("IPole1"), Picture("IPole1")) << "mouse only: every pixel is the picture's";

  Keys({Qt::Key_Right, Qt::Key_Down});  // cell (2, 2): interior 17..31
  const QImage framed = Shown("IPole1");
  const QImage picture = Picture("IPole1");
  EXPECT_EQ(View("IPole1")->FrameShown(), true);
  // Only the three rings around the cell differ: black at 15, yellow on the
  // grid line 16, black at 17 (and 33, 32, 31 on the far sides).
  const QRect outer(15, 15, 19, 19);
  for (int y = 0; y < render::kFieldSize; ++y) {
    for (int x = 0; x < render::kFieldSize; ++x) {
      const int ring = std::min({x - outer.left(), outer.right() - x, y - outer.top(), outer.bottom() - y});
      const bool onFrame = outer.contains(x, y) && ring < 3;
      if (!onFrame) {
        ASSERT_EQ(framed.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
      } else {
        ASSERT_EQ(QColor(framed.pixel(x, y)), ring == 1 ? QColor(255, 255, 0) : QColor(0, 0, 0)) << x << "," << y;
      }
    }
  }

  Move("IPole1", {41, 40});
  EXPECT_EQ(Shown("IPole1"), Picture("IPole1")) << "a mouse move hides it";

  Key(Qt::Key_Left);
  EXPECT_NE(Shown("IPole1"), Picture("IPole1"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(Shown("IPole1"), Picture("IPole1")) << "the field lost focus";
  EXPECT_NE(Shown("IPole2"), Picture("IPole2")) << "reached by Tab, the field shows its cell";
  Key(Qt::Key_Tab);
  EXPECT_NE(Shown("IPole1"), Picture("IPole1")) << "back with focus, the last input was a key";
}

// A player who plays by keys always sees which field has the keyboard and
// where: from his first key on, whatever it was, and on the field Tab
// reaches; a player with the mouse alone never sees a frame.
TEST_F(Keyboard, TheFocusedFieldShowsItsFrameFromTheFirstKeyInTheWindow) {
  Focus("IPole1");
  EXPECT_EQ(Shown("IPole1"), Picture("IPole1")) << "no key yet: the mouse's picture";
  Trigger("NNew");
  Move("IPole2", {40, 40});
  EXPECT_EQ(Shown("IPole1"), Picture("IPole1")) << "a menu command and a mouse move are not keys";
  // F10 and Escape: the menu bar, and back; no key of the field's own.
  Key(Qt::Key_F10);
  QApplication::processEvents();
  Key(Qt::Key_Escape);
  QApplication::processEvents();
  ASSERT_TRUE(View("IPole1")->hasFocus());
  EXPECT_TRUE(View("IPole1")->FrameShown());
  EXPECT_NE(Shown("IPole1"), Picture("IPole1"));
  // The mouse over the field takes it away, a Tab brings it onto the other.
  Move("IPole1", {40, 40});
  EXPECT_FALSE(View("IPole1")->FrameShown());
  Key(Qt::Key_Tab);
  EXPECT_TRUE(View("IPole2")->FrameShown());
}

// The same ships placed with the mouse in one window and with keys in
// another: the two windows differ in the keyboard's frame and nowhere else.
TEST_F(Keyboard, AWindowPlayedWithKeysDiffersFromOnePlayedWithTheMouseOnlyByTheFrame) {
  WindowDriver pointer;
  TTTarvol& byMouse = pointer.window;
  byMouse.show();
  pointer.Trigger("NNew");
  const QPoint ships[] = {{1, 1}, {4, 2}, {2, 5}};
  for (QPoint cell : ships) pointer.ClickCell("IPole1", cell.x(), cell.y());
  ASSERT_EQ(byMouse.State().PlacedCount, 3);

  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Trigger("NNew");
  Focus("IPole1");
  for (QPoint cell : ships) PressCellWithKeys(cell.x(), cell.y());
  QApplication::processEvents();

  const QImage mouse = byMouse.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage keys = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(mouse.size(), keys.size());
  // The frame around the last cell, (2, 5), in the window's pixels.
  const QRect frame(View("IPole1")->mapTo(&window, QPoint(15, 63)), QSize(19, 19));
  int differing = 0;
  for (int y = 0; y < keys.height(); ++y) {
    for (int x = 0; x < keys.width(); ++x) {
      if (keys.pixel(x, y) == mouse.pixel(x, y)) continue;
      ++differing;
      ASSERT_TRUE(frame.contains(x, y)) << "differs at " << x << "," << y;
    }
  }
  EXPECT_GT(differing, 0) << "no frame drawn";
}

// F10 and Alt alone both hand the keyboard to the menu bar with Game
// highlighted and no menu open; from there every item is reached.
enum class MenuKey { F10, Alt };

class MenuFromTheKeyboard : public Keyboard, public ::testing::WithParamInterface<MenuKey> {
 protected:
  void OpenMenuBar() {
    if (!View("IPole2")->hasFocus()) Focus("IPole1");
    if (GetParam() == MenuKey::F10) {
      Key(Qt::Key_F10);
    } else {
      QTest::sendKeyEvent(QTest::Press, window.windowHandle(), Qt::Key_Alt, QString(), Qt::AltModifier);
      QTest::sendKeyEvent(QTest::Release, window.windowHandle(), Qt::Key_Alt, QString(), Qt::NoModifier);
    }
    QApplication::processEvents();
    ASSERT_EQ(window.menuBar()->activeAction(), window.menuBar()->actions().first());
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  }
};

TEST_P(MenuFromTheKeyboard, DownOpensGameAndReturnOnNewStartsAGame) {
  OpenMenuBar();
  Key(Qt::Key_Down);
  QApplication::processEvents();
  QMenu* game = window.findChild<QMenu*>("NGame");
  ASSERT_EQ(QApplication::activePopupWidget(), game);
  QTest::keyClick(game, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Caption("Info"), QString::fromUtf8("Розставте флот з 10 кораблів"));
}

TEST_P(MenuFromTheKeyboard, RightThenReturnRunsReference) {
  OpenMenuBar();
  QSignalSpy reference(window.findChild<QAction*>("NHelp"), &QAction::triggered);
  Key(Qt::Key_Right);
  Key(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(reference.count(), 1);
}

// While the bar has the keyboard its current item is highlighted; the
// mouse's hover over the bar leaves every pixel as it was.
TEST_P(MenuFromTheKeyboard, HighlightsTheItemTheKeyboardIsOnAndNotTheMousesHover) {
  QMenuBar* bar = window.menuBar();
  const QRect game = bar->actionGeometry(bar->actions().first());
  auto barPixels = [&] {
    QApplication::processEvents();
    return bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const QImage before = barPixels();
  QTest::mouseMove(window.windowHandle(), bar->mapTo(&window, game.center()));
  EXPECT_EQ(barPixels(), before) << "the mouse's hover";
  QTest::mouseMove(window.windowHandle(), View("IPole1")->mapTo(&window, QPoint(200, 200)));

  OpenMenuBar();
  const QImage keyed = barPixels();
  int changed = 0;
  for (int y = 0; y < keyed.height(); ++y) {
    for (int x = 0; x < keyed.width(); ++x) {
      if (keyed.pixel(x, y) == before.pixel(x, y)) continue;
      ++changed;
      ASSERT_TRUE(game.contains(x, y)) << "changed outside Game at " << x << "," << y;
    }
  }
  EXPECT_GT(changed, game.width() * game.height() / 2) << "Game is not highlighted";
  Key(Qt::Key_Escape);
  EXPECT_EQ(barPixels(), before) << "left with Escape";
}

// The About window, opened from the menu bar by keys, closes by Escape or
// Enter, and the focus is back on the field the player came from.
TEST_P(MenuFromTheKeyboard, ReferenceClosedByKeysGivesTheFocusBackToTheField) {
  TForm1 form1(&window);
  window.SetForm1(&form1);
  for (Qt::Key closing : {Qt::Key_Escape, Qt::Key_Return}) {
    Focus("IPole2");
    OpenMenuBar();
    Key(Qt::Key_Right);
    bool shown = false;
    QTimer::singleShot(0, &form1, [&] {
      shown = form1.isVisible();
      QTest::keyClick(&form1, closing);
    });
    Key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(form1.isVisible());
    // The window system gives the main window back its activation.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    EXPECT_TRUE(View("IPole2")->hasFocus()) << "focus on " << QApplication::focusWidget();
    EXPECT_FALSE(window.menuBar()->hasFocus());
    EXPECT_TRUE(View("IPole2")->FrameShown());
  }
}

INSTANTIATE_TEST_SUITE_P(By, MenuFromTheKeyboard, ::testing::Values(MenuKey::F10, MenuKey::Alt),
                         [](const auto& test) { return test.param == MenuKey::F10 ? "F10" : "Alt"; });

}  // namespace
}  // namespace tarvol
