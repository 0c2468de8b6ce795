// Where replays are kept: the latest attempt, and the runs of the high-score tables.
#pragma once
#include <optional>
#include <string>

#include "replay/replay_file.h"

namespace orvel {

struct GameState;

// The folder of replays: replays/ in the player's folder, made on the first write.
std::string ReplayFolder(const GameState& state);
// The latest attempt: ReplayFolder()/last.orvrep.
std::string LastReplayPath(const GameState& state);
// The run kept beside place `rank` (0..9) of the table `key`: <key>_<rank>.orvrep.
std::string KeptReplayPath(const GameState& state, const std::string& key, int32_t rank);

// Writes `replay` atomically to `path`; false when it cannot be written.
bool SaveReplayFile(const Replay& replay, const std::string& path);
// Writes `replay` atomically as LastReplayPath(); false when it cannot be written
// (the first failure of a run is reported, as for every file of the player's).
bool SaveLastReplay(GameState& state, const Replay& replay);

// A score enters table `key` at `rank`: the kept runs of places rank..8 move one
// place down, the one of place 9 is removed, and `replay` is kept at `rank`.
void KeepRunAtRank(GameState& state, const std::string& key, int32_t rank, const Replay& replay);

struct LoadedReplay {
    std::optional<Replay> replay;
    std::string error;
};
// Reads and decodes a replay file.
LoadedReplay LoadReplayFile(const std::string& path);
}  // namespace orvel
