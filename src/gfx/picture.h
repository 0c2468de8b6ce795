// The loaded picture of the credits pages.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

int32_t DrawPicture(GameState& state, int32_t left, int32_t top);  // command 38
int32_t DiscardPicture(GameState& state);                          // command 39
}  // namespace orvel
