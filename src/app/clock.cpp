#include "app/clock.h"

#include <cstdlib>

#include "app/game_state.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "audio/captions.h"
#include "gfx/font.h"
#include "gfx/framebuffer.h"
#include "gfx/game_view.h"
#include "host/host.h"
#include "replay/session.h"
#include "ui/menu.h"

namespace orvel {

// A replay records the readings, or gives back the recorded ones.
int32_t ClockMs(GameState& state) { return ReplayClock(state, state.host->ClockMs()); }

uint32_t ClockInterval(const GameState& state) { return state.host->TimerInterval(); }

void SetClockInterval(GameState& state, uint32_t ms) { state.host->SetTimerInterval(ms); }

int32_t MsToTicks(const GameState& state, uint32_t ms) {
    uint32_t interval = ClockInterval(state);
    return interval == 0 ? 0 : static_cast<int32_t>(ms / interval);
}

int32_t ResumePlay(GameState& state) {
    state.PauseState = 0;
    MusicPosition(state, state.MusicNo);
    return -1;
}

namespace {

// Slot 0: the end of a level or a life decides where play goes next.
void EndOfLevelExpired(GameState& state) {
    if (state.Screen != ScreenId::Play) return;
    if (!(state.GameFlags & Flag::LevelDone))
        SetScreen(state, ScreenId::MainMenu);
    else if (state.GameFlags & Flag::StoryFollows)
        SetScreen(state, ScreenId::Story);
    else if (state.LevelNumber == 15)
        SetScreen(state, ScreenId::Ending);
    else
        SetScreen(state, ScreenId::Summary);
}

// Slot 10 drives the title animation's two phases and ends the level intro.
void MenuSlotExpired(GameState& state) {
    if (state.Screen == ScreenId::Title) {
        if (state.MenuCursor <= 0) {
            state.PlayerX = 0;
            state.PlayerY = 0;
            SetScreen(state, ScreenId::MainMenu);
            return;
        }
        state.MenuCursor -= 1;
        state.CountdownTimers[Slot::Menu] = 30;
        int32_t w = TextWidth(state, "T");
        state.PlayerX = static_cast<uint8_t>(((320 - w) / 2 - 126) & 0xFF);
        state.PlayerY = static_cast<uint8_t>((240 - LineHeight(state)) / 2);
    } else if (state.Screen == ScreenId::LevelIntro) {
        SetScreen(state, ScreenId::Play);
    }
}

void RunExpiryAction(GameState& state, int slot) {
    switch (slot) {
    case Slot::EndOfLevel: EndOfLevelExpired(state); break;
    case Slot::PowerPill: MusicPosition(state, state.MusicNo); break;
    case Slot::Poison:
    case Slot::Confusion:
    case Slot::Distortion:
        // A timed effect ended: the frame shows it as "picked", not as "expired".
        state.GameFlags = (state.GameFlags & ~Flag::TimerExpired) | Flag::ItemPicked;
        break;
    case Slot::Menu: MenuSlotExpired(state); break;
    default: break;
    }
}

bool IsTimedEffect(int slot) {
    switch (slot) {
    case 1: case 2: case 3: case 4: case 8: case 9: case 13: return true;
    default: return false;
    }
}

void CountDownSlots(GameState& state) {
    for (int slot = kTimerCount - 1; slot >= 0; --slot) {
        int32_t& timer = state.CountdownTimers[slot];
        if (timer <= 0) continue;
        timer -= 1;
        if (timer != 0) continue;
        state.GameFlags |= Flag::TimerExpired;
        RunExpiryAction(state, slot);
        if (IsTimedEffect(slot) && state.Screen == ScreenId::Play)
            PlaySample(state, 52, kDefaultVolume);
    }
}

int32_t TowardZero(int32_t v) { return v > 0 ? v - 1 : (v < 0 ? v + 1 : 0); }

// While poisoned the glide crawls and health drains; otherwise the offsets halve
// (or shrink by 8 with boots) until the hero comes to rest.
void DampAndDrain(GameState& state) {
    if (state.Health <= 0) return;
    if (state.CountdownTimers[Slot::Poison] > 0) {
        state.OffsetX = TowardZero(state.OffsetX);
        state.OffsetY = TowardZero(state.OffsetY);
        if ((state.TickCounter & 3) == 0) {
            state.Health -= 1;
            if (state.Health == 0) state.CountdownTimers[Slot::EndOfLevel] = MsToTicks(state, 4000);
        }
    } else if (state.OffsetX != 0 || state.OffsetY != 0) {
        int32_t d = state.CountdownTimers[Slot::Boots] > 0 ? 8 : 2;
        state.OffsetX /= d;
        state.OffsetY /= d;
        if (state.OffsetX == 0 && state.OffsetY == 0) state.GameFlags |= Flag::AtRest;
    }
}

}  // namespace

void TimerTimer(GameState& state) {
    // 1. Pause: the first paused tick opens the in-game menu; paused ticks do nothing.
    if (state.PauseState == 1) {
        state.PauseState = 2;
        state.MenuCursor = 0;
        if (state.Screen == ScreenId::Play) DrawGameView(state);
    }
    if (state.PauseState != 0) return;
    // 2. Tick counter: a 32-bit count that wraps (a level without a time limit
    // may start it at the lowest value).
    state.TickCounter = static_cast<int32_t>(static_cast<uint32_t>(state.TickCounter) - 1u);
    // 3. Countdown slots 14 down to 0.
    CountDownSlots(state);
    AgeCaptions(state);
    // 4. Only one axis of the step animation is kept.
    if (std::abs(state.OffsetY) > std::abs(state.OffsetX))
        state.OffsetX = 0;
    else
        state.OffsetY = 0;
    // 5. Palette fade.
    FadeStep(state);
    // 6. Damping and drain.
    DampAndDrain(state);
    // 7. Draw.
    if (state.Screen == ScreenId::Play)
        DrawGameView(state);
    else
        DrawMenuScreen(state);
}

}  // namespace orvel
