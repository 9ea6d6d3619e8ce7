#include "game/random.h"

#include <array>
#include <cstddef>

namespace tarvol {
namespace {

constexpr int kDegree = 31;
constexpr int kSeparation = 3;
// The first outputs after seeding are thrown away, ten for each word of state.
constexpr int kWarmUp = 10 * kDegree;

struct Generator {
  std::array<std::uint32_t, kDegree> state{};
  int front = kSeparation;
  int rear = 0;
};

std::int32_t Next(Generator& g) {
  std::uint32_t& word = g.state[static_cast<std::size_t>(g.front)];
  word += g.state[static_cast<std::size_t>(g.rear)];
  g.front = (g.front + 1) % kDegree;
  g.rear = (g.rear + 1) % kDegree;
  return static_cast<std::int32_t>(word >> 1);  // the lowest bit is the least random
}

Generator Seeded(std::uint32_t seed) {
  if (seed == 0) seed = 1;
  Generator g;
  // The words are filled by the Park-Miller generator, 16807 * word modulo
  // 2^31 - 1, in Schrage's form that keeps every product within 32 bits;
  // the seed is taken as a signed 32-bit word, as the runtime takes it.
  auto word = static_cast<std::int32_t>(seed);
  g.state[0] = static_cast<std::uint32_t>(word);
  for (std::size_t i = 1; i < g.state.size(); ++i) {
    const std::int64_t hi = word / 127773;
    const std::int64_t lo = word % 127773;
    word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
    if (word < 0) word += 2147483647;
    g.state[i] = static_cast<std::uint32_t>(word);
  }
  for (int i = 0; i < kWarmUp; ++i) Next(g);
  return g;
}

// Before any seeding the runtime's generator behaves as if seeded with 1.
Generator generator = Seeded(1);

}  // namespace

void SeedRandom(std::uint32_t seed) { generator = Seeded(seed); }

std::int32_t NextRandom() { return Next(generator); }

int RandomBelow(int n) {
  if (n == 0) return 0;
  return NextRandom() % n;
}

}  // namespace tarvol
