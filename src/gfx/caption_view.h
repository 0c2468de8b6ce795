// The sound captions on the play frame.
#pragma once

namespace orvel {
struct GameState;

// With Captions on: the caption lines (audio/captions.h) in the lower-left corner
// in the system font, white on black boxes, newest at the bottom, the lowest box
// ending above the health bar. Drawn last, over the HUD and any distortion, so
// that they stay readable; the fill colour and mode are left as they were.
void DrawCaptions(GameState& state);
}  // namespace orvel
