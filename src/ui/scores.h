// The level summary and the high-score table screens.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

int32_t MakeScoreRoom(GameState& state, int32_t place);  // command 18
int32_t RankForScore(GameState& state, int32_t score);   // command 19: 0..9 or 10
}  // namespace orvel
