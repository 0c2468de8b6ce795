#include "ui/scores.h"

#include "app/game_state.h"

namespace orvel {

// The score screens arrive later.
int32_t MakeScoreRoom(GameState&, int32_t) { return -1; }
int32_t RankForScore(GameState&, int32_t) { return -1; }

}  // namespace orvel
