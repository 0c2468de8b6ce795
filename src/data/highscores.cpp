#include "data/highscores.h"

#include "app/game_state.h"

namespace orvel {

// The high-score file arrives with the score screens.
int32_t LoadHighScores(GameState&) { return -1; }
int32_t SaveHighScores(GameState&) { return -1; }
int32_t ScoreChecksum(GameState&) { return -1; }
int32_t ReadScoreValue(const GameState&, const std::string&) { return 0; }

}  // namespace orvel
