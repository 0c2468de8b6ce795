// The level pack orvel.003, user level files *.map and the level loader.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

// Loads the record of LevelNumber into the level part of GameState.
void LoadLevel(GameState& state);
int32_t ReadPackHeader(GameState& state);     // command 13
int32_t ReadLevelCodes(GameState& state);     // command 14
int32_t RestoreLevelTexts(GameState& state);  // command 45
int32_t ReadLevelTitle(GameState& state);     // command 50
int32_t LevelOffset(const GameState& state);  // command 57
int32_t DumpScript(GameState& state);         // command 58
}  // namespace orvel
