#include "world/world_commands.h"

#include "app/game_state.h"

namespace orvel {

// The world commands arrive with the world; until then they do nothing.
int32_t Explosion(GameState&, int32_t, int32_t) { return -1; }
int32_t BarrelChain(GameState&, int32_t, int32_t) { return -1; }
int32_t PlacePlayer(GameState&, int32_t) { return -1; }
int32_t ChangeHealth(GameState&, int32_t) { return -1; }
int32_t ChangeEnergy(GameState&, int32_t) { return -1; }
int32_t CountCoveredTargets(GameState&, int32_t, int32_t) { return -1; }
int32_t ReadSwitchRow(GameState&, int32_t, int32_t) { return -1; }
int32_t BeamBitsAround(GameState&, int32_t, int32_t) { return -1; }
int32_t BeamBit(GameState&, int32_t, int32_t) { return -1; }
int32_t VolumeAt(GameState&, int32_t, int32_t) { return -1; }
int32_t SwitchCell(GameState&, int32_t, int32_t) { return -1; }
int32_t EraseScriptLines(GameState&, int32_t) { return -1; }

}  // namespace orvel
