#include "access/narration.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "game/messages.h"

// What the window shows is written here with the game's own names for its
// texts (their words are pinned in tests/game/messages_test.cpp): the
// narrator must know a message by what the game writes, whatever the words.
namespace tarvol {
namespace {

TEST(Narration, NumbersOfShipsTakeTheirGrammaticalForm) {
  const struct {
    int count;
    const char* words;
  } cases[] = {
      {0, "0 кораблів"},   {1, "1 корабель"},   {2, "2 кораблі"},    {4, "4 кораблі"},    {5, "5 кораблів"},
      {10, "10 кораблів"}, {11, "11 кораблів"}, {12, "12 кораблів"}, {21, "21 корабель"}, {22, "22 кораблі"},
  };
  for (const auto& c : cases) EXPECT_EQ(Ships(c.count), c.words) << c.count;
}

TEST(Narration, ScoreLabelsAreNamedByWhoseNumberIsWhose) {
  EXPECT_EQ(ScoreName(PairText(1, 0)), "рахунок: ви 1, комп'ютер 0");
  EXPECT_EQ(ShipsAfloatName(PairText(9, 7)), "кораблі на плаву: ваші 9, комп'ютера 7");
  // What is not a score is read as it shows.
  EXPECT_EQ(ScoreName(""), "");
  EXPECT_EQ(ShipsAfloatName("ACCOUNT"), "ACCOUNT");
}

// A board of looks for the narrator, People's and Computer's.
struct Board {
  std::set<std::pair<int, int>> peoplesShips;
  std::set<std::pair<int, int>> computersShots;
  LookAt Looks() const {
    return [this](FieldSide side, KeyCell cell) {
      const std::pair<int, int> at{cell.col, cell.row};
      if (side == FieldSide::People) return peoplesShips.count(at) ? CellLook::Ship : CellLook::Empty;
      return computersShots.count(at) ? CellLook::Miss : CellLook::Empty;
    };
  }
};

struct Refusal {
  const char* name;
  Shown before;
  FieldSide pressed;
  const char* said;  // empty: nothing
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Refusals : public ::testing::TestWithParam<Refusal> {};

// A press that changes nothing on the screen is a refusal, told with its
// reason as the screen shows it.
TEST_P(Refusals, SayWhyAPressChangedNothing) {
  const Refusal& r = GetParam();
  Board board;
  board.peoplesShips = {{3, 3}};
  board.computersShots = {{5, 5}};
  Narrator narrator;
  narrator.Begin(Narrator::Cause::Press, r.pressed, r.before);
  EXPECT_EQ(narrator.End(r.before, board.Looks()), r.said);
}

// The message line, and the cell the status bar names (none for 0).
Shown At(std::string_view info, int col, int row, bool animating = false) {
  return {std::string(info),
          PairText(0, 0),
          PairText(10, 10),
          col ? kColumnText.With(col) : "",
          row ? kRowText.With(row) : "",
          animating};
}

INSTANTIATE_TEST_SUITE_P(
    Narration, Refusals,
    ::testing::Values(
        Refusal{"BeforeGameNew", At("", 0, 0), FieldSide::People, "Гру ще не почато: оберіть у меню Game пункт New."},
        Refusal{"NextToAShip", At(kShipsLeftText.With(9), 4, 4), FieldSide::People, "Не можна: поруч корабель."},
        Refusal{"OnAShip", At(kShipsLeftText.With(9), 3, 3), FieldSide::People, "Тут уже стоїть корабель."},
        Refusal{"ComputerWhilePlacing", At(kPlaceFleetText.With(10), 1, 1), FieldSide::Computer,
                "Спершу розставте свій флот на полі People."},
        Refusal{"AlreadyFiredAt", At(kYourMoveText, 5, 5), FieldSide::Computer, "Сюди вже стріляли."},
        Refusal{"NotFiredAtIsNoRefusalToTell", At(kYourMoveText, 6, 5), FieldSide::Computer, ""},
        Refusal{"OwnFieldWhileAiming", At(kYourMoveText, 1, 1), FieldSide::People,
                "Це ваше поле. Стріляйте по полю Computer."},
        Refusal{"DuringTheComputersTurn", At(kComputerFiresText, 1, 1, true), FieldSide::Computer,
                "Зачекайте: стріляє комп'ютер."},
        Refusal{"WhileTheShellFalls", At(kYourMoveText, 1, 1, true), FieldSide::Computer,
                "Зачекайте: снаряд ще летить."}),
    [](const auto& test) { return std::string(test.param.name); });

// A ship refused beside another is told so from every side of it, on the
// field's edges too; a cell farther off is no refusal to tell.
TEST(Narration, ARefusalBesideAShipIsToldFromEverySide) {
  const struct {
    KeyCell ship;
    KeyCell pressed;
    const char* said;
  } cases[] = {
      {{5, 5}, {4, 4}, "Не можна: поруч корабель."},
      {{5, 5}, {5, 4}, "Не можна: поруч корабель."},
      {{5, 5}, {6, 4}, "Не можна: поруч корабель."},
      {{5, 5}, {4, 5}, "Не можна: поруч корабель."},
      {{5, 5}, {6, 5}, "Не можна: поруч корабель."},
      {{5, 5}, {4, 6}, "Не можна: поруч корабель."},
      {{5, 5}, {5, 6}, "Не можна: поруч корабель."},
      {{5, 5}, {6, 6}, "Не можна: поруч корабель."},
      {{9, 4}, {10, 4}, "Не можна: поруч корабель."},
      {{9, 4}, {10, 3}, "Не можна: поруч корабель."},
      {{9, 4}, {10, 5}, "Не можна: поруч корабель."},
      {{10, 4}, {10, 3}, "Не можна: поруч корабель."},
      {{10, 4}, {9, 4}, "Не можна: поруч корабель."},
      {{10, 10}, {10, 9}, "Не можна: поруч корабель."},
      {{1, 1}, {1, 2}, "Не можна: поруч корабель."},
      {{10, 4}, {10, 4}, "Тут уже стоїть корабель."},
      {{5, 5}, {7, 5}, ""},
      {{8, 4}, {10, 4}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ship at " << c.ship.col << "," << c.ship.row << ", pressed at "
                                      << c.pressed.col << "," << c.pressed.row);
    Board board;
    board.peoplesShips = {{c.ship.col, c.ship.row}};
    const Shown shown = At(kShipsLeftText.With(9), c.pressed.col, c.pressed.row);
    Narrator narrator;
    narrator.Begin(Narrator::Cause::Press, FieldSide::People, shown);
    EXPECT_EQ(narrator.End(shown, board.Looks()), c.said);
  }
}

// The computer's shots are remembered for its turn, the last one first to
// go to; the player's miss begins a new turn.
TEST(Narration, RemembersTheComputersShotsOfItsLastTurn) {
  Board board;
  Narrator narrator;
  EXPECT_EQ(narrator.LastShots(), "Комп'ютер ще не стріляв.");
  EXPECT_FALSE(narrator.LastShot());
  const Shown aiming = At(kYourMoveText, 1, 1);
  Shown computers = aiming;
  computers.info = kComputerFiresText;
  computers.animating = true;

  narrator.Begin(Narrator::Cause::Tick, FieldSide::People, aiming);
  narrator.CellChanged(FieldSide::Computer, {1, 1}, CellLook::Miss);
  EXPECT_EQ(narrator.End(computers, board.Looks()), "Промах, X 1, Y 1.");

  Shown hit = computers;
  hit.ss = PairText(9, 10);
  narrator.Begin(Narrator::Cause::Tick, FieldSide::People, hit);
  narrator.CellChanged(FieldSide::People, {2, 3}, CellLook::Wreck);
  EXPECT_EQ(narrator.End(hit, board.Looks()),
            "Комп'ютер потопив ваш корабель, X 2, Y 3. У вас залишилося 9 кораблів. Стріляє знову.");

  narrator.Begin(Narrator::Cause::Tick, FieldSide::People, hit);
  narrator.CellChanged(FieldSide::People, {7, 8}, CellLook::Miss);
  Shown back = hit;
  back.info = kYourMoveText;
  back.animating = false;
  EXPECT_EQ(narrator.End(back, board.Looks()), "Комп'ютер: промах, X 7, Y 8. Ваш хід.");
  EXPECT_EQ(narrator.LastShots(), "Постріли комп'ютера: влучання, X 2, Y 3; промах, X 7, Y 8.");
  ASSERT_TRUE(narrator.LastShot());
  EXPECT_EQ(*narrator.LastShot(), (KeyCell{7, 8}));

  // The player's next miss opens the computer's next turn.
  narrator.Begin(Narrator::Cause::Tick, FieldSide::People, back);
  narrator.CellChanged(FieldSide::Computer, {4, 4}, CellLook::Miss);
  static_cast<void>(narrator.End(computers, board.Looks()));
  EXPECT_EQ(narrator.LastShots(), "Комп'ютер ще не стріляв.");
}

}  // namespace
}  // namespace tarvol
