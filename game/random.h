#pragma once

#include <cstdint>

namespace tarvol {

// The game's one source of random numbers. It is GNU libc's rand() (the
// additive feedback generator of degree 31 behind srand/rand) written out,
// so that a seed deals the same fleets and the same shots on every platform:
// the Windows C runtime's rand() draws only 15-bit numbers from another
// formula, and would play another game for the same second.
void SeedRandom(std::uint32_t seed);

// The next number, 0 to 2^31 - 1.
std::int32_t NextRandom();

// 0 for n = 0 (and draws nothing); otherwise NextRandom() modulo n.
int RandomBelow(int n);

}  // namespace tarvol
