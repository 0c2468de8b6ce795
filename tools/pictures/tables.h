// The game's sprite images and stroke font, as the picture builder draws them.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace orvel::pictures {

extern const std::array<std::array<uint8_t, 10>, 94> SpriteImages;
// Glyphs of the characters 32..96; other characters have none.
extern const std::array<std::string_view, 65> StrokeGlyphs;

}  // namespace orvel::pictures
