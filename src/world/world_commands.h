// The world's three-argument commands: explosions, beams, health and energy,
// switch puzzles, sound volume and script support.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

int32_t Explosion(GameState& state, int32_t x, int32_t y);          // command 3
int32_t BarrelChain(GameState& state, int32_t x, int32_t y);        // command 20
int32_t PlacePlayer(GameState& state, int32_t cellType);            // command 22
int32_t ChangeHealth(GameState& state, int32_t amount);             // command 25
int32_t ChangeEnergy(GameState& state, int32_t amount);             // command 26
int32_t CountCoveredTargets(GameState& state, int32_t corner, int32_t size);  // command 30
int32_t ReadSwitchRow(GameState& state, int32_t corner, int32_t size);        // command 31
int32_t BeamBitsAround(GameState& state, int32_t x, int32_t y);     // command 42
int32_t BeamBit(GameState& state, int32_t x, int32_t y);            // command 43
int32_t VolumeAt(GameState& state, int32_t x, int32_t y);           // command 54
int32_t SwitchCell(GameState& state, int32_t packed, int32_t types);  // command 55
int32_t EraseScriptLines(GameState& state, int32_t count);          // command 61
}  // namespace orvel
