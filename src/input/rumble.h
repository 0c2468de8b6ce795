// Rumble for the hero's blows and death. The game only asks the host
// (Host::Rumble); the host shakes the pads that can, if the player wants it.
#pragma once
#include <cstdint>

namespace orvel {

struct GameState;

// Strength 0..65535 and length of the two rumbles.
constexpr uint16_t kHurtRumbleStrength = 0x8000;
constexpr uint32_t kHurtRumbleMs = 150;
constexpr uint16_t kDeathRumbleStrength = 0xFFFF;
constexpr uint32_t kDeathRumbleMs = 700;
// A loss of fewer health points in one handler (the slow drain of poison) is no blow.
constexpr int32_t kHurtRumbleMinLoss = 8;

// What the hero was like before a handler ran.
struct HeroBefore {
    int32_t health;
    uint8_t screen;
};
HeroBefore WatchHero(const GameState& state);

// After a key or tick handler on the play screen: a blow of at least
// kHurtRumbleMinLoss health that leaves him alive is a short rumble, the loss of
// his last health a long one. Leaving play (which also clears Health) is neither.
void RumbleForHero(GameState& state, const HeroBefore& before);

}  // namespace orvel
