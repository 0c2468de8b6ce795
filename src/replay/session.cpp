/*
 * Records every attempt at a level as a Replay, driven by the main window around each handler.
 * BeginKeyEvent or BeginTickEvent opens an event, ReplayClock appends the clock readings taken
 * while handling it (or, while a Playback exists, hands back recorded ones), and EndEvent stamps
 * the check value, notices a start or end of play and keeps a rewind snapshot once a second.
 * NotePlayEntered only marks a pending start; the start state is taken at the end of that handler.
 * An ended attempt is saved as the last replay, and Rewind restores a packed snapshot and cuts the
 * recording back. When GameState::replay is null every entry point does nothing or returns a
 * default.
 */
#include "replay/session.h"

#include <zlib.h>

#include "app/files.h"
#include "app/game_state.h"
#include "app/screens.h"
#include "data/level.h"
#include "replay/replay_folder.h"
#include "replay/state_io.h"
#include "ui/summary.h"

namespace orvel {

namespace {

ReplaySession* Session(GameState& state) { return state.replay; }

// Snapshots are taken once a second during play, so the fastest level is used; if compress2 fails
// the bytes are returned unpacked.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& bytes) {
    uLongf size = compressBound(bytes.size());
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, bytes.data(), bytes.size(), Z_BEST_SPEED) != Z_OK) return bytes;
    packed.resize(size);
    return packed;
}

// Returns an empty vector when zlib fails.
std::vector<uint8_t> Unpack(const std::vector<uint8_t>& packed, size_t size) {
    std::vector<uint8_t> bytes(size);
    uLongf length = size;
    if (uncompress(bytes.data(), &length, packed.data(), packed.size()) != Z_OK) return {};
    bytes.resize(length);
    return bytes;
}

bool Dead(const GameState& s) { return s.Health <= 0 || (s.GameFlags & (Flag::HeldInBeam | Flag::TrapKilled)); }
bool TimeUp(const GameState& s) { return (s.GameFlags & Flag::TimeLimit) && s.TickCounter <= 0; }

// 1000 / interval rounded to nearest, at least 1: 30 ms gives (1000 + 15) / 30 = 33; 3000 ms gives
// 0, raised to 1.
uint32_t TicksPerSecond(uint32_t intervalMs) { return std::max<uint32_t>(1, (1000 + intervalMs / 2) / intervalMs); }

// Clears the previous recording and rewind points and captures identity, speed and start state;
// the name is kept only for user levels (number above 15).
void StartAttempt(GameState& state, ReplaySession& r) {
    r.pendingStart = false;
    r.recording = true;
    r.rewind.clear();
    r.current = Replay();
    r.current.levelNumber = state.LevelNumber;
    if (state.LevelNumber > 15) r.current.levelName = state.UserLevelName;
    r.current.levelHash = LevelRecordHash(state);
    r.current.speedIndex = state.SpeedIndex;
    // % 5 keeps the index in 0..4, the range ReadBody accepts.
    r.current.intervalMs = SpeedIntervals[state.SpeedIndex % 5];
    r.current.resumed = r.pendingResumed;
    r.current.startState = SaveState(state);
    // Seeded so an attempt that ends before any event still has an end state to classify.
    r.lastDead = Dead(state);
    r.lastTimeUp = TimeUp(state);
}

// Fills in the recorded end of `replay` from the state the attempt ended in.
void Finish(Replay& replay, const GameState& state, bool wasDead, bool wasTimeUp) {
    replay.result = ClassifyEnd(state, wasDead, wasTimeUp);
    replay.score = replay.result == RunResult::Done ? LevelScore(state) : 0;
    replay.endCheck = Crc32(SaveState(state));
}

// readings points into current's events, so it is cleared before current is moved away; Finish
// runs before the move because it fills current.
void EndAttempt(GameState& state, ReplaySession& r) {
    r.recording = false;
    r.readings = nullptr;
    r.rewind.clear();
    Finish(r.current, state, r.lastDead, r.lastTimeUp);
    r.lastAttempt = std::move(r.current);
    r.current = Replay();
    SaveLastReplay(state, *r.lastAttempt);
}

// Taken only when not paused and the tick count is a multiple of a second's ticks (every 33 ticks
// at 30 ms), at most once per tick count. The deque holds kRewindSeconds + 1 snapshots; the oldest
// is dropped.
void KeepSnapshot(GameState& state, ReplaySession& r) {
    uint32_t ticks = r.current.Ticks();
    if (state.PauseState != 0 || ticks % TicksPerSecond(r.current.intervalMs) != 0) return;
    if (!r.rewind.empty() && r.rewind.back().tick == ticks) return;
    std::vector<uint8_t> bytes = SaveState(state);
    r.rewind.push_back(RewindSnapshot{ticks, r.current.events.size(), bytes.size(), Pack(bytes)});
    if (r.rewind.size() > kRewindSeconds + 1) r.rewind.pop_front();
}

// Calling EndEvent first settles a start or end that came outside a handler before the new event
// is added; readings then points at the new event's clock list.
void BeginEvent(GameState& state, ReplayEvent event) {
    ReplaySession* r = Session(state);
    if (!r || !r->recordingOn) return;
    // A start or an end that happened outside any handler (orvel-sim's `screen`).
    EndEvent(state);
    if (!r->recording) return;
    r->current.events.push_back(std::move(event));
    r->readings = &r->current.events.back().clock;
}

}  // namespace

void BeginKeyEvent(GameState& state, uint16_t key, uint8_t shift) {
    BeginEvent(state, ReplayEvent{false, key, shift, {}, 0});
}

void BeginTickEvent(GameState& state) { BeginEvent(state, ReplayEvent{}); }

void EndEvent(GameState& state) {
    ReplaySession* r = Session(state);
    if (!r || !r->recordingOn) return;
    // 1. Close the event just handled.
    if (r->recording && r->readings) {
        r->current.events.back().check = PlayCheck(state);
        r->readings = nullptr;
    }
    // 2. Play left, or a level started afresh while one was recorded: that attempt ends.
    bool inPlay = state.Screen == ScreenId::Play;
    // The old attempt is ended before step 3 starts the new one, so a restart in play yields two
    // separate recordings.
    if (r->recording && (!inPlay || r->pendingStart)) EndAttempt(state, *r);
    // 3. A new attempt starts from the state play was entered in.
    if (r->pendingStart && inPlay) StartAttempt(state, *r);
    r->pendingStart = false;
    if (!r->recording) return;
    // 4. What the end would be, and a rewind point once a second.
    r->lastDead = Dead(state);
    r->lastTimeUp = TimeUp(state);
    // Snapshots follow ticks only, so a snapshot's event count never includes a key-down that
    // comes after it.
    if (!r->current.events.empty() && r->current.events.back().isTick) KeepSnapshot(state, *r);
}

void EndAttemptOnClose(GameState& state) {
    ReplaySession* r = Session(state);
    if (!r || !r->recordingOn) return;
    EndEvent(state);
    if (r->recording) EndAttempt(state, *r);
}

// A level entered without loading afresh is marked resumed.
void NotePlayEntered(GameState& state, bool loaded) {
    ReplaySession* r = Session(state);
    if (!r || !r->recordingOn) return;
    r->pendingStart = true;
    r->pendingResumed = !loaded;
}

// Finishes a copy of the attempt in progress, so recording carries on unchanged; EndEvent first
// closes any open event.
std::optional<Replay> CurrentOrLastReplay(GameState& state) {
    ReplaySession* r = Session(state);
    if (!r) return std::nullopt;
    EndEvent(state);
    if (!r->recording) return r->lastAttempt;
    Replay replay = r->current;
    Finish(replay, state, r->lastDead, r->lastTimeUp);
    return replay;
}

// While re-playing, readings are handed out in recorded order. Asking once too often records the
// first divergence and repeats the last reading, or 0 when the event has none.
int32_t ReplayClock(GameState& state, int32_t hostMs) {
    ReplaySession* r = Session(state);
    if (!r) return hostMs;
    if (Playback* p = r->playback.get()) {
        // The re-play asks the clock more often than the recording did: it went another way.
        if (!p->readings || p->reading >= p->readings->size()) {
            if (p->divergence.empty()) p->divergence = "the game read the clock more often than recorded";
            return p->readings && !p->readings->empty() ? p->readings->back() : 0;
        }
        return (*p->readings)[p->reading++];
    }
    if (r->recording && r->readings) r->readings->push_back(hostMs);
    return hostMs;
}

// With 33 ticks a second, now 70 and snapshots at 33 and 66: 66 + 33 > 70 drops the 66 one, and
// play goes back to tick 33. Events are cut to the snapshot's count, which leaves out the key-down
// that asked for the rewind.
bool Rewind(GameState& state) {
    ReplaySession* r = Session(state);
    if (!r || !r->recording) return false;
    // 1. The newest snapshot a second or more before now; newer ones are dropped.
    uint32_t now = r->current.Ticks();
    uint32_t second = TicksPerSecond(r->current.intervalMs);
    while (!r->rewind.empty() && r->rewind.back().tick + second > now) r->rewind.pop_back();
    if (r->rewind.empty()) return false;
    const RewindSnapshot& back = r->rewind.back();
    // 2. The state, keeping this session's audio and display.
    std::vector<uint8_t> bytes = Unpack(back.packed, back.size);
    if (!LoadState(state, bytes, LoadMode::KeepSession).empty()) return false;
    // 3. The recording cut back to that tick; the key that asked is not part of it.
    r->current.events.resize(back.events);
    r->readings = nullptr;
    r->current.assisted = true;
    r->lastDead = Dead(state);
    r->lastTimeUp = TimeUp(state);
    return true;
}

// A playback's replay takes precedence, then the attempt being recorded, then the last ended one.
bool AttemptAssisted(const GameState& state) {
    const ReplaySession* r = state.replay;
    if (!r) return false;
    if (r->playback) return r->playback->replay.assisted;
    if (r->recording) return r->current.assisted;
    return r->lastAttempt && r->lastAttempt->assisted;
}

// Counts packed bytes plus each snapshot's struct, not spare vector capacity.
size_t RewindBytes(const GameState& state) {
    size_t bytes = 0;
    if (state.replay)
        for (const RewindSnapshot& s : state.replay->rewind) bytes += s.packed.size() + sizeof s;
    return bytes;
}

// Only a finished attempt (Done) is kept beside a table entry.
void KeepRunOfTable(GameState& state, const std::string& key, int32_t rank) {
    ReplaySession* r = Session(state);
    if (r && r->lastAttempt && r->lastAttempt->result == RunResult::Done) KeepRunAtRank(state, key, rank, *r->lastAttempt);
}

// FNV-1a over ten play fields, the 32-bit hash then folded to one byte by xor; two different
// states match by chance once in 256.
uint8_t PlayCheck(const GameState& s) {
    uint32_t h = 2166136261u;
    for (uint32_t v : {uint32_t{s.Screen}, uint32_t{s.PlayerX}, uint32_t{s.PlayerY}, static_cast<uint32_t>(s.Health),
                       static_cast<uint32_t>(s.Energy), s.GameFlags, s.RandomSeed, static_cast<uint32_t>(s.TickCounter),
                       static_cast<uint32_t>(s.OffsetX), static_cast<uint32_t>(s.OffsetY)})
        h = (h ^ v) * 16777619u;
    return static_cast<uint8_t>(h ^ (h >> 8) ^ (h >> 16) ^ (h >> 24));
}

// LevelDone wins over everything; Time needs the hero dead and time up as both stood after the
// last handler.
RunResult ClassifyEnd(const GameState& state, bool wasDead, bool wasTimeUp) {
    if (state.GameFlags & Flag::LevelDone) return RunResult::Done;
    if (wasDead && wasTimeUp) return RunResult::Time;
    if (wasDead) return RunResult::Dead;
    return RunResult::Quit;
}

// A pack level reads LevelSizes bytes at its offset, with a negative size read as 0; a user level
// reads up to 1 MiB from its offset. An unreadable file gives 0.
uint32_t LevelRecordHash(const GameState& state) {
    bool pack = state.LevelNumber <= 15;
    size_t size = pack ? static_cast<size_t>(std::max(0, state.LevelSizes[state.LevelNumber])) : (1u << 20);
    auto bytes = ReadFileBytes(LevelFileName(state), LevelOffset(state), size);
    return bytes ? Crc32(*bytes) : 0;
}

}  // namespace orvel
