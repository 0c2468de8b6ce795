// Text in the built-in stroke font: hollow outlines of one-pixel lines that
// scale freely in width and height.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "app/game_state.h"

namespace orvel {

// One glyph: Bytes[0] is the advance base w (the glyph advances w + 3 font
// units), every further byte a point, x in the high nibble and y in the low
// nibble, in font units from the glyph's top-left corner. A point equal to the
// one before it lifts the pen.
struct StrokeGlyph {
    uint8_t Count = 0;  // bytes used, the advance base included
    std::array<uint8_t, 44> Bytes{};
};

// The glyphs of character codes 32..96 (entry 0 is the space).
extern const std::array<StrokeGlyph, 65> StrokeFont;

// The glyph of character `c`, or nullptr: codes outside 32..96 (lower case
// among them) are neither drawn nor advanced over.
const StrokeGlyph* FindGlyph(char c);

// Width in pixels of `text` at the current TextScaleX: the sum of each glyph's
// (w + 3) * TextScaleX >> 8, less the trailing gap (3 * TextScaleX >> 8) once for
// any non-empty text. A text without glyphs therefore has a small negative width.
int32_t TextWidth(const GameState& state, const std::string& text);

// TextScaleY * 16 >> 8: the pixel height of one line.
int32_t LineHeight(const GameState& state);

// Draws `text` with the top-left corner of its first glyph at (x, y); x may be
// kCentreX, which centres the text in the 320-pixel frame (rounding toward
// zero). A font coordinate u becomes u * scale >> 8 pixels. The long form sets
// TextScaleX and TextScaleY (they stay set); the colour forms make `colour` the
// pen colour. While TextBackColor is not -1, a non-empty text first gets a box in
// that colour behind it, placed from the x the caller passed. TextBackColor holds
// a colour as 0x00BBGGRR (red in the low byte).
void DrawText(GameState& state, int32_t x, int32_t y, const std::string& text, Rgb colour,
              uint16_t scaleX, uint16_t scaleY);
void DrawText(GameState& state, int32_t x, int32_t y, const std::string& text, Rgb colour);
void DrawText(GameState& state, int32_t x, int32_t y, const std::string& text);

// A 0x00BBGGRR colour word (as TextBackColor holds it) as RGB.
Rgb ColourFromWord(int32_t word);

}  // namespace orvel
