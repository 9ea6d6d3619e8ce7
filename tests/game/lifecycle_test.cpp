// Start-up, Game > New, the end of a game and the scoreboard.
#include <gtest/gtest.h>

#include <tuple>

#include "tests/game/scenario.h"
#include "tests/game/snapshot.h"

namespace tarvol::testing {
namespace {

bool AllWater(const Board& board) {
  for (int c = 0; c <= 11; ++c) {
    for (int r = 0; r <= 11; ++r) {
      if (board[c][r] != Water) return false;
    }
  }
  return true;
}

TEST(StartUp, WaitsInIdleWithEmptyFieldsAndNoShipsCounted) {
  const Harness h;
  render::Field empty;
  render::PaintEmptyField(empty, h.window.tiles.Pole);
  EXPECT_EQ(h.CurrentPhase(), Phase::Idle);
  EXPECT_EQ(h.window.schet, "0 : 0");
  EXPECT_EQ(h.window.ss, "0 : 0");
  EXPECT_EQ(h.window.info, "");
  EXPECT_TRUE(SamePixels(h.window.field1, empty));
  EXPECT_TRUE(SamePixels(h.window.field2, empty));
  EXPECT_EQ(h.state.WreckTile, &h.window.tiles.K2);
  EXPECT_EQ(h.state.ShipFrames[4], &h.window.tiles.K_4);
  EXPECT_EQ(h.state.ShellFrames[1], &h.window.tiles.B1);
}

class NewGameTest : public ::testing::TestWithParam<Start> {};

// Whatever is going on, Game > New stops it at once: no frame, splash or
// wreck of the abandoned shot appears later, and no counter survives.
TEST_P(NewGameTest, AbandonsEverythingAndStartsAFreshGame) {
  Harness h(SeedFor(GetParam()));
  Reach(h, GetParam());
  const long long t0 = h.clock.Now();
  const auto cursor = std::make_tuple(h.state.CursorCol, h.state.CursorRow, h.state.CursorX, h.state.CursorY);

  h.New();
  EXPECT_EQ(std::make_tuple(h.state.CursorCol, h.state.CursorRow, h.state.CursorX, h.state.CursorY), cursor)
      << "Game > New moved the cursor";
  h.Advance(10000);

  render::Field empty;
  render::PaintEmptyField(empty, h.window.tiles.Pole);
  EXPECT_EQ(h.DrawLog(t0), (std::vector<std::string>{"IPole1 empty @0", "IPole2 empty @0"}));
  // The status bar is not among the writes: New leaves it alone.
  EXPECT_EQ(h.TextLog(t0, true),
            (std::vector<std::string>{"Info Розставте флот з 10 кораблів @0", "Schet 0 : 0 @0", "ss 10 : 10 @0"}));
  EXPECT_EQ(h.CurrentPhase(), Phase::PlacingFleet);
  EXPECT_EQ(h.state.PlacedCount, 0);
  EXPECT_TRUE(AllWater(h.state.PeopleBoard));
  EXPECT_TRUE(AllWater(h.state.ComputerBoard));
  EXPECT_TRUE(SamePixels(h.window.field1, empty));
  EXPECT_TRUE(SamePixels(h.window.field2, empty));
  EXPECT_EQ(h.Invariants(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryPhase, NewGameTest,
                         ::testing::Values(Start::Idle, Start::PlacingNine, Start::Aiming, Start::PlayerShell,
                                           Start::PlayerShellLandsOnShip, Start::PlayerSinking,
                                           Start::PlayerSinkingEndsLast, Start::ComputerShell,
                                           Start::ComputerShellLandsOnShip, Start::ComputerSinking,
                                           Start::ComputerSinkingEndsLast),
                         [](const ::testing::TestParamInfo<Start>& param) { return StartName(param.param); });

// Plays one whole game from placement; the person fires only at ships, or
// only at water.
void PlayGame(Harness& h, bool personWins) {
  const int wins = h.state.PeopleWins + h.state.ComputerWins;
  h.PlaceStandardFleet();
  ASSERT_EQ(h.CurrentPhase(), Phase::Aiming);
  ASSERT_EQ(h.state.PlayerTurn, 1);  // the person always fires first
  if (personWins) {
    ASSERT_TRUE(SinkComputersShips(h, 0));
  } else {
    ASSERT_TRUE(PlayMissingUntil(h, [&] { return h.state.PeopleWins + h.state.ComputerWins > wins; }));
  }
  ASSERT_EQ(h.CurrentPhase(), Phase::PlacingFleet);
}

TEST(Score, WinsAccumulateOverAutomaticGamesUntilNew) {
  Harness h;
  h.New();
  const bool personWins[] = {true, false, true, true, false};
  const char* schet[] = {"1 : 0", "1 : 1", "2 : 1", "3 : 1", "3 : 2"};
  for (std::size_t game = 0; game < std::size(personWins); ++game) {
    PlayGame(h, personWins[game]);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(h.window.schet, schet[game]);
    EXPECT_EQ(h.window.ss, "10 : 10");
    EXPECT_EQ(h.window.info, "Розставте флот з 10 кораблів");
  }
  h.New();
  EXPECT_EQ(h.window.schet, "0 : 0");
}

// The last wreck of a game is wiped in the tick that ends it: whichever side
// wins, both fields are the empty field again, pixel for pixel.
TEST(GameOver, LeavesBothFieldsEmpty) {
  for (const bool personWins : {true, false}) {
    Harness h;
    h.New();
    PlayGame(h, personWins);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    render::Field empty;
    render::PaintEmptyField(empty, h.window.tiles.Pole);
    EXPECT_TRUE(SamePixels(h.window.field1, empty)) << (personWins ? "person" : "computer") << " won";
    EXPECT_TRUE(SamePixels(h.window.field2, empty)) << (personWins ? "person" : "computer") << " won";
  }
}

TEST(Score, APersonWhoNeverMissesIsNeverFiredAt) {
  Harness h;
  h.New();
  h.ClearLogs();
  PlayGame(h, true);
  for (const Drawing& d : h.drawings) {
    if (d.field == FieldId::People) {
      EXPECT_TRUE(d.cleared || d.tile == "K_1") << d.tile;
    }
  }
}

TEST(Score, ShipsAfloatDropOnTheResolvingTickOfEachHit) {
  Harness h;
  ToAiming(h);
  FireAt(h, FirstCell(h.state.ComputerBoard, Ship));
  h.Advance(999);
  EXPECT_EQ(h.window.ss, "10 : 10");
  h.Advance(1);
  EXPECT_EQ(h.window.ss, "10 : 9");
  EXPECT_EQ(h.window.info, "Ви стріляєте першим!");  // a hit writes no message
}

TEST(Seed, TheSameSeedPlaysTheSameGame) {
  const auto play = [](unsigned seed) {
    auto h = std::make_unique<Harness>(seed);
    h->New();
    PlayGame(*h, false);
    return h;
  };
  const auto a = play(42);
  const auto b = play(42);
  EXPECT_EQ(a->DrawLog(), b->DrawLog());
  EXPECT_EQ(a->TextLog(0, true), b->TextLog(0, true));
  EXPECT_EQ(Tie(a->state), Tie(b->state));

  Harness c(42);
  Harness d(43);
  c.New();
  d.New();
  c.PlaceStandardFleet();
  d.PlaceStandardFleet();
  EXPECT_NE(c.state.ComputerBoard, d.state.ComputerBoard) << "the seed does not reach the computer's fleet";
}

// Index 12 of a board lies outside the game: not even clearing touches it.
TEST(Boards, IndexTwelveIsNeverWritten) {
  constexpr std::int32_t kSentinel = 77;
  Harness h;
  for (Board* board : {&h.state.PeopleBoard, &h.state.ComputerBoard}) {
    for (int i = 0; i < kBoardSize; ++i) (*board)[12][i] = (*board)[i][12] = kSentinel;
  }
  h.New();
  PlayGame(h, false);
  PlayGame(h, true);
  h.New();
  for (const Board* board : {&h.state.PeopleBoard, &h.state.ComputerBoard}) {
    for (int i = 0; i < kBoardSize; ++i) {
      EXPECT_EQ((*board)[12][i], kSentinel);
      EXPECT_EQ((*board)[i][12], kSentinel);
    }
  }
}

}  // namespace
}  // namespace tarvol::testing
