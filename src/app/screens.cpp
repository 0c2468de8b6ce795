/*
 * Switches the game between screens in a fixed order. The clock is stopped, the old screen's leave
 * actions run, the clock restarts at the new screen's period, and the new screen's enter actions
 * set up timers, music and zoom. Play is the special case: it loads a level only when none is in
 * progress and is drawn by the next tick, while every other screen is drawn at once. All of this
 * state lives in GameState, which every helper reads and writes.
 */
#include "app/screens.h"

#include "app/clock.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "data/level.h"
#include "gfx/framebuffer.h"
#include "host/host.h"
#include "replay/session.h"
#include "ui/menu.h"

namespace orvel {

namespace {

void LeaveScreen(GameState& state, uint8_t next) {
    switch (state.Screen) {
    case ScreenId::Credits:
    case ScreenId::Story: state.GameFlags &= ~Flag::PageDrawn; break;
    case ScreenId::Ending:
        state.GameFlags &= ~Flag::PageDrawn;
        // The closing scroll may have faded the music part way: it plays on at the
        // player's volume, not at the faded one.
        ApplyMusicVolume(state);
        break;
    case ScreenId::LevelIntro:
        // Health 0 is what EnterPlay treats as no level in progress, so entering play after this
        // loads a level.
        state.Health = 0;
        if (next == ScreenId::Play) state.FadeState = 320;
        break;
    default: break;
    }
}

// The main menu's cursor lands on the item that leads back where the user came from.
void PrepareMainMenu(GameState& state) {
    switch (state.Screen) {
    case ScreenId::NewGame: state.MenuCursor = 1; break;
    case ScreenId::CodeEntry: state.MenuCursor = 2; break;
    case ScreenId::Settings: state.MenuCursor = 3; break;
    case ScreenId::Credits: state.MenuCursor = 4; break;
    case ScreenId::HighScores: state.MenuCursor = 5; break;
    default: state.MenuCursor = 0; break;
    }
    if (state.Screen == ScreenId::Play) state.PageIndex = 0;
    // The fade starts at 320 when leaving play or the ending, and at 32 when leaving any other
    // screen.
    state.FadeState = (state.Screen == ScreenId::Play || state.Screen == ScreenId::Ending) ? 320 : 32;
}

void SetClockFor(GameState& state, uint8_t next) {
    // SpeedIndex is taken modulo 5, so any stored index picks one of the five play intervals. The
    // intro has its own period, and every other screen uses the menu period.
    uint32_t interval = next == ScreenId::Play ? SpeedIntervals[state.SpeedIndex % 5] : kMenuInterval;
    if (next == ScreenId::Intro) interval = kIntroInterval;
    SetClockInterval(state, interval);
    // This re-enables the timer that SetScreen turned off, only after the new period is set.
    state.host->SetTimerEnabled(true);
}

void EnterPlay(GameState& state) {
    // Being held in a beam or killed by a trap forces a reload even with health left, because
    // Health 0 is what the next line checks.
    if (state.GameFlags & (Flag::HeldInBeam | Flag::TrapKilled)) state.Health = 0;
    bool loaded = state.Health <= 0;
    if (loaded) LoadLevel(state);
    MusicPosition(state, state.MusicNo);
    state.LevelTime = ClockMs(state);
    NotePlayEntered(state, loaded);
}

void StartEntry(GameState& state) {
    state.PlayerX = 0;
    state.PlayerY = 0;
    state.Health = 0;
    state.EntryText.clear();
    state.CountdownTimers[Slot::Message] = 0;
}

void EnterMenuScreen(GameState& state, uint8_t next) {
    switch (next) {
    case ScreenId::MainMenu:
        MusicPosition(state, 0);
        state.CountdownTimers[Slot::Menu] = 28;
        break;
    case ScreenId::Title:
        state.MenuCursor = 1;
        PlaySample(state, 1, kDefaultVolume);
        state.CountdownTimers[Slot::Menu] = 35;
        state.FadeState = 320;
        break;
    case ScreenId::NewGame:
        state.MenuCursor = 0;
        state.CountdownTimers[Slot::Menu] = 8;
        break;
    case ScreenId::CodeEntry:
    case ScreenId::Initials:
    case ScreenId::Saying: StartEntry(state); break;
    case ScreenId::Settings: state.CountdownTimers[Slot::Menu] = 24; break;
    case ScreenId::Credits:
        state.Health = 0;
        state.PageIndex = 0;
        break;
    case ScreenId::HighScores:
        state.MenuCursor = state.LevelNumber;
        // Unless LevelDone is set, the rank goes back to 10, the same value FormCreate starts
        // with.
        if (!(state.GameFlags & Flag::LevelDone)) state.HighScoreRank = 10;
        break;
    case ScreenId::Summary:
        state.CountdownTimers[Slot::EndOfLevel] = 64;
        MusicPosition(state, state.DoneMusicNo);
        state.GameFlags &= ~Flag::StoryFollows;
        break;
    case ScreenId::LevelIntro:
        MusicPosition(state, 3);
        ReadLevelTitle(state);
        // The countdown is 3800 ms in ticks of the current interval, which SetClockFor has already
        // set to the menu period; at 100 ms a tick that is 38 ticks. The integer division drops
        // any remainder.
        state.CountdownTimers[Slot::Menu] = static_cast<int32_t>(3800u / ClockInterval(state));
        break;
    case ScreenId::Intro:
        state.Health = 0;
        SetZoom(state, 2);
        state.TickCounter = -1;
        break;
    case ScreenId::Story:
        SetZoom(state, 8);
        state.PageIndex = 0;
        MusicPosition(state, 5);
        break;
    case ScreenId::Ending:
        state.FadeState = 448;
        // LevelTime is put 2000 ms' worth of ticks before the current tick, for example 20 ticks
        // at a 100 ms clock.
        state.LevelTime = state.TickCounter - static_cast<int32_t>(2000 / ClockInterval(state));
        state.OffsetX = 0;
        state.OffsetY = 0;
        state.MenuCursor = -1;
        SetZoom(state, 8);
        state.PageIndex = 0;
        MusicPosition(state, 7);
        state.GameFlags |= Flag::PageDrawn;
        break;
    default: break;
    }
}

}  // namespace

void SetScreen(GameState& state, uint8_t next) {
    // 1-2. Nothing for the current screen; the clock stops while switching.
    if (next == state.Screen) return;
    // The timer stays off from here until SetClockFor, so no tick runs while the leave and prepare
    // steps change state.
    state.host->SetTimerEnabled(false);
    // 3-5. Leave actions, pause off, main-menu cursor.
    LeaveScreen(state, next);
    state.PauseState = 0;
    if (next == ScreenId::MainMenu) PrepareMainMenu(state);
    // 6-8. Clock period, offsets, the new screen.
    SetClockFor(state, next);
    state.OffsetX = 0;
    state.OffsetY = 0;
    state.Screen = next;
    // 9. Play: load or resume; the next tick draws the game view.
    if (next == ScreenId::Play) {
        EnterPlay(state);
        return;
    }
    // 10-13. Menu screens.
    if (next == ScreenId::Summary) state.CountdownTimers.fill(0);
    if (next == ScreenId::MainMenu) PlaySample(state, 47, kDefaultVolume);
    EnterMenuScreen(state, next);
    DrawMenuScreen(state);
}

int32_t ShowEnding(GameState& state) {
    SetScreen(state, ScreenId::Ending);
    return -1;
}

}  // namespace orvel
