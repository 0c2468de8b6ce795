#include "gfx/font.h"

namespace orvel {

// The stroke font arrives with the play pictures; until then text is not drawn.
int32_t TextWidth(const GameState&, const std::string&) { return 0; }
int32_t LineHeight(const GameState& state) { return state.TextScaleY * 16 >> 8; }
void DrawText(GameState& state, int32_t, int32_t, const std::string&, Rgb, uint16_t scaleX, uint16_t scaleY) {
    state.TextScaleX = scaleX;
    state.TextScaleY = scaleY;
}
void DrawText(GameState&, int32_t, int32_t, const std::string&, Rgb) {}
void DrawText(GameState&, int32_t, int32_t, const std::string&) {}

}  // namespace orvel
