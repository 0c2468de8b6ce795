// The per-tick play rules that the game view runs in its fixed order.
#pragma once

namespace orvel {
struct GameState;

// Rule 12: the low health or energy warning sound.
void WarningRule(GameState& state);
// Rule 13 while time remains (TickCounter > 0): the end timer at the last tick and
// the ticking of the last 30 seconds.
void TimeLeftRule(GameState& state);
// Rule 13 once the time is up (TickCounter <= 0): the hero dies.
void TimeOverRule(GameState& state);
}  // namespace orvel
