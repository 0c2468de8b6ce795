// Text in the built-in stroke font.
#pragma once
#include <cstdint>
#include <string>

#include "app/game_state.h"

namespace orvel {

// Width in pixels of `text` at the current TextScaleX.
int32_t TextWidth(const GameState& state, const std::string& text);
// TextScaleY * 16 >> 8: the pixel height of one line.
int32_t LineHeight(const GameState& state);
// Draws `text` at (x, y) (x may be kCentreX) in the pen colour with the given scales.
void DrawText(GameState& state, int32_t x, int32_t y, const std::string& text, Rgb colour,
              uint16_t scaleX, uint16_t scaleY);
void DrawText(GameState& state, int32_t x, int32_t y, const std::string& text, Rgb colour);
void DrawText(GameState& state, int32_t x, int32_t y, const std::string& text);
}  // namespace orvel
