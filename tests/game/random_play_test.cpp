// Thousands of whole games of random input: moves anywhere (also far off the
// fields, as a drag reports them), clicks on both fields in every phase,
// ticks, and now and then Game > New. Every rule is checked after every event.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "tests/support/harness.h"

namespace tarvol::testing {
namespace {

class RandomPlayer {
 public:
  RandomPlayer(Harness& h, unsigned seed) : h_(h), rng_(seed) {}

  // One event, chosen at random; returns a short name for failure messages.
  std::string Step() {
    const bool timerRuns = h_.window.t1.Enabled() || h_.window.t2.Enabled();
    if (timerRuns && Chance(0.9)) {
      h_.Tick();
      return "tick";
    }
    if (Chance(0.0001)) {
      h_.New();
      return "new";
    }
    if (Chance(0.5)) {
      const FieldId field = Chance(0.8) ? pointer_ : Other(pointer_);
      MoveAnywhere(field);
      return "move";
    }
    // Mostly the field where a click can do something, so that games end.
    const FieldId useful = h_.state.Placing ? FieldId::People : FieldId::Computer;
    const FieldId field = Chance(0.8) ? useful : Other(useful);
    // The pointer has to travel to a field before a click can reach it, and
    // that journey is reported as moves. A click on the field the pointer
    // is on needs none: after a drag off its edge, a second button pressed
    // there still goes to that field.
    if (field != pointer_ || !moved_) MoveOnto(field);
    h_.Click(field);
    return field == FieldId::People ? "click IPole1" : "click IPole2";
  }

 private:
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  static FieldId Other(FieldId f) { return f == FieldId::People ? FieldId::Computer : FieldId::People; }

  int Coordinate() {
    const int kind = Between(0, 99);
    if (kind < 90) return Between(0, 160);
    if (kind < 98) return Between(-300, 500);
    return Chance(0.5) ? INT_MIN + Between(0, 20) : INT_MAX - Between(0, 20);
  }

  void MoveAnywhere(FieldId field) {
    h_.Move(field, Coordinate(), Coordinate());
    pointer_ = field;
    moved_ = true;
  }

  void MoveOnto(FieldId field) {
    h_.Move(field, Between(0, 160), Between(0, 160));
    pointer_ = field;
    moved_ = true;
  }

  Harness& h_;
  std::mt19937 rng_;
  FieldId pointer_ = FieldId::People;
  bool moved_ = false;
};

std::string Score(int a, int b) { return std::to_string(a) + " : " + std::to_string(b); }

// What CheckInvariants does not see: the texts agree with the counters, every
// tile lands in a cell, and a shot in flight aims at a cell it may hit.
std::vector<std::string> MoreRules(const Harness& h) {
  std::vector<std::string> broken;
  const GameState& g = h.state;
  if (h.window.schet != Score(g.PeopleWins, g.ComputerWins)) broken.push_back("Schet differs from the wins");
  if (h.window.ss != Score(g.PeopleShips, g.ComputerShips)) broken.push_back("ss differs from the ships afloat");
  for (const Drawing& d : h.drawings) {
    if (d.cleared) continue;
    const bool atOrigin =
        d.x >= 1 && d.y >= 1 && d.x <= 145 && d.y <= 145 && (d.x - 1) % 16 == 0 && (d.y - 1) % 16 == 0;
    if (!atOrigin) broken.push_back("a tile drawn off a cell at " + CellName(d.x, d.y));
    if (d.tile == "?" || d.tile == "K1" || d.tile == "Pole") broken.push_back("unexpected tile " + d.tile);
  }
  const auto phase = h.CurrentPhase();
  if (phase == Phase::ComputerShell && g.PeopleBoard[g.CursorCol][g.CursorRow] == Struck) {
    broken.push_back("the computer aims at a closed cell");
  }
  if (phase == Phase::PlayerShell) {
    const std::int32_t target = g.ComputerBoard[g.CursorCol][g.CursorRow];
    if (target != Water && target != Ship) broken.push_back("the person's shell falls on a fired cell");
  }
  return broken;
}

TEST(RandomPlay, ThousandsOfGamesKeepEveryRule) {
  constexpr int kGames = 2500;
  Harness h(20240607);
  RandomPlayer player(h, 7);
  int finished = 0;
  int news = 0;
  long long events = 0;
  while (finished < kGames) {
    ASSERT_LT(events, 20'000'000) << "games do not come to an end";
    const int winsBefore = h.state.PeopleWins + h.state.ComputerWins;
    const bool personsShot = h.state.PlayerTurn && (h.window.t1.Enabled() || h.window.t2.Enabled());
    const Board peopleBoard = h.state.PeopleBoard;
    const std::string event = player.Step();
    ++events;

    auto broken = h.Invariants();
    const auto more = MoreRules(h);
    broken.insert(broken.end(), more.begin(), more.end());
    ASSERT_EQ(broken, std::vector<std::string>{}) << "after event " << events << ", " << event;

    const int wins = h.state.PeopleWins + h.state.ComputerWins;
    if (personsShot && event == "tick" && wins == winsBefore) {
      ASSERT_EQ(h.state.PeopleBoard, peopleBoard) << "the person's shot changed the person's board";
    }
    if (event == "new") {
      ++news;
      ASSERT_EQ(wins, 0);
    } else if (wins != winsBefore) {
      ASSERT_EQ(wins, winsBefore + 1) << "after event " << events;
      ASSERT_EQ(h.CurrentPhase(), Phase::PlacingFleet);
      ASSERT_EQ(h.state.PlayerTurn, 1);
      ++finished;
    }
    h.ClearLogs();
  }
  RecordProperty("events", std::to_string(events));
  EXPECT_GT(news, 0);
}

}  // namespace
}  // namespace tarvol::testing
