#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QtTest/QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "app/windows/about_window.h"
#include "app/accessibility/accessible_events.h"
#include "app/widgets/bevel_panel.h"
#include "app/widgets/field_view.h"
#include "app/windows/main_window.h"
#include "tests/app/qstring_printer.h"
#include "tests/app/window_driver.h"

namespace tarvol {
namespace {

// One accessibility event, as a screen reader would get it.
struct Seen {
  QAccessible::Event type;
  QString name;  // the name of what it is about, when it was sent
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* os) {
  *os << "{" << static_cast<int>(seen.type) << ", \"" << seen.name.toStdString() << "\"}";
}

// The window as a screen reader reads it, through Qt's accessibility
// interfaces, with the events it would hear.
class ScreenReader : public ::testing::Test, protected WindowDriver {
 protected:
  void SetUp() override {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    SetAccessibleEventObserver([this](QAccessibleEvent& event) {
      QAccessibleInterface* iface = event.accessibleInterface();
      seen.push_back({event.type(), iface ? iface->text(QAccessible::Name) : QString()});
    });
  }
  void TearDown() override { SetAccessibleEventObserver({}); }

  QAccessibleInterface* Of(const char* name) { return QAccessible::queryAccessibleInterface(Control<QObject>(name)); }
  QAccessibleInterface* Cell(const char* field, int col, int row) {
    QAccessibleTableInterface* table = Of(field)->tableInterface();
    return table ? table->cellAt(row - 1, col - 1) : nullptr;
  }
  QString CellName(const char* field, int col, int row) { return Cell(field, col, row)->text(QAccessible::Name); }
  std::string State(const char* field, int col, int row) {
    return CellName(field, col, row).section(',', 0, 0).toStdString();
  }
  // Runs the timers' ticks at once, as many as the animation under way needs.
  void FinishAnimations() {
    for (int i = 0; i < 1000 && (window.T1().Enabled() || window.T2().Enabled()); ++i) {
      if (window.T2().Enabled()) window.T2Timer();
      else window.T1Timer();
    }
  }
  std::vector<Seen> Events(QAccessible::Event type) {
    std::vector<Seen> out;
    for (const Seen& s : seen) {
      if (s.type == type) out.push_back(s);
    }
    return out;
  }

  std::vector<Seen> seen;
};

TEST_F(ScreenReader, EachFieldIsATableOfTenByTenCellsNamedByItsCaption) {
  for (const auto& [field, caption] : {std::pair{"IPole1", "People"}, std::pair{"IPole2", "Computer"}}) {
    SCOPED_TRACE(field);
    QAccessibleInterface* table = Of(field);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), caption);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 10);
    EXPECT_EQ(table->tableInterface()->columnCount(), 10);
    EXPECT_EQ(table->childCount(), 100);
    EXPECT_EQ(table->tableInterface()->cellAt(10, 0), nullptr);
    // Row r - 1, column c - 1 is the cell (c, r), also as the table's child.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(4, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->parent(), table);
    EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 2);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 4);
    EXPECT_EQ(table->child(table->indexOfChild(cell)), cell);
    EXPECT_EQ(cell->text(QAccessible::Name),
              QString::fromUtf8(std::string(field) == "IPole1" ? "вода, X=3, Y=5" : "не обстріляна, X=3, Y=5"));
    // Where the cell lies on the screen, and back.
    EXPECT_EQ(cell->rect(), QRect(View(field)->mapToGlobal(QPoint(33, 65)), QSize(15, 15)));
    EXPECT_EQ(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
  }
}

TEST_F(ScreenReader, TheKeyboardCellIsTheFocusedAndSelectedCellAndEachMoveIsAFocusEvent) {
  Trigger("NNew");
  View("IPole1")->setFocus(Qt::OtherFocusReason);
  QAccessibleInterface* table = Of("IPole1");
  EXPECT_EQ(table->focusChild(), Cell("IPole1", 1, 1));
  EXPECT_EQ(Of("IPole2")->focusChild(), nullptr);
  // Taking the focus lands on the keyboard's cell.
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_FALSE(Events(QAccessible::Focus).empty());
  EXPECT_EQ(Events(QAccessible::Focus).back(), (Seen{QAccessible::Focus, QString::fromUtf8("вода, X=1, Y=1")}));
  seen.clear();
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  QAccessibleInterface* cell = Cell("IPole1", 2, 2);
  EXPECT_EQ(table->focusChild(), cell);
  EXPECT_TRUE(cell->state().focused);
  EXPECT_TRUE(cell->state().selected);
  EXPECT_FALSE(Cell("IPole1", 2, 1)->state().selected);
  ASSERT_EQ(table->tableInterface()->selectedCells(), QList<QAccessibleInterface*>{cell});
  EXPECT_EQ(Events(QAccessible::Focus),
            (std::vector<Seen>{{QAccessible::Focus, QString::fromUtf8("вода, X=2, Y=1")},
                               {QAccessible::Focus, QString::fromUtf8("вода, X=2, Y=2")}}));
  // Off the field, the cell stays selected but is not focused.
  Key(Qt::Key_Tab);
  EXPECT_FALSE(cell->state().focused);
  EXPECT_TRUE(cell->state().selected);
}

// Every state of the person's field as its picture shows it, and one event
// for each change of state, not for each frame.
TEST_F(ScreenReader, ThePeoplesCellsReadWhatTheirPicturesShow) {
  Trigger("NNew");
  ClickCell("IPole1", 4, 6);
  EXPECT_EQ(CellName("IPole1", 4, 6), QString::fromUtf8("корабель, X=4, Y=6"));
  EXPECT_EQ(Events(QAccessible::NameChanged).back(),
            (Seen{QAccessible::NameChanged, QString::fromUtf8("корабель, X=4, Y=6")}));

  // The computer's shot, frame by frame, on that ship: the picture names
  // the states in turn.
  auto& g = const_cast<GameState&>(window.State());
  g.Placing = 0;
  g.PlayerTurn = 0;
  g.CursorCol = 4;
  g.CursorRow = 6;
  g.CursorX = 49;
  g.CursorY = 81;
  g.Frame = 1;
  g.PeopleShips = 2;
  g.ComputerShips = 10;
  window.T2().SetEnabled(true);
  seen.clear();
  std::vector<std::string> states;
  while (window.T1().Enabled() || window.T2().Enabled()) {
    if (window.T2().Enabled()) window.T2Timer();
    else window.T1Timer();
    if (states.empty() || states.back() != State("IPole1", 4, 6)) states.push_back(State("IPole1", 4, 6));
  }
  window.T2().SetEnabled(false);
  EXPECT_EQ(states, (std::vector<std::string>{"снаряд", "корабель", "корабель тоне", "підбитий корабель"}));
  std::vector<std::string> announced;
  for (const Seen& s : Events(QAccessible::NameChanged)) {
    if (s.name.contains("X=4, Y=6")) announced.push_back(s.name.section(',', 0, 0).toStdString());
  }
  EXPECT_EQ(announced, states);
  // The closed neighbours keep their water.
  EXPECT_EQ(State("IPole1", 5, 7), "вода");
}

// The computer's field never tells where an unhit ship stands: every cell
// not yet fired at reads the same before and after each shot of a game.
TEST_F(ScreenReader, TheComputersUnhitShipsAreNeverRevealed) {
  Trigger("NNew");
  PlaceFleet();
  const GameState& g = window.State();
  bool hit = false;
  bool missed = false;
  for (int shot = 0; shot < 100 && g.ComputerShips > 0 && window.State().PeopleWins == 0; ++shot) {
    // Fire at the next cell not yet fired at.
    int col = 0;
    int row = 0;
    for (int c = 1; c <= 10 && col == 0; ++c) {
      for (int r = 1; r <= 10 && col == 0; ++r) {
        const auto code = g.ComputerBoard[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
        if (code == Water || code == Ship) {
          col = c;
          row = r;
        }
      }
    }
    ASSERT_NE(col, 0);
    for (int c = 1; c <= 10; ++c) {
      for (int r = 1; r <= 10; ++r) {
        const auto code = g.ComputerBoard[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
        if (code == Water || code == Ship) {
          EXPECT_EQ(State("IPole2", c, r), "не обстріляна") << c << "," << r << " shot " << shot;
        }
      }
    }
    const bool aShip = g.ComputerBoard[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] == Ship;
    ClickCell("IPole2", col, row);
    FinishAnimations();
    if (g.Placing) break;  // the person won: a new game began
    EXPECT_EQ(State("IPole2", col, row), aShip ? "підбитий корабель" : "промах");
    (aShip ? hit : missed) = true;
  }
  EXPECT_TRUE(hit);
  EXPECT_TRUE(missed);
}

TEST_F(ScreenReader, TextsReadAsTheyShowAndAChangeIsANameChangedEventWithTheNewText) {
  struct Text {
    const char* control;
    const char* text;
  };
  const Text texts[] = {
      {"Name1", "People"}, {"Name2", "Computer"}, {"Label1", "ACCOUNT"}, {"Schet", "0 : 0"},
      {"Panel4", "Ships"}, {"ss", "0 : 0"},       {"Info", ""},         {"SB0", ""},
      {"SB1", ""},         {"SB2", "Tarvol developers"},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.control);
    QAccessibleInterface* iface = Of(t.control);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), t.text);
    ASSERT_NE(iface->textInterface(), nullptr);
    EXPECT_EQ(iface->textInterface()->text(0, iface->textInterface()->characterCount()), t.text);
  }

  seen.clear();
  Trigger("NNew");
  ClickCell("IPole1", 2, 3);
  const std::vector<Seen> names = Events(QAccessible::NameChanged);
  for (const Seen& expected : std::initializer_list<Seen>{
           {QAccessible::NameChanged, QString::fromUtf8("Розставте флот з 10 кораблів")},
           {QAccessible::NameChanged, "X=2"},
           {QAccessible::NameChanged, "Y=3"},
           {QAccessible::NameChanged, QString::fromUtf8("Залишилося 9 кораблів")}}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected.name.toStdString();
  }
  EXPECT_EQ(Of("Info")->text(QAccessible::Name), QString::fromUtf8("Залишилося 9 кораблів"));
  EXPECT_EQ(Of("ss")->text(QAccessible::Name), "10 : 10");
}

TEST(AboutWindowReader, ReadsItsTextsAndDescribesItsPicture) {
  TForm1 form1;
  form1.show();
  QApplication::processEvents();
  QAccessibleInterface* label5 = QAccessible::queryAccessibleInterface(form1.findChild<QLabel*>("Label5"));
  ASSERT_NE(label5, nullptr);
  EXPECT_EQ(label5->text(QAccessible::Name), QString::fromUtf8("Розробник:"));
  QAccessibleInterface* image = QAccessible::queryAccessibleInterface(form1.findChild<QWidget*>("Image1"));
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->text(QAccessible::Name).isEmpty());
  EXPECT_FALSE(image->text(QAccessible::Description).isEmpty());
  form1.close();
}

}  // namespace
}  // namespace tarvol
