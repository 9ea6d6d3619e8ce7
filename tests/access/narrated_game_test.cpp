// The narrator tells a game from what the window shows, the game's own
// texts among them. Here the game's handlers write to a plain window and the
// narrator is wired to it as both shells wire it, so that whatever words the
// game writes, the narrator is seen knowing each message for what it is.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "access/cell_names.h"
#include "access/keyboard_cursor.h"
#include "access/narration.h"
#include "tests/support/harness.h"

namespace tarvol {
namespace {

using testing::FieldId;
using testing::Harness;

std::string At(KeyCell cell) { return "X=" + std::to_string(cell.col) + ", Y=" + std::to_string(cell.row); }

// "залишилося 4 кораблі", "залишився 1 корабель".
std::string Left(int ships) { return (ships == 1 ? "залишився " : "залишилося ") + Ships(ships); }

class NarratedGame : public ::testing::Test {
 protected:
  NarratedGame() : h_(1) {}

  // One event: what the window showed before, the handler, the cells whose
  // pictures changed, and what the narrator says of it.
  template <typename Handler>
  std::string Event(Narrator::Cause cause, FieldSide pressed, Handler handler) {
    narrator_.Begin(cause, pressed, ShownNow());
    handler();
    for (FieldSide side : {FieldSide::People, FieldSide::Computer}) {
      for (int row = 1; row <= kLastCell; ++row) {
        for (int col = 1; col <= kLastCell; ++col) {
          CellLook& was = looks_[Index(side)][static_cast<std::size_t>((row - 1) * kLastCell + col - 1)];
          const CellLook now = LookOfCell(side, {col, row});
          if (now == was) continue;
          was = now;
          narrator_.CellChanged(side, {col, row}, now);
        }
      }
    }
    return narrator_.End(ShownNow(), Looks());
  }

  std::string New() {
    return Event(Narrator::Cause::NewGame, FieldSide::People, [this] { h_.New(); });
  }

  // The mouse onto the cell, then a press there; the move itself is never
  // told.
  std::string Press(FieldSide side, KeyCell cell) {
    const FieldId id = side == FieldSide::People ? FieldId::People : FieldId::Computer;
    const std::string moved =
        Event(Narrator::Cause::Other, side, [&] { h_.Move(id, KeyCellPixel(cell.col), KeyCellPixel(cell.row)); });
    EXPECT_EQ(moved, "");
    return Event(Narrator::Cause::Press, side, [&] { h_.Click(id); });
  }

  // Every tick until the next one that says something, or until no timer
  // runs; empty then.
  std::string NextTold() {
    while (h_.window.t1.Enabled() || h_.window.t2.Enabled()) {
      std::string said = Event(Narrator::Cause::Tick, FieldSide::People, [this] { h_.Tick(); });
      if (!said.empty()) return said;
    }
    return {};
  }

  [[nodiscard]] std::string Summary() const { return narrator_.Summary(ShownNow(), Looks()); }

  void PlaceFleet() {
    for (const KeyCell cell : kFleet) static_cast<void>(Press(FieldSide::People, cell));
  }

  // The cells of the computer's hidden ships, and one of its water.
  [[nodiscard]] std::vector<KeyCell> ComputersShips() const {
    std::vector<KeyCell> ships;
    for (int row = 1; row <= kLastCell; ++row) {
      for (int col = 1; col <= kLastCell; ++col) {
        if (h_.state.ComputerBoard[col][row] == Ship) ships.push_back({col, row});
      }
    }
    return ships;
  }
  [[nodiscard]] KeyCell ComputersWater() const {
    for (int row = 1; row <= kLastCell; ++row) {
      for (int col = 1; col <= kLastCell; ++col) {
        if (h_.state.ComputerBoard[col][row] == Water) return {col, row};
      }
    }
    ADD_FAILURE() << "the computer's field holds no water";
    return {1, 1};
  }

  // Ten cells that never touch.
  static constexpr std::array<KeyCell, kFleetSize> kFleet = {
      {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}, {1, 3}, {3, 3}, {5, 3}, {7, 3}, {9, 3}}};

  Harness h_;
  Narrator narrator_;

 private:
  static std::size_t Index(FieldSide side) { return side == FieldSide::People ? 0 : 1; }

  [[nodiscard]] Shown ShownNow() const {
    const auto& w = h_.window;
    return {w.info, w.schet, w.ss, w.status[0], w.status[1], w.t1.Enabled() || w.t2.Enabled()};
  }
  [[nodiscard]] CellLook LookOfCell(FieldSide side, KeyCell cell) const {
    const render::Field& field = side == FieldSide::People ? h_.window.field1 : h_.window.field2;
    return LookOf(h_.window.tiles, field.CellTile(cell.col, cell.row), side);
  }
  [[nodiscard]] LookAt Looks() const {
    return [this](FieldSide side, KeyCell cell) { return LookOfCell(side, cell); };
  }

  // What each cell's picture showed after the last event; the window starts
  // with empty fields.
  std::array<std::array<CellLook, kLastCell * kLastCell>, 2> looks_{};
};

TEST_F(NarratedGame, PlacingTheFleetIsToldShipByShipWithItsRefusals) {
  const std::string prompt = "Розставте свій флот: 10 кораблів на полі People.";
  EXPECT_EQ(New(), "Нова гра. " + prompt);
  EXPECT_EQ(Summary(),
            "Розставляєте флот: поставлено 0 з 10. Кораблів на плаву: ваших 10, комп'ютера 10. "
            "Пострілів: ваших 0, комп'ютера 0. Рахунок: ви 0, комп'ютер 0.");
  EXPECT_EQ(Press(FieldSide::Computer, {5, 5}), "Спершу розставте свій флот на полі People.");

  for (std::size_t i = 0; i + 1 < kFleet.size(); ++i) {
    const int left = kFleetSize - 1 - static_cast<int>(i);
    EXPECT_EQ(Press(FieldSide::People, kFleet[i]),
              "Корабель на " + At(kFleet[i]) + ". Поставте ще " + Ships(left) + ".");
    if (i == 0) {
      // The refusals while the line counts the ships left: the cell the
      // status bar names is the one refused.
      EXPECT_EQ(Press(FieldSide::People, kFleet[0]), "Тут уже стоїть корабель.");
      EXPECT_EQ(Press(FieldSide::People, {2, 2}), "Не можна: поруч корабель.");
      EXPECT_EQ(Press(FieldSide::Computer, {5, 5}), "Спершу розставте свій флот на полі People.");
    }
  }
  EXPECT_EQ(Press(FieldSide::People, kFleet.back()),
            "Корабель на " + At(kFleet.back()) + ". Флот розставлено. Ви стріляєте першим: ціль на полі Computer.");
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
    EXPECT_EQ(NextTold(), At(ships[i]) + ": влучили! Корабель комп'ютера потоплено, у комп'ютера " +
                              Left(kFleetSize - 1 - static_cast<int>(i)) + ". Стріляйте ще.");
  }
  EXPECT_EQ(Press(FieldSide::Computer, ships[0]), "Сюди вже стріляли.");

  const KeyCell water = ComputersWater();
  EXPECT_EQ(Press(FieldSide::Computer, water), "");
  EXPECT_EQ(NextTold(), At(water) + ": промах. Стріляє комп'ютер.");
  EXPECT_EQ(Press(FieldSide::Computer, ships.back()), "Зачекайте: стріляє комп'ютер.");
  EXPECT_EQ(Summary().rfind("Стріляє комп'ютер. ", 0), 0U) << Summary();
  // The computer fires until it misses, which with this seed comes long
  // before it could sink ten ships.
  std::string said;
  for (std::string next = NextTold(); !next.empty(); next = NextTold()) said = next;
  ASSERT_TRUE(narrator_.LastShot());
  EXPECT_EQ(said, "Комп'ютер стріляв у " + At(*narrator_.LastShot()) + ": промах. Ваш хід.");

  EXPECT_EQ(Press(FieldSide::Computer, ships.back()), "");
  EXPECT_EQ(NextTold(), At(ships.back()) +
                            ": влучили! Останній корабель комп'ютера потоплено. Ви перемогли! Рахунок: ви 1, "
                            "комп'ютер 0. Нова гра. Розставте свій флот: 10 кораблів на полі People.");
  EXPECT_EQ(Summary(),
            "Розставляєте флот: поставлено 0 з 10. Кораблів на плаву: ваших 10, комп'ютера 10. "
            "Пострілів: ваших 0, комп'ютера 0. Рахунок: ви 1, комп'ютер 0.");
}

}  // namespace
}  // namespace tarvol
