// The level pack orvel.003, user level files *.map and the level loader.
#pragma once
#include <cstdint>
#include <string>

namespace orvel {
struct GameState;
struct LevelRecord;

// The path of the file that holds the current level: the data folder's orvel.003
// for LevelNumber 0..15, else the user level UserLevelName (UserLevelFile).
std::string LevelFileName(const GameState& state);

// Loads the record of LevelNumber into the level part of GameState: everything the
// level owns is cleared first; a file that cannot be opened leaves it cleared; fields
// beyond the end of a short file read as 0. Ends by placing the player on the start
// (command 22) and stamping LevelTime.
void LoadLevel(GameState& state);
// What LoadLevel does with the record it read: the level part cleared, then filled
// from `record` (actors with their Random pixel offsets, beam bits, readable texts),
// the player placed on the start and LevelTime stamped. Uses the host's clock.
void FillLevel(GameState& state, const LevelRecord& record);
int32_t ReadPackHeader(GameState& state);     // command 13: LevelSizes from the pack header
int32_t ReadLevelCodes(GameState& state);     // command 14: LevelCodes of the 16 pack levels
int32_t RestoreLevelTexts(GameState& state);  // command 45: XOR 0xAA up to the first empty text
int32_t ReadLevelTitle(GameState& state);     // command 50: LevelTitle, empty when unreadable
int32_t LevelOffset(const GameState& state);  // command 57: 64 + sizes before the level; 0 for a user level
int32_t DumpScript(GameState& state);         // command 58: err.txt, one "IIII WWWWWWWW" line per word
}  // namespace orvel
