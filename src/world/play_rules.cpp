#include "world/play_rules.h"

#include "app/game_state.h"

namespace orvel {

// The play rules arrive with the player.
void WarningRule(GameState&) {}
void TimeLeftRule(GameState&) {}
void TimeOverRule(GameState&) {}

}  // namespace orvel
