/*
 * WatchHero snapshots health and screen before a handler, and RumbleForHero compares them
 * afterwards to ask the host for one rumble.
 */
#include "input/rumble.h"

#include "app/game_state.h"
#include "app/screens.h"
#include "host/host.h"

namespace orvel {

HeroBefore WatchHero(const GameState& state) { return HeroBefore{state.Health, state.Screen}; }

void RumbleForHero(GameState& state, const HeroBefore& before) {
    // A hero already at 0 before the handler gives nothing, so a death shakes only once.
    if (before.screen != ScreenId::Play || state.Screen != ScreenId::Play || before.health <= 0) return;
    if (state.Health <= 0)
        state.host->Rumble(kDeathRumbleStrength, kDeathRumbleMs);
    else if (before.health - state.Health >= kHurtRumbleMinLoss)
        state.host->Rumble(kHurtRumbleStrength, kHurtRumbleMs);
}

}  // namespace orvel
