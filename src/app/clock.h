// The game clock: the periodic tick that drives everything.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

// Host milliseconds, monotonic; use differences only.
int32_t ClockMs(GameState& state);
// The clock period in force, in ms.
uint32_t ClockInterval(const GameState& state);
// Sets the clock period in ms (the timer keeps its enabled state).
void SetClockInterval(GameState& state, uint32_t ms);
// A duration of `ms` milliseconds in ticks of the current period (unsigned division).
int32_t MsToTicks(const GameState& state, uint32_t ms);

// One clock tick: pause, TickCounter, the 15 countdown slots and their expiry
// actions, the step-offset axis rule, the fade step, poison damping and drain,
// then the redraw of the current screen.
void TimerTimer(GameState& state);

// Game command 60: ends a pause and puts the music back to the level's position.
int32_t ResumePlay(GameState& state);
}  // namespace orvel
