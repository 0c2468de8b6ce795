#include "app/main_window.h"

#include "app/clock.h"
#include "app/screens.h"
#include "app/settings.h"
#include "audio/audio.h"
#include "gfx/framebuffer.h"
#include "gfx/gif.h"
#include "host/host.h"
#include "input/rumble.h"
#include "replay/playback.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/play_key_map.h"
#include "world/commands.h"

namespace orvel {

void ToggleFullScreen(GameState& state) {
    Host& host = *state.host;
    if (state.IsFullScreen == 1) host.SetDisplayFullScreen(false);
    host.SetWindowPosition(0, 0);
    if (state.IsFullScreen == 0) host.SetDisplayFullScreen(true);
    state.IsFullScreen = static_cast<uint8_t>(1 - state.IsFullScreen);
}

void TfrmMain::FormCreate() {
    GameState& s = State;
    Host& host = *s.host;
    // 1-6. Palette and frame buffer, window at the origin, zoom.
    InitPalette(s);
    host.SetWindowPosition(0, 0);
    s.IsFullScreen = 0;
    SetZoom(s, s.LevelZoom);
    // 7. Fields that do not start at zero.
    s.LevelNumber = 1;
    s.HighScoreRank = 10;
    s.PlayerTrail.fill(0xFFFF);
    s.HighScoreList.clear();
    // 8-12. Settings and audio, samples, level pack, codes, high scores.
    LoadSettings(s);
    GameCommand(s, 40);
    GameCommand(s, 13);
    GameCommand(s, 14);
    GameCommand(s, 15);
    // 13-16. Cursor, music, the title animation.
    host.ShowCursor(false);
    PlayMusic(s, true);
    s.Screen = 0;
    s.MenuCursor = 1;
    SetScreen(s, 2);
    DrawMenuScreen(s);
    host.Present(s);
}

void TfrmMain::FormClose() {
    GameState& s = State;
    // A replay being watched gives the player's own game back first; an attempt in
    // play ends here.
    if (IsWatching(s)) StopWatching(s);
    EndAttemptOnClose(s);
    SaveSettings(s);
    if (s.IsFullScreen == 1) ToggleFullScreen(s);
    s.host->ShowCursor(true);
    CloseAudio(s);
}

// A picture that fails to decode ends the handler; the player is told and the
// game goes on with the next event.
void TfrmMain::FormKeyDown(uint16_t& key, uint8_t shift) {
    if (IsWatching(State)) {
        WatchKey(State, key);
        State.host->Present(State);
        return;
    }
    HeroBefore hero = WatchHero(State);
    BeginKeyEvent(State, key, shift);
    try {
        HandleKeyDown(State, key, shift);
    } catch (const EGifException& error) {
        State.host->MessageBox(kApplicationTitle, error.what());
    }
    RumbleForHero(State, hero);
    EndEvent(State);
    State.host->Present(State);
}

void TfrmMain::KeyboardKeyDown(uint16_t key, uint8_t shift) {
    if (TranslatePlayKey(State, key, shift)) FormKeyDown(key, shift);
}

void TfrmMain::TimerTimer() {
    if (IsWatching(State)) {
        WatchTick(State);
        State.host->Present(State);
        return;
    }
    HeroBefore hero = WatchHero(State);
    BeginTickEvent(State);
    try {
        orvel::TimerTimer(State);
    } catch (const EGifException& error) {
        State.host->MessageBox(kApplicationTitle, error.what());
    }
    RumbleForHero(State, hero);
    EndEvent(State);
    State.host->Present(State);
}

int32_t TfrmMain::NCHitTest(int32_t defaultResult) const {
    return State.IsFullScreen == 0 ? HTCAPTION : defaultResult;
}

}  // namespace orvel
