/*
 * Draws the caption lines as white text on black boxes, stacked upward from kBottom, with sizes
 * measured through the host's system-text calls. The fill colour and mode are saved before
 * SetFillColour and restored at the end.
 */
#include "gfx/caption_view.h"

#include <string>

#include "app/game_state.h"
#include "audio/captions.h"
#include "gfx/framebuffer.h"
#include "host/host.h"

namespace orvel {

namespace {
constexpr int32_t kLeft = 1;
constexpr int32_t kPad = 2;       // box margin left and right of the text
constexpr int32_t kBottom = 231;  // one past the lowest box row: the health bar starts at 232
}  // namespace

void DrawCaptions(GameState& state) {
    // Lines are taken as filled from the front, so an empty first line means there is nothing to
    // show.
    if (!state.Captions || state.CaptionLines[0].Sample == 0) return;
    Host& host = *state.host;
    const Rgb fill = state.FillColour;
    const FillMode mode = state.FillStyle;
    const uint8_t ink = MatchColour(state, Rgb{255, 255, 255});
    SetFillColour(state, Rgb{0, 0, 0});
    int32_t count = 0;
    for (const SoundCaption& line : state.CaptionLines) count += line.Sample != 0;
    const int32_t height = host.SystemTextHeight("[J]");
    for (int32_t i = 0; i < count; ++i) {
        std::string text = CaptionLineText(state.CaptionLines[static_cast<size_t>(i)]);
        // With height 11 and count 3, the boxes start at y 198, 209 and 220, and the last one ends
        // at 231.
        int32_t y = kBottom - (count - i) * height;
        FillRect(state, kLeft, y, host.SystemTextWidth(text) + 2 * kPad, height);
        host.DrawSystemText(state, kLeft + kPad, y, text, ink);
    }
    state.FillColour = fill;
    state.FillStyle = mode;
}

}  // namespace orvel
