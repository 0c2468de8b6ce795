// The level script machine.
#pragma once

namespace orvel {
struct GameState;

// Runs the level script once from index 1 (one play tick).
void RunScript(GameState& state);
}  // namespace orvel
