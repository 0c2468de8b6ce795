// The sandbox of user levels. A user level (LevelNumber 16, a *.map file from
// anyone) may let its script call only the game commands that act on its own
// play: the map, the actors, the hero, the view, its sounds and its music
// position. Commands that read or write files, touch the high-score table, the
// audio device or the samples, or lead to menus and the ending are refused: the
// call does nothing and answers -1. The pack's own levels keep every command.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace orvel {
struct GameState;

// The commands a user level's script may not call, in rising order.
std::span<const int> UserLevelForbiddenCommands();

// Whether the script of the level being played may call game command `code`
// (either form): always for the pack's levels, only outside the forbidden list
// for a user level.
bool ScriptMayCall(const GameState& state, int32_t code);

// A call in a script whose command number is known without running it.
struct ScriptCall {
    size_t Index;  // instruction index in the script, 0 for ScriptCode[1]
    int32_t Code;  // the command number, -1 when it is computed while playing
};

// The game command calls of `script` (ScriptCode[1] first) that a user level may
// not make, and those whose number cannot be told without running it. Register
// values are followed from instruction to instruction (loads of an immediate);
// where a jump may land only a register the script loads with one value
// everywhere is still known.
std::vector<ScriptCall> ForbiddenScriptCalls(std::span<const uint32_t> script);
}  // namespace orvel
