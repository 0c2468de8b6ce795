#include "world/player.h"

#include "app/game_state.h"

namespace orvel {

// The hero's rules arrive with the player; until then they do nothing.
int32_t MovePlayer(GameState&, int32_t, int16_t) { return -1; }
int32_t OpenCyanDoor(GameState&) { return -1; }

}  // namespace orvel
