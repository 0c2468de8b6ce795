// The high-score list and its checksummed file orvel.hs.
#pragma once
#include <cstdint>
#include <string>

namespace orvel {
struct GameState;

int32_t LoadHighScores(GameState& state);   // command 15
int32_t SaveHighScores(GameState& state);   // command 16
int32_t ScoreChecksum(GameState& state);    // command 17
// The value of `name` as a signed decimal; 0 when empty or absent.
int32_t ReadScoreValue(const GameState& state, const std::string& name);
}  // namespace orvel
