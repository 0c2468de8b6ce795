// The screen state machine.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

namespace ScreenId {
constexpr uint8_t Play = 0, MainMenu = 1, Title = 2, NewGame = 3, CodeEntry = 4, Settings = 5,
                  Credits = 6, HighScores = 7, Summary = 9, Initials = 10, Saying = 11,
                  LevelIntro = 12, Intro = 13, Story = 14, Ending = 15;
}

// Switches to screen `next`: leave actions, clock period, enter actions, and a
// redraw of menu screens. Entering play loads the level when none is in progress.
// Calling it with the current screen does nothing at all.
void SetScreen(GameState& state, uint8_t next);

// Game command 46: the ending screen.
int32_t ShowEnding(GameState& state);
}  // namespace orvel
