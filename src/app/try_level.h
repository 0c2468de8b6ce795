// `orvel --level FILE`: a level designer's file played at once, without codes or
// menus, and read again from disk with F5 after every edit.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/level_record.h"

namespace orvel {
struct GameState;

// A level file as a designer has it: a level source (text, as orvel-level
// reads it) or a level record (a .map file). `Errors` holds the messages
// ("LINE:COLUMN: message", or the message alone) of a file that cannot be read,
// a source that does not assemble, or a level the checks call broken; the
// record is then missing.
struct LevelFile {
    std::optional<LevelRecord> Record;
    std::vector<std::string> Errors;
};
LevelFile ReadLevelFile(const std::string& path);

// Plays the level file `path` from its start: remembered in TryLevelPath (made
// absolute) for F5, then the play screen entered with a freshly loaded level,
// whatever screen was up. A file with errors is not started: they are shown in
// one message box and the current screen goes on. Returns whether play began.
bool StartTryLevel(GameState& state, const std::string& path);

// Whether the level being played is the tried level file.
bool PlayingTryLevel(const GameState& state);

// The keys of a tried level file, before the game's own handling: F5 reads the
// file again and restarts it (on any screen), Escape during its play (not paused,
// not done) returns to the main menu. True when the key was taken.
bool TryLevelKey(GameState& state, uint16_t key);

// The name a tried level file goes by in UserLevelName: its file name, cut to
// the 32 characters the field holds.
std::string TryLevelName(const std::string& path);
}  // namespace orvel
