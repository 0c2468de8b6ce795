// The title animation (Screen 2) and the level intro (Screen 12).
#pragma once

namespace orvel {
struct GameState;

// Letter phase (MenuCursor 1): the letters of the title drop in one by one, each
// shrinking from seven times its size in seven ticks. Flight phase (MenuCursor 0):
// the whole title glides and shrinks into the header's place as slot 10 runs out.
void DrawTitleScreen(GameState& state);
// The level number (or "TUTORIAL", "USER LVL") and the level title; once slot 10
// is 0 the level starts afresh.
void DrawLevelIntro(GameState& state);
}  // namespace orvel
