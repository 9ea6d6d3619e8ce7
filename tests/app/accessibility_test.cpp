#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "access/narration.h"
#include "app/accessibility/accessible_events.h"
#include "app/widgets/bevel_panel.h"
#include "app/widgets/field_view.h"
#include "app/windows/about_window.h"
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
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
      if (event.type() == QAccessible::Announcement) {
        said.push_back(static_cast<QAccessibleAnnouncementEvent&>(event).message().toStdString());
        saidAt = seen.size();
      }
#else
      if (iface && iface->role() == QAccessible::Notification && event.type() == QAccessible::ObjectShow) {
        said.push_back(iface->text(QAccessible::Name).toStdString());
        saidAt = seen.size();
      }
#endif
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

  // The announcements made since the last call, once what is under way has
  // been sent.
  std::vector<std::string> Said() {
    QApplication::processEvents();
    return std::exchange(said, {});
  }

  std::vector<Seen> seen;
  std::vector<std::string> said;
  std::size_t saidAt = 0;  // the events seen up to the last announcement's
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
    // A list item by its role, which a screen reader reads alone: as a
    // table cell it read the whole row at every change of row.
    EXPECT_EQ(cell->role(), QAccessible::ListItem);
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
  EXPECT_EQ(Events(QAccessible::Focus), (std::vector<Seen>{{QAccessible::Focus, QString::fromUtf8("вода, X=2, Y=1")},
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
  // Each with a change of the cell's sensitivity, which a screen reader
  // processes silently, clearing what it remembered of the cell.
  std::vector<std::string> refreshed;
  for (const Seen& s : Events(QAccessible::StateChanged)) {
    if (s.name.contains("X=4, Y=6")) refreshed.push_back(s.name.section(',', 0, 0).toStdString());
  }
  EXPECT_EQ(refreshed, states);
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

// Every text reads as it shows; the two score labels, which show bare
// numbers, are named by what their numbers are.
TEST_F(ScreenReader, TextsReadAsTheyShowAndAChangeIsANameChangedEventWithTheNewText) {
  struct Text {
    const char* control;
    const char* text;
    const char* name;  // when not the text
  };
  const Text texts[] = {
      {"Name1", "People", nullptr},   {"Name2", "Computer", nullptr},
      {"Label1", "ACCOUNT", nullptr}, {"Schet", "0 : 0", "рахунок: ви 0, комп'ютер 0"},
      {"Panel4", "Ships", nullptr},   {"ss", "0 : 0", "кораблі на плаву: ваші 0, комп'ютера 0"},
      {"Info", "", nullptr},          {"SB0", "", nullptr},
      {"SB1", "", nullptr},           {"SB2", "Tarvol developers", nullptr},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.control);
    QAccessibleInterface* iface = Of(t.control);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(t.name != nullptr ? t.name : t.text));
    ASSERT_NE(iface->textInterface(), nullptr);
    EXPECT_EQ(iface->textInterface()->text(0, iface->textInterface()->characterCount()), t.text);
  }

  seen.clear();
  Trigger("NNew");
  ClickCell("IPole1", 2, 3);
  const std::vector<Seen> names = Events(QAccessible::NameChanged);
  for (const Seen& expected :
       std::initializer_list<Seen>{{QAccessible::NameChanged, QString::fromUtf8("Розставте флот з 10 кораблів")},
                                   {QAccessible::NameChanged, "X=2"},
                                   {QAccessible::NameChanged, "Y=3"},
                                   {QAccessible::NameChanged, QString::fromUtf8("Залишилося 9 кораблів")}}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected.name.toStdString();
  }
  EXPECT_EQ(Of("Info")->text(QAccessible::Name), QString::fromUtf8("Залишилося 9 кораблів"));
  EXPECT_EQ(Of("ss")->text(QAccessible::Name), QString::fromUtf8("кораблі на плаву: ваші 10, комп'ютера 10"));
  EXPECT_EQ(Of("ss")->textInterface()->text(0, 7), "10 : 10");
}

// Every step of a whole game is announced once, in words, and nothing said
// names a ship of the computer's before it is hit.
TEST_F(ScreenReader, AWholeGameIsAnnouncedOnceAStepAndNeverTellsAnUnhitShip) {
  Trigger("NNew");
  EXPECT_EQ(Said(), std::vector<std::string>{"Нова гра. Розставте свій флот: 10 кораблів на полі People."});
  for (int i = 0; i < 10; ++i) {
    const int col = 1 + i % 5 * 2;
    const int row = 1 + i / 5 * 2;
    ClickCell("IPole1", col, row);
    const std::string where = "Поставлено, X " + std::to_string(col) + ", Y " + std::to_string(row) + ".";
    const char* const rest[] = {"9 кораблів", "8 кораблів", "7 кораблів", "6 кораблів", "5 кораблів",
                                "4 кораблі",  "3 кораблі",  "2 кораблі",  "1 корабель"};
    EXPECT_EQ(Said(), std::vector<std::string>{where + (i < 9 ? std::string(" Ще ") + rest[i] + "."
                                                              : " Флот розставлено. Ви стріляєте першим: ціль "
                                                                "на полі Computer.")});
    if (i == 0) {
      ClickCell("IPole1", 2, 2);
      EXPECT_EQ(Said(), std::vector<std::string>{"Не можна: поруч корабель."});
    }
  }

  const GameState& g = window.State();
  auto code = [&](int c, int r) { return g.ComputerBoard[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]; };
  // A miss first, then every ship; the computer's turns in between.
  std::vector<std::pair<int, int>> targets;
  for (int c = 1; c <= 10 && targets.empty(); ++c) {
    for (int r = 1; r <= 10 && targets.empty(); ++r) {
      if (code(c, r) == Water) targets.emplace_back(c, r);
    }
  }
  for (int c = 1; c <= 10; ++c) {
    for (int r = 1; r <= 10; ++r) {
      if (code(c, r) == Ship) targets.emplace_back(c, r);
    }
  }
  std::set<std::pair<int, int>> unhit(targets.begin() + 1, targets.end());
  int afloat = 10;
  for (const auto& [col, row] : targets) {
    if (g.PeopleWins + g.ComputerWins > 0) break;
    const bool ship = code(col, row) == Ship;
    ClickCell("IPole2", col, row);
    FinishAnimations();
    const std::vector<std::string> now = Said();
    ASSERT_FALSE(now.empty()) << col << "," << row;
    const std::string cell = "X " + std::to_string(col) + ", Y " + std::to_string(row);
    if (ship) unhit.erase({col, row});
    for (const std::string& line : now) {
      // The computer's shots name the person's cells.
      if (line.rfind("Комп'ютер", 0) == 0) continue;
      for (const auto& [c, r] : unhit) {
        const std::string other = ", X " + std::to_string(c) + ", Y " + std::to_string(r) + ".";
        EXPECT_EQ(line.find(other), std::string::npos) << "an unhit ship told: " << line;
      }
    }
    if (!ship) {
      EXPECT_EQ(now.front(), "Промах, " + cell + ".");
      // Each shot of the computer once, and its turn ends with the player's.
      for (std::size_t i = 1; i < now.size(); ++i) {
        EXPECT_EQ(now[i].rfind("Комп'ютер", 0), 0U) << now[i];
      }
      if (g.ComputerWins == 0) {
        EXPECT_NE(now.back().find("Ваш хід."), std::string::npos) << now.back();
      }
      continue;
    }
    --afloat;
    ASSERT_EQ(now.size(), 1U) << "one announcement a hit, at its wreck";
    if (afloat > 0) {
      EXPECT_EQ(now.front(), "Потоплено, " + cell + ". У комп'ютера " +
                                 std::string(afloat == 1 ? "залишився " : "залишилося ") + Ships(afloat) +
                                 ". Стріляйте ще.");
    } else {
      EXPECT_EQ(now.front(), "Ви перемогли! Останній корабель комп'ютера потоплено, " + cell +
                                 ". Рахунок: ви 1, комп'ютер 0. Нова гра. Розставте свій флот: 10 кораблів на "
                                 "полі People.");
    }
  }
  EXPECT_EQ(g.PeopleWins + g.ComputerWins, 1);
}

// A screen reader drops events while too many wait (Orca 43 ignores names
// and shown objects past 50 or 100 queued): what one game event sends stays
// a handful, the reset of both fields after a long game included, and its
// announcement is the last of them.
TEST_F(ScreenReader, OneGameEventSendsAFewEventsEvenWhenItResetsBothFields) {
  constexpr std::size_t kMostEvents = 16;
  std::size_t most = 0;
  // Each step of the game alone, to the announcement it makes.
  auto step = [&](const std::function<void()>& run) {
    Said();
    seen.clear();
    run();
    const std::vector<std::string> now = Said();
    most = std::max(most, seen.size());
    if (seen.size() > kMostEvents)
      ADD_FAILURE() << seen.size() << " events for one step: " << ::testing::PrintToString(seen);
    if (!now.empty()) {
      EXPECT_EQ(saidAt, seen.size()) << "sent after the announcement: " << ::testing::PrintToString(seen);
    }
    return now;
  };
  Trigger("NNew");
  PlaceFleet();
  const GameState& g = window.State();
  // The person misses every shot, at water, until the computer has sunk the
  // whole fleet: both fields full of shots when the next game resets them.
  std::vector<std::string> last;
  int shots = 0;
  while (g.ComputerWins == 0 && shots < 100) {
    int col = 1;
    int row = 1;
    while (g.ComputerBoard[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] != Water) {
      if (++col > 10) {
        col = 1;
        ASSERT_LE(++row, 10) << "no water left to miss at";
      }
    }
    step([&] { ClickCell("IPole2", col, row); });
    ++shots;
    while (g.ComputerWins == 0 && (window.T1().Enabled() || window.T2().Enabled())) {
      last = step([&] { window.T2().Enabled() ? window.T2Timer() : window.T1Timer(); });
    }
  }
  ASSERT_EQ(g.ComputerWins, 1) << "the computer did not win in " << shots << " shots";
  ASSERT_EQ(last.size(), 1U);
  for (const char* said : {"Переміг комп'ютер.", "Рахунок: ви 0, комп'ютер 1. Нова гра."}) {
    EXPECT_NE(last.front().find(said), std::string::npos) << last.front();
  }
  // Still told: the keyboard's cell of People, on a ship of the fleet
  // placed, now water.
  const KeyCell frame = View("IPole1")->FrameCell();
  ASSERT_TRUE(frame.col % 2 == 1 && frame.row <= 3 && frame.row % 2 == 1) << frame.col << "," << frame.row;
  const QString told = QString::fromUtf8("вода, X=%1, Y=%2").arg(frame.col).arg(frame.row);
  EXPECT_NE(std::find(seen.begin(), seen.end(), Seen{QAccessible::NameChanged, told}), seen.end())
      << ::testing::PrintToString(seen);
  RecordProperty("shots", shots);
  // Game > New in the middle of a game clears a placed fleet and a shot.
  PlaceFleet();
  step([&] { ClickCell("IPole2", 1, 1); });
  FinishAnimations();
  EXPECT_EQ(step([&] { Trigger("NNew"); }).size(), 1U);
  RecordProperty("most_events_a_step", static_cast<int>(most));
}

// S, L, J and R on a field: what a player asks, answered from the screen.
TEST_F(ScreenReader, TheReadersKeysTellTheStateTheComputersShotsAndRepeat) {
  Trigger("NNew");
  View("IPole1")->setFocus(Qt::OtherFocusReason);
  Said();
  Key(Qt::Key_S);
  EXPECT_EQ(Said(), std::vector<std::string>{"Розставляєте флот: поставлено 0 кораблів, залишилося 10 кораблів. "
                                             "Рахунок: ви 0, комп'ютер 0."});
  Key(Qt::Key_L);
  EXPECT_EQ(Said(), std::vector<std::string>{"Комп'ютер ще не стріляв."});
  Key(Qt::Key_R);
  EXPECT_EQ(Said(), std::vector<std::string>{"Комп'ютер ще не стріляв."});
  PlaceFleet();
  Said();
  // Until the computer has fired, J has nowhere to go and says so.
  Key(Qt::Key_J);
  EXPECT_EQ(Said(), std::vector<std::string>{"Комп'ютер ще не стріляв."});

  // The player misses; the computer fires until it misses.
  const GameState& g = window.State();
  int col = 1;
  int row = 1;
  while (g.ComputerBoard[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] != Water) ++col;
  ClickCell("IPole2", col, row);
  FinishAnimations();
  Said();
  if (g.ComputerWins > 0) GTEST_SKIP() << "the computer won in one turn";
  View("IPole2")->setFocus(Qt::OtherFocusReason);
  Key(Qt::Key_L);
  const std::vector<std::string> shots = Said();
  ASSERT_EQ(shots.size(), 1U);
  EXPECT_EQ(shots.front().rfind("Постріли комп'ютера: ", 0), 0U) << shots.front();
  // J: to People, on the last shot's cell, a move onto it for the game.
  seen.clear();
  Key(Qt::Key_J);
  ASSERT_TRUE(View("IPole1")->hasFocus());
  const KeyCell last = View("IPole1")->FrameCell();
  const std::string where = "X=" + std::to_string(last.col) + ", Y=" + std::to_string(last.row);
  // The turn ended with a miss, the last shot listed.
  const std::string listed = "промах, X " + std::to_string(last.col) + ", Y " + std::to_string(last.row) + ".";
  EXPECT_EQ(shots.front().substr(shots.front().size() - std::min(shots.front().size(), listed.size())), listed)
      << shots.front() << " vs " << where;
  ASSERT_FALSE(Events(QAccessible::Focus).empty());
  EXPECT_EQ(Events(QAccessible::Focus).back().name, QString::fromStdString("промах, " + where));
  EXPECT_EQ(window.State().CursorCol, last.col);
  EXPECT_EQ(window.State().CursorRow, last.row);
  // With Ctrl the letters are not the field's.
  Key(Qt::Key_S);
  Said();
  QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Said().empty());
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
