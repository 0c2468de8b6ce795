#include "data/level.h"

#include "app/game_state.h"

namespace orvel {

// The level files arrive with the level toolchain; until then no level is read.
void LoadLevel(GameState&) {}
int32_t ReadPackHeader(GameState&) { return -1; }
int32_t ReadLevelCodes(GameState&) { return -1; }
int32_t RestoreLevelTexts(GameState&) { return -1; }
int32_t ReadLevelTitle(GameState&) { return -1; }
int32_t LevelOffset(const GameState&) { return -1; }
int32_t DumpScript(GameState&) { return -1; }

}  // namespace orvel
