#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

// The program's one pseudo-random generator: seed := seed * 134775813 + 1 (mod 2^32),
// result = upper 32 bits of seed * n, an integer 0..n-1 (0 when n is 0).
uint32_t Random(GameState& state, uint32_t n);
}  // namespace orvel
