/*
 * Finds the program's window, works out where its client area lies, and drives it by clicks and
 * fresh screenshots. WaitForWindow has to come first, since clicks and field shots are placed from
 * the `client` and `geometry` it sets; OpenReference likewise sets `about` for
 * ExpectAboutDrawnThenClosed. A failed ASSERT leaves only the helper it stands in, so a test must
 * check for a fatal failure before it goes on.
 */
#include "tests/e2e/main_window_fixture.h"

namespace tarvol::e2e {

void MainWindowTest::WaitForWindow(std::chrono::milliseconds timeout) {
  ASSERT_TRUE(WaitFor([this] { return (window = Server().FindWindow("Tarvol v.1.0")).has_value(); }, timeout))
      << "no window titled \"Tarvol v.1.0\"";
  geometry = Server().GeometryOf(*window);
  ASSERT_EQ(geometry.width, kClientWidth);
  ASSERT_GT(geometry.height, kClientHeight);
  // The client area is the bottom 285 rows: a window at y 100 and 307 high has a 22-pixel menu
  // bar, so `client.y` is 122.
  client = {geometry.x, geometry.y + geometry.height - kClientHeight};
  // A timeout here is not a failure; a test that needs empty fields compares them itself.
  WaitFor([this] { return EmptyFieldFaults(kIPole1).empty() && EmptyFieldFaults(kIPole2).empty(); });
}

Screenshot MainWindowTest::ShootField(Point field) {
  return Server().Shoot({client.x + field.x, client.y + field.y, kFieldSize, kFieldSize});
}

// Without `e2e::` the name would find this member, not the function that takes a screenshot.
std::string MainWindowTest::EmptyFieldFaults(Point field) { return e2e::EmptyFieldFaults(ShootField(field)); }

std::optional<std::vector<std::string>> MainWindowTest::ReadField(
    Point field, const std::vector<std::pair<std::string, render::Tile>>& candidates) {
  return e2e::ReadField(ShootField(field), candidates);
}

void MainWindowTest::ClickCell(Point field, int col, int row) {
  Server().Click(client.x + field.x + CellCentre(col), client.y + field.y + CellCentre(row));
}

FieldsAtRest MainWindowTest::BothFieldsAtRest(const render::TileSet& tiles) {
  // The reader holds `this`, so the result must not outlive the fixture.
  return {[this](Point field, const auto& candidates) { return ReadField(field, candidates); }, tiles};
}

void MainWindowTest::PlaceFleet(const std::vector<bool>& fleet, const render::TileSet& tiles) {
  for (int i = 0; i < 100; ++i) {
    // Index 13, for example, is column 4, row 2.
    if (fleet[static_cast<std::size_t>(i)]) ClickCell(kIPole1, i % 10 + 1, i / 10 + 1);
  }
  const auto placed = [&] {
    // A cell showing any third tile makes the reading empty, so the wait goes on.
    return ShowsFleet(ReadField(kIPole1, {{"ship", tiles.K_1}, {"water", tiles.Pole}}), fleet);
  };
  ASSERT_TRUE(WaitFor(placed)) << "the fleet is not shown where it was placed";
  ASSERT_EQ(EmptyFieldFaults(kIPole2), "") << "the computer's fleet must stay hidden";
}

void MainWindowTest::OpenReference(std::chrono::milliseconds timeout) {
  Server().Click(client.x + 70, geometry.y + MenuBarHeight() / 2);  // "Reference", right of "Game"
  ASSERT_TRUE(WaitFor([&] { return (about = Server().FindWindow("Reference")).has_value(); }, timeout));
}

void MainWindowTest::ExpectAboutDrawnThenClosed(const Geometry& where) {
  EXPECT_EQ(where.width, 494);
  EXPECT_EQ(where.height, 225);
  EXPECT_TRUE(WaitFor([&] { return AboutWindowDrawn(Server().Shoot(where)); }));

  Server().AskToClose(*about);
  EXPECT_TRUE(WaitFor([&] { return !Server().FindWindow("Reference").has_value(); }));
  EXPECT_TRUE(tarvol->Running());
}

void ExpectOneShotOutcome(const FieldsAtRest& rest, const std::vector<bool>& fleet, std::size_t target) {
  // Returns on failure, before the readings are dereferenced below.
  ASSERT_TRUE(rest.people && rest.computer) << "the fields were not read at rest";
  for (std::size_t i = 0; i < 100; ++i) {
    const std::string& shown = (*rest.computer)[i];
    if (i == target) {
      EXPECT_TRUE(shown == "splash" || shown == "wreck") << "the target shows " << shown;
    } else {
      EXPECT_EQ(shown, "water") << "computer's cell " << i;
    }
    const std::string& own = (*rest.people)[i];
    if (fleet[i]) {
      EXPECT_TRUE(own == "ship" || own == "wreck") << "person's ship " << i << " shows " << own;
    } else {
      EXPECT_TRUE(own == "water" || own == "splash") << "person's water " << i << " shows " << own;
    }
  }
}

}  // namespace tarvol::e2e
