// The game's generator against GNU libc's rand(): the same seed must deal
// the same numbers on every platform the game is built for.
#include "game/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tarvol::testing {
namespace {

struct Golden {
  std::uint32_t seed;
  std::vector<std::int32_t> first;
};

// Printed by GNU libc's srand(seed) and rand(): seed 0 counts as 1, and a
// seed over 2^31 - 1 is taken as a negative word.
const std::vector<Golden> kGolden = {
    {0, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
    {1, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
    {1765800000, {334324950, 688926650, 384483024, 366329577, 286331979}},
    {4294967295, {254925627, 1205188300, 366127624, 1401405153, 76053476}},
};

TEST(Random, FirstNumbersMatchTheGnuRuntime) {
  for (const Golden& golden : kGolden) {
    SeedRandom(golden.seed);
    std::vector<std::int32_t> drawn;
    for (std::size_t i = 0; i < golden.first.size(); ++i) drawn.push_back(NextRandom());
    EXPECT_EQ(drawn, golden.first) << "seed " << golden.seed;
  }
}

TEST(Random, ReseedingRestartsTheSequence) {
  SeedRandom(42);
  const std::int32_t first = NextRandom();
  NextRandom();
  SeedRandom(42);
  EXPECT_EQ(NextRandom(), first);
}

#ifdef __GLIBC__
// Far past the state's 31 words, so every word has been rewritten many times.
TEST(Random, LongRunsMatchTheGnuRuntime) {
  for (std::uint32_t seed : {2u, 12345u, 1765800000u, 2147483648u}) {
    SeedRandom(seed);
    std::srand(seed);
    for (int i = 0; i < 100000; ++i) {
      const int expected = std::rand();
      const std::int32_t actual = NextRandom();
      if (actual != expected) {
        ADD_FAILURE() << "seed " << seed << ", number " << i << ": " << actual << " instead of " << expected;
        break;
      }
    }
  }
}
#endif

TEST(RandomBelow, ZeroIsZeroAndDrawsNothing) {
  SeedRandom(17);
  const int first = NextRandom();
  SeedRandom(17);
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(NextRandom(), first);
}

TEST(RandomBelow, TenIsTheNextNumberModuloTen) {
  SeedRandom(5);
  std::vector<int> expected;
  for (int i = 0; i < 1000; ++i) expected.push_back(NextRandom() % 10);
  SeedRandom(5);
  for (int i = 0; i < 1000; ++i) {
    const int value = RandomBelow(10);
    ASSERT_EQ(value, expected[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(value >= 0 && value <= 9);
  }
}

}  // namespace
}  // namespace tarvol::testing
