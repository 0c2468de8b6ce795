// Recording every attempt at a level, rewinding during play, and re-playing a
// recorded attempt. The session belongs to the main window; GameState::replay
// points at it so that the clock and the play keys can reach it.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "replay/replay_file.h"

namespace orvel {
struct GameState;

// Rewinding reaches this far back.
constexpr uint32_t kRewindSeconds = 30;

// A state kept for rewinding, taken at the end of a tick.
struct RewindSnapshot {
    uint32_t tick = 0;           // ticks recorded before it
    size_t events = 0;           // events recorded before it
    size_t size = 0;             // bytes of the SaveState
    std::vector<uint8_t> packed; // SaveState, deflated
};

// A recorded attempt being played again.
struct Playback {
    Replay replay;
    size_t next = 0;        // the next event
    uint32_t tick = 0;      // ticks played
    const std::vector<int32_t>* readings = nullptr;  // of the event being played
    size_t reading = 0;
    std::string divergence; // set when the play went another way than recorded
    bool ended = false;     // every event played (or a divergence stopped it)
};

// Watching a replay in the window: the player's own game waits aside.
struct Watching {
    std::vector<uint8_t> ownState;
    uint32_t ownInterval = 0;
    bool ownTimer = false;
    bool paused = false;
    bool closeAfter = false;  // the program was started only to watch
};

struct ReplaySession {
    // Recording.
    bool recordingOn = true;
    bool pendingStart = false;   // play began in this handler; the start is taken at its end
    bool pendingResumed = false;
    bool recording = false;
    Replay current;
    std::vector<int32_t>* readings = nullptr;  // clock readings of the event being recorded
    bool lastDead = false, lastTimeUp = false;  // the hero's state at the end of the last play handler
    std::deque<RewindSnapshot> rewind;
    std::optional<Replay> lastAttempt;  // the latest attempt that ended
    // Re-playing and watching.
    std::unique_ptr<Playback> playback;
    std::unique_ptr<Watching> watching;
};

// --- recording (called by the main window around every handler) ---
// Before a key-down or a tick reaches the game.
void BeginKeyEvent(GameState& state, uint16_t key, uint8_t shift);
void BeginTickEvent(GameState& state);
// After the handler: closes the event, notices a start or an end of play, and keeps
// a rewind snapshot once a second.
void EndEvent(GameState& state);
// The game is closing: an attempt in progress ends as "quit".
void EndAttemptOnClose(GameState& state);
// Play was entered; `loaded` says whether the level was loaded afresh.
void NotePlayEntered(GameState& state, bool loaded);
// The replay of the attempt in progress (as if it ended now, result "quit"), else of
// the latest one that ended; nothing before the first attempt.
std::optional<Replay> CurrentOrLastReplay(GameState& state);

// Where the clock readings go: the host's reading while recording, the recorded one
// while re-playing.
int32_t ReplayClock(GameState& state, int32_t hostMs);

// --- rewind ---
// Backspace during play: back to the newest kept state at least one second older
// than now (the recording is cut back to it), and the attempt is marked assisted.
// Returns false when there is nothing to go back to.
bool Rewind(GameState& state);
// The attempt in progress, or the one that just ended, used rewind.
bool AttemptAssisted(const GameState& state);
// Bytes held by the rewind snapshots now.
size_t RewindBytes(const GameState& state);

// A score of the attempt that ended last entered table `key` at `rank`: its run is
// kept beside the entry (see KeepRunAtRank).
void KeepRunOfTable(GameState& state, const std::string& key, int32_t rank);

// --- the end of an attempt ---
// The check value of a state after each event (a few play fields folded to a byte).
uint8_t PlayCheck(const GameState& state);
// The outcome of play as it stands (for the recording's end).
RunResult ClassifyEnd(const GameState& state, bool wasDead, bool wasTimeUp);
// The CRC-32 of the level record in play (pack level or user file), 0 when unreadable.
uint32_t LevelRecordHash(const GameState& state);
}  // namespace orvel
