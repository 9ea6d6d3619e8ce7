// The narrator tells a game from what the window shows, the game's own
// texts among them. Here the game's handlers write to a plain window and the
// narrator is wired to it as both shells wire it, so that whatever words the
// game writes, the narrator is seen knowing each message for what it is.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "access/narration.h"
#include "tests/access/narrated_driver.h"

namespace tarvol {
namespace {

using testing::NarratedDriver;

std::string At(KeyCell cell) { return "X " + std::to_string(cell.col) + ", Y " + std::to_string(cell.row); }

// "залишилося 4 кораблі", "залишився 1 корабель".
std::string Left(int ships) { return (ships == 1 ? "залишився " : "залишилося ") + Ships(ships); }

class NarratedGame : public ::testing::Test {
 protected:
  std::string New() { return d_.New(); }
  std::string Press(FieldSide side, KeyCell cell) {
    std::string said = d_.Press(side, cell);
    EXPECT_EQ(d_.moved, "");
    return said;
  }
  std::string NextTold() { return d_.NextTold(); }
  [[nodiscard]] std::string Summary() const { return d_.Summary(); }
  void PlaceFleet() { d_.PlaceFleet(); }
  [[nodiscard]] std::vector<KeyCell> ComputersShips() const { return d_.ComputersCells(Ship); }
  [[nodiscard]] KeyCell ComputersWater() const {
    const std::vector<KeyCell> water = d_.ComputersCells(Water);
    if (water.empty()) ADD_FAILURE() << "the computer's field holds no water";
    return water.empty() ? KeyCell{1, 1} : water.front();
  }

  static constexpr auto kFleet = NarratedDriver::kFleet;

  NarratedDriver d_;
  Narrator& narrator_ = d_.narrator;
};

TEST_F(NarratedGame, PlacingTheFleetIsToldShipByShipWithItsRefusals) {
  const std::string prompt = "Розставте свій флот: 10 кораблів на полі People.";
  EXPECT_EQ(New(), "Нова гра. " + prompt);
  // While the fleet is placed, no ship is afloat yet: S tells what is placed
  // and what is left, by the game's count.
  const std::map<int, std::string> placing = {
      {0, "Розставляєте флот: поставлено 0 кораблів, залишилося 10 кораблів. Рахунок: ви 0, комп'ютер 0."},
      {1, "Розставляєте флот: поставлено 1 корабель, залишилося 9 кораблів. Рахунок: ви 0, комп'ютер 0."},
      {9, "Розставляєте флот: поставлено 9 кораблів, залишився 1 корабель. Рахунок: ви 0, комп'ютер 0."},
  };
  EXPECT_EQ(Summary(), placing.at(0));
  EXPECT_EQ(Press(FieldSide::Computer, {5, 5}), "Спершу розставте свій флот на полі People.");

  for (std::size_t i = 0; i + 1 < kFleet.size(); ++i) {
    const int left = kFleetSize - 1 - static_cast<int>(i);
    EXPECT_EQ(Press(FieldSide::People, kFleet[i]), "Поставлено, " + At(kFleet[i]) + ". Ще " + Ships(left) + ".");
    if (const auto said = placing.find(static_cast<int>(i) + 1); said != placing.end()) {
      EXPECT_EQ(Summary(), said->second);
    }
    if (i == 0) {
      // The refusals while the line counts the ships left: the cell the
      // status bar names is the one refused.
      EXPECT_EQ(Press(FieldSide::People, kFleet[0]), "Тут уже стоїть корабель.");
      EXPECT_EQ(Press(FieldSide::People, {2, 2}), "Не можна: поруч корабель.");
      EXPECT_EQ(Press(FieldSide::Computer, {5, 5}), "Спершу розставте свій флот на полі People.");
    }
  }
  EXPECT_EQ(Press(FieldSide::People, kFleet.back()),
            "Поставлено, " + At(kFleet.back()) + ". Флот розставлено. Ви стріляєте першим: ціль на полі Computer.");
  EXPECT_EQ(Press(FieldSide::People, {10, 10}), "Це ваше поле. Стріляйте по полю Computer.");
  EXPECT_EQ(Summary(),
            "Ваш хід. Кораблів на плаву: ваших 10, комп'ютера 10. Пострілів: ваших 0, комп'ютера 0. "
            "Рахунок: ви 0, комп'ютер 0.");
}

TEST_F(NarratedGame, ShotsTurnsAndTheWinAreToldAsTheWindowShowsThem) {
  static_cast<void>(New());
  PlaceFleet();
  const std::vector<KeyCell> ships = ComputersShips();
  ASSERT_EQ(ships.size(), static_cast<std::size_t>(kFleetSize));

  for (std::size_t i = 0; i + 1 < ships.size(); ++i) {
    EXPECT_EQ(Press(FieldSide::Computer, ships[i]), "");
    EXPECT_EQ(NextTold(), "Потоплено, " + At(ships[i]) + ". У комп'ютера " +
                              Left(kFleetSize - 1 - static_cast<int>(i)) + ". Стріляйте ще.");
  }
  EXPECT_EQ(Press(FieldSide::Computer, ships[0]), "Сюди вже стріляли.");

  const KeyCell water = ComputersWater();
  EXPECT_EQ(Press(FieldSide::Computer, water), "");
  EXPECT_EQ(NextTold(), "Промах, " + At(water) + ".");
  EXPECT_EQ(Press(FieldSide::Computer, ships.back()), "Зачекайте: стріляє комп'ютер.");
  EXPECT_EQ(Summary().rfind("Стріляє комп'ютер. ", 0), 0U) << Summary();
  // The computer fires until it misses, which with this seed comes long
  // before it could sink ten ships.
  std::string said;
  for (std::string next = NextTold(); !next.empty(); next = NextTold()) said = next;
  ASSERT_TRUE(narrator_.LastShot());
  EXPECT_EQ(said, "Комп'ютер: промах, " + At(*narrator_.LastShot()) + ". Ваш хід.");

  EXPECT_EQ(Press(FieldSide::Computer, ships.back()), "");
  EXPECT_EQ(NextTold(), "Ви перемогли! Останній корабель комп'ютера потоплено, " + At(ships.back()) +
                            ". Рахунок: ви 1, комп'ютер 0. Нова гра. Розставте свій флот: 10 кораблів на полі People.");
  EXPECT_EQ(Summary(), "Розставляєте флот: поставлено 0 кораблів, залишилося 10 кораблів. Рахунок: ви 1, комп'ютер 0.");
}

// The computer's last turn belongs to its game: neither a Game > New nor the
// end of a game leaves it for L to tell or J to jump to.
TEST(NarratedGames, ForgetTheComputersShotsWithTheirGame) {
  const struct {
    const char* how;
    std::function<void(NarratedDriver&)> end;
  } cases[] = {
      {"Game > New", [](NarratedDriver& d) { static_cast<void>(d.New()); }},
      {"the game won",
       [](NarratedDriver& d) {
         for (const KeyCell ship : d.ComputersCells(Ship)) {
           static_cast<void>(d.Press(FieldSide::Computer, ship));
           static_cast<void>(d.NextTold());
         }
         EXPECT_EQ(d.h.window.schet, PairText(1, 0));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    NarratedDriver d;
    static_cast<void>(d.New());
    d.PlaceFleet();
    static_cast<void>(d.Press(FieldSide::Computer, d.ComputersCells(Water).front()));
    while (d.Animating()) static_cast<void>(d.NextTold());
    ASSERT_TRUE(d.narrator.LastShot());
    ASSERT_NE(d.narrator.LastShots(), "Комп'ютер ще не стріляв.");

    c.end(d);
    EXPECT_FALSE(d.narrator.LastShot());
    EXPECT_EQ(d.narrator.LastShots(), "Комп'ютер ще не стріляв.");
  }
}

// S while something moves says whose it is: the person's shell, the
// computer's ship going down, the computer's turn.
TEST_F(NarratedGame, TheSummaryNamesTheAnimationUnderWay) {
  static_cast<void>(New());
  PlaceFleet();
  const KeyCell ship = ComputersShips().front();
  const KeyCell water = ComputersWater();
  const struct {
    const char* when;
    std::function<void()> step;
    const char* begins;
  } steps[] = {
      {"the person's shell falls", [&] { static_cast<void>(Press(FieldSide::Computer, ship)); }, "Ваш снаряд летить. "},
      {"the computer's ship sinks", [&] { ASSERT_TRUE(d_.TickUntil(FieldSide::Computer, CellLook::Sinking)); },
       "Корабель комп'ютера тоне. "},
      {"it has sunk", [&] { static_cast<void>(NextTold()); }, "Ваш хід. "},
      {"a shell falls on water", [&] { static_cast<void>(Press(FieldSide::Computer, water)); }, "Ваш снаряд летить. "},
      {"the computer's shell falls", [&] { ASSERT_TRUE(d_.TickUntil(FieldSide::People, CellLook::Shell)); },
       "Стріляє комп'ютер. "},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.when);
    s.step();
    EXPECT_EQ(Summary().rfind(s.begins, 0), 0U) << Summary();
  }
}

// S keeps each side's numbers apart: ships afloat from the window's count,
// shots from each field, at numbers that differ between the sides.
TEST_F(NarratedGame, TheSummaryKeepsEachSidesNumbersApart) {
  static_cast<void>(New());
  PlaceFleet();
  const std::vector<KeyCell> ships = ComputersShips();
  for (std::size_t i = 0; i < 3; ++i) {
    static_cast<void>(Press(FieldSide::Computer, ships[i]));
    static_cast<void>(NextTold());
  }
  EXPECT_EQ(Summary(),
            "Ваш хід. Кораблів на плаву: ваших 10, комп'ютера 7. Пострілів: ваших 3, комп'ютера 0. "
            "Рахунок: ви 0, комп'ютер 0.");

  static_cast<void>(Press(FieldSide::Computer, ComputersWater()));
  int computersShots = 0;
  for (std::string said = NextTold(); !said.empty(); said = NextTold()) {
    // Each of the computer's shots is told once, naming it first.
    computersShots += said.rfind("Комп'ютер", 0) == 0 ? 1 : 0;
  }
  ASSERT_GT(computersShots, 0);
  const int peoplesAfloat = d_.h.state.PeopleShips;
  // Numbers that a swap would show.
  ASSERT_NE(peoplesAfloat, 7);
  ASSERT_NE(computersShots, 4);
  EXPECT_EQ(Summary(), "Ваш хід. Кораблів на плаву: ваших " + std::to_string(peoplesAfloat) +
                           ", комп'ютера 7. Пострілів: ваших 4, комп'ютера " + std::to_string(computersShots) +
                           ". Рахунок: ви 0, комп'ютер 0.");
}

}  // namespace
}  // namespace tarvol
