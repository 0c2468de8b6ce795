// The hero: step requests, pushing, doors, weapons and the per-tick play rules.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

int32_t MovePlayer(GameState& state, int32_t dx, int16_t dy);  // command 10: 1 moved, -1 block stuck
int32_t OpenCyanDoor(GameState& state);                        // command 21
}  // namespace orvel
