// The per-tick play rules that the game view runs in its fixed order, between
// the steps that draw the frame.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

// Rules 1 to 5: the level script, the actors and shots (unless the level is
// completed), picking the item under a resting hero, pits, conveyors, teleports.
void RulesBeforeDrawing(GameState& state);
// Rule 6: the zoom of this frame (magnifier, map spot, the level's own).
void ChooseViewZoom(GameState& state);
// Rule 8 after the actors are drawn: what the actor touching the hero does.
// `actor` is command 2's answer (-1 for none).
void ContactRule(GameState& state, int32_t actor);
// Rule 10: an active trap under the hero kills.
void TrapRule(GameState& state);
// Rule 11: a beam holds the hero and closes in while he rests in it.
void BeamRule(GameState& state);
// Rule 12: the low health or energy warning sound.
void WarningRule(GameState& state);
// Rule 13 while time remains (TickCounter > 0): the end timer at the last tick and
// the ticking of the last 30 seconds.
void TimeLeftRule(GameState& state);
// Rule 13 once the time is up (TickCounter <= 0): the hero dies.
void TimeOverRule(GameState& state);

// The pickup table for cell c under the resting hero; false when the item is
// refused or c is no item.
bool PickUp(GameState& state, uint8_t c);
}  // namespace orvel
