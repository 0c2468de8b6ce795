// The head-up display and the overlays that finish each play frame, and the
// in-game pause menu.
#pragma once

namespace orvel {
struct GameState;

// The HUD over the finished map, actors and hero, in this order: the health and
// energy bars, the warning rule, the status symbols (drawn at zoom 1), the faces,
// the level code box, the level text box (system font), the time display with the
// time-limit rule or "TIME OVER" with the time-over rule, the "LEVEL DONE!"
// banner, and the distortion that turns the whole frame over.
void DrawHud(GameState& state);

// The pause menu box over the last play frame, MenuCursor's item in yellow.
void DrawPauseMenu(GameState& state);
}  // namespace orvel
