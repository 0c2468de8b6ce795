// The game command table: one numbering 1..62 served by two dispatchers. Level
// scripts call commands by number, so numbers, forms and arguments never change.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

// Form A, one argument (the code). Codes the form does not serve, and every code
// outside 1..62, do nothing and answer -1.
int32_t GameCommand(GameState& state, int16_t code);
// Form B: code, a (signed 32-bit), b (signed 16-bit).
int32_t GameCommand(GameState& state, int16_t code, int32_t a, int16_t b);
}  // namespace orvel
