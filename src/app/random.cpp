/*
 * Advances the shared seed by one linear congruential step, then scales it to 0..n-1 with a
 * multiply-high.
 */
#include "app/random.h"

#include "app/game_state.h"

namespace orvel {

uint32_t Random(GameState& state, uint32_t n) {
    state.RandomSeed = state.RandomSeed * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(state.RandomSeed) * n) >> 32);
}

}  // namespace orvel
