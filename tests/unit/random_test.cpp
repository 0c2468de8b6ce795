/*
 * Checks Random against hand-traced seeds: each call first advances the 32-bit seed to
 * seed*134775813+1, then returns (seed*bound)>>32, so every result stays below its bound.
 */
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "app/random.h"

namespace orvel {

TEST(Random, FollowsTheLinearCongruentialSequence) {
    GameState s;
    // seed 1, then 1*134775813+1 = 134775814, ...
    EXPECT_EQ(Random(s, 100), 0u);  // seed 1: (1*100)>>32 = 0
    EXPECT_EQ(s.RandomSeed, 1u);
    uint32_t r = Random(s, 1000);
    EXPECT_EQ(s.RandomSeed, 134775814u);
    EXPECT_EQ(r, static_cast<uint32_t>((uint64_t{134775814u} * 1000) >> 32));
}

TEST(Random, StaysBelowItsBoundAndWrapsTheSeed) {
    GameState s;
    s.RandomSeed = 0xFFFFFFFFu;
    uint32_t r = Random(s, 7);
    EXPECT_EQ(s.RandomSeed, 0xFFFFFFFFu * 134775813u + 1u);
    EXPECT_LT(r, 7u);
    for (int i = 0; i < 1000; ++i) EXPECT_LT(Random(s, 3), 3u);
    // A bound of 0 gives 0, since (seed*0)>>32 is 0.
    EXPECT_EQ(Random(s, 0), 0u);
}

}  // namespace orvel
