/*
 * Replays a recorded run. BeginPlayback loads the recorded start and installs a Playback, and
 * PlaybackStep runs events up to and including the next tick through PlayEvent, which hands over
 * the recorded clock readings and checks the state after each event. VerifyReplay drives a
 * separate GameState to the end and compares the result, score and end CRC. StartWatching saves
 * the player's own state and timer before playing back in the live game, and StopWatching restores
 * them.
 */
#include "replay/playback.h"

#include <memory>

#include "app/clock.h"
#include "app/game_state.h"
#include "app/main_window.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "data/level.h"
#include "gfx/gif.h"
#include "host/host.h"
#include "replay/replay_folder.h"
#include "replay/session.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/summary.h"

namespace orvel {

namespace {

// While Right is held, WatchTick runs this many steps per timer tick.
constexpr int kFastForward = 4;

void PlayEvent(GameState& state, Playback& p, const ReplayEvent& e) {
    // 1. The handler, with the clock readings it took.
    p.readings = &e.clock;
    p.reading = 0;
    try {
        if (e.isTick) {
            TimerTimer(state);
        } else {
            uint16_t key = e.key;
            HandleKeyDown(state, key, e.shift);
        }
    } catch (const EGifException& error) {
        // The error is shown and the checks below still run for this event.
        state.host->MessageBox(kApplicationTitle, error.what());
    }
    // Only ticks are counted, which gives the "at tick" position in messages.
    if (e.isTick) p.tick += 1;
    // 2. Where it went another way.
    if (p.divergence.empty() && p.reading != e.clock.size()) p.divergence = "the game read the clock less often than recorded";
    if (p.divergence.empty() && PlayCheck(state) != e.check) p.divergence = "the game state differs from the recorded one";
    p.readings = nullptr;
    // 3. The hero's state for the end's result.
    if (state.Screen == ScreenId::Play) {
        // These are refreshed only on the play screen, so after play is left ClassifyEnd sees the
        // values from the last play event.
        state.replay->lastDead = state.Health <= 0 || (state.GameFlags & (Flag::HeldInBeam | Flag::TrapKilled));
        state.replay->lastTimeUp = (state.GameFlags & Flag::TimeLimit) && state.TickCounter <= 0;
    }
}

}  // namespace

std::string BeginPlayback(GameState& state, Replay replay, LoadMode mode) {
    ReplaySession& r = *state.replay;
    std::string error = LoadState(state, replay.startState, mode);
    if (!error.empty()) return error;
    // The start must be on the play screen.
    if (state.Screen != ScreenId::Play) return "the recorded start is not in play";
    // Recording stays off during playback; StopWatching and a failed StartWatching switch it back
    // on.
    r.recordingOn = false;
    r.lastDead = false;
    r.lastTimeUp = false;
    // The recorded interval makes host ticks pace the recorded ticks.
    state.host->SetTimerInterval(replay.intervalMs);
    state.host->SetTimerEnabled(true);
    r.playback = std::make_unique<Playback>();
    r.playback->replay = std::move(replay);
    return "";
}

bool PlaybackStep(GameState& state) {
    Playback& p = *state.replay->playback;
    const std::vector<ReplayEvent>& events = p.replay.events;
    // Each call plays events up to and including one tick. For example, with key, key, tick, tick
    // the first call plays three and the second plays one and ends.
    while (!p.ended && p.next < events.size()) {
        const ReplayEvent& e = events[p.next++];
        PlayEvent(state, p, e);
        // The call that plays the last event or finds a divergence already returns false.
        if (!p.divergence.empty() || p.next == events.size()) p.ended = true;
        if (e.isTick) break;
    }
    // An empty event list ends at once.
    if (events.empty()) p.ended = true;
    return !p.ended;
}

VerifyOutcome VerifyReplay(Host& host, const Replay& replay, uint32_t levelHash) {
    VerifyOutcome out;
    // 1. The level must be the one recorded.
    if (levelHash != replay.levelHash) {
        // Status 1 for a different level, without playing anything.
        out.status = 1;
        out.message = "the level differs from the one the replay was recorded on";
        return out;
    }
    // 2. A fresh game in the recorded start.
    auto state = std::make_unique<GameState>();
    ReplaySession session;
    state->host = &host;
    state->replay = &session;
    std::string error = BeginPlayback(*state, replay, LoadMode::Whole);
    // Status 2 when the recorded start cannot be loaded.
    if (!error.empty()) return VerifyOutcome{2, error};
    // 3. Every event, then the end compared.
    while (PlaybackStep(*state)) {
    }
    Playback& p = *session.playback;
    out.ticks = p.tick;
    out.result = ClassifyEnd(*state, session.lastDead, session.lastTimeUp);
    // Score counts only for a Done run.
    out.score = out.result == RunResult::Done ? LevelScore(*state) : 0;
    std::string where = " at tick " + std::to_string(p.tick);
    // A divergence during the events wins over the end comparisons.
    if (p.divergence.empty() && (out.result != replay.result || out.score != replay.score))
        p.divergence = std::string("the run ends ") + RunResultName(out.result) + " with score " +
                       std::to_string(out.score) + ", recorded " + RunResultName(replay.result) + " with score " +
                       std::to_string(replay.score);
    if (p.divergence.empty() && Crc32(SaveState(*state)) != replay.endCheck)
        p.divergence = "the game state at the end differs from the recorded one";
    if (!p.divergence.empty()) {
        out.status = 1;
        out.message = "the run diverges" + where + ": " + p.divergence;
    }
    return out;
}

uint32_t CurrentLevelHash(Host& host, const Replay& replay) {
    // A fresh state holding only the pack header and the replay's level identity gives the hash of
    // the level as it is now.
    auto state = std::make_unique<GameState>();
    state->host = &host;
    ReadPackHeader(*state);
    state->LevelNumber = replay.levelNumber;
    state->UserLevelName = replay.levelName;
    return LevelRecordHash(*state);
}

std::string StartWatching(GameState& state, Replay replay, bool closeAfter) {
    ReplaySession& r = *state.replay;
    auto watching = std::make_unique<Watching>();
    // Saved before BeginPlayback overwrites the state.
    watching->ownState = SaveState(state);
    watching->ownInterval = state.host->TimerInterval();
    watching->ownTimer = state.host->TimerEnabled();
    watching->closeAfter = closeAfter;
    std::string error = BeginPlayback(state, std::move(replay), LoadMode::KeepSession);
    if (!error.empty()) {
        // On failure the player's state returns and recording resumes, with no watching left in
        // place.
        LoadState(state, watching->ownState, LoadMode::KeepSession);
        r.recordingOn = true;
        return error;
    }
    r.watching = std::move(watching);
    MusicPosition(state, state.MusicNo);
    return "";
}

std::string WatchReplayFile(GameState& state, const std::string& path) {
    LoadedReplay loaded = LoadReplayFile(path);
    if (!loaded.replay) return loaded.error;
    return StartWatching(state, std::move(*loaded.replay), true);
}

bool WatchKeptRun(GameState& state, const std::string& key, int32_t rank) {
    LoadedReplay loaded = LoadReplayFile(KeptReplayPath(state, key, rank));
    // True only when both loading and starting succeed.
    return loaded.replay && StartWatching(state, std::move(*loaded.replay), false).empty();
}

bool IsWatching(const GameState& state) { return state.replay && state.replay->watching; }

void WatchKey(GameState& state, uint16_t key) {
    Watching& w = *state.replay->watching;
    if (key == Vk::Space) w.paused = !w.paused;
    if (key == Vk::Escape) StopWatching(state);
}

void WatchTick(GameState& state) {
    Watching& w = *state.replay->watching;
    if (w.paused) return;
    // Fast-forward stops at the first step that ends playback.
    int steps = state.host->KeyHeld(Vk::Right) ? kFastForward : 1;
    for (int i = 0; i < steps; ++i)
        if (!PlaybackStep(state)) {
            StopWatching(state);
            return;
        }
}

void StopWatching(GameState& state) {
    ReplaySession& r = *state.replay;
    // Moved out first, so IsWatching is false during the restore; without a watch this still
    // clears playback and re-enables recording.
    std::unique_ptr<Watching> w = std::move(r.watching);
    r.playback.reset();
    r.recordingOn = true;
    if (!w) return;
    LoadState(state, w->ownState, LoadMode::KeepSession);
    state.host->SetTimerInterval(w->ownInterval);
    state.host->SetTimerEnabled(w->ownTimer);
    if (w->closeAfter) {
        // Set by WatchReplayFile, which main uses for a command-line replay: the window closes
        // instead of returning to the game.
        state.host->RequestClose();
        return;
    }
    // On play the player's own music resumes; elsewhere music 0 plays and the menu is redrawn.
    MusicPosition(state, state.Screen == ScreenId::Play ? state.MusicNo : 0);
    if (state.Screen != ScreenId::Play) DrawMenuScreen(state);
}

}  // namespace orvel
