// Playing a recorded attempt again: headless to verify it, or in the window to
// watch it. Nothing typed reaches the replayed game, and it records nothing.
#pragma once
#include <cstdint>
#include <string>

#include "replay/replay_file.h"
#include "replay/state_io.h"

namespace orvel {
class Host;
struct GameState;

// Puts the replay's start state into `state` (needs state.replay) and sets the
// clock to its period. Returns an error message when the start state is unreadable.
std::string BeginPlayback(GameState& state, Replay replay, LoadMode mode);
// Plays the events up to and including the next tick. False once every event has
// been played or the play went another way (Playback::divergence says where).
bool PlaybackStep(GameState& state);

struct VerifyOutcome {
    int status = 0;        // 0 reproduced, 1 diverged, 2 unreadable
    std::string message;   // why not 0
    uint32_t ticks = 0;    // ticks played
    RunResult result = RunResult::Quit;
    int32_t score = 0;
};
// Re-plays `replay` headless on `host` at full speed and compares the end with the
// recorded one. `levelHash` is the hash of the level as it is now (LevelRecordHash).
VerifyOutcome VerifyReplay(Host& host, const Replay& replay, uint32_t levelHash);

// The hash of the level a replay names, read in the current directory as the game
// reads it; 0 when it cannot be read.
uint32_t CurrentLevelHash(Host& host, const Replay& replay);

// --- watching in the window ---
// Starts watching: the player's game is set aside. `closeAfter`: the program ends
// with the replay.
std::string StartWatching(GameState& state, Replay replay, bool closeAfter);
bool IsWatching(const GameState& state);
// Watches the run kept beside place `rank` of table `key`; false when there is none
// that can be played.
// `orvel --replay FILE`: watches the file, and the program ends with it. An error
// message when it cannot be watched.
std::string WatchReplayFile(GameState& state, const std::string& path);
bool WatchKeptRun(GameState& state, const std::string& key, int32_t rank);
// A key while watching: Space pauses, Escape stops; nothing else.
void WatchKey(GameState& state, uint16_t key);
// A clock tick while watching: one tick of the replay, four while Right is held.
void WatchTick(GameState& state);
// Ends watching and brings the player's game back as it was.
void StopWatching(GameState& state);
}  // namespace orvel
