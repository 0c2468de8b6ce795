// The play frame: rules and drawing interleaved in their fixed order.
#pragma once

namespace orvel {
struct GameState;

// One frame of play (or the pause menu while PauseState is 2).
void DrawGameView(GameState& state);
}  // namespace orvel
