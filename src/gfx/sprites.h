// The built-in 8x10 one-bit sprites and their colour rules.
#pragma once
#include <array>
#include <cstdint>

namespace orvel {
struct GameState;

// 94 images of 8 by 10 pixels, one byte per row from the top, bit 7 the
// leftmost pixel; a set bit is a pixel in the fill colour.
extern const std::array<std::array<uint8_t, 10>, 94> SpriteTable;

// Draws sprite `code` with its top-left pixel at (x + OffsetX, y + OffsetY), each
// image pixel a Zoom x Zoom FillBox in the fill colour that the code's colour rule
// sets (some rules keep the caller's colour). Codes 0..93 draw their own image,
// 125, 126 and 127 images 73, 74 and 34; other codes draw nothing. Always makes
// one Random(256) draw first, then the rule's own draws, then FillBox's. Code 79
// draws nothing and sets no colour while the lamp (slot 4) is out.
void DrawSprite(GameState& state, int32_t x, int32_t y, int32_t code);

// An 8 by 10 image in the SpriteTable's form drawn as DrawSprite draws its image:
// top-left at (x + OffsetX, y + OffsetY), Zoom x Zoom boxes in the current fill
// colour, FillBox's draws only (no random byte, no colour rule).
void DrawImage(GameState& state, int32_t x, int32_t y, const std::array<uint8_t, 10>& image);
}  // namespace orvel
