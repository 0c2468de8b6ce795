// The built-in 8x10 one-bit sprites and their colour rules.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

// Draws sprite `code` (0..127) with its top-left pixel at (x + OffsetX, y + OffsetY),
// each image pixel a Zoom x Zoom box. Always makes exactly one Random(256) draw first.
void DrawSprite(GameState& state, int32_t x, int32_t y, int32_t code);
}  // namespace orvel
