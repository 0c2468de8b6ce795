// The main window object: it owns GameState and runs every handler of the game.
#pragma once
#include <cstdint>

#include "app/game_state.h"
#include "replay/session.h"

namespace orvel {

class Host;

// The application's title, also the caption of its message boxes.
inline constexpr const char* kApplicationTitle = "ORVEL";

// Hit-test answers of the window: a press on the client area, or a drag of the window.
constexpr int32_t HTCLIENT = 1;
constexpr int32_t HTCAPTION = 2;

class TfrmMain {
public:
    explicit TfrmMain(Host& host) {
        State.host = &host;
        State.replay = &Replay;
    }
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    GameState State;
    // The recording of the attempt in play, its rewind states, and a replay watched.
    ReplaySession Replay;

    // Start-up: palette, window, settings and audio, samples, level pack and codes,
    // high scores, cursor, music, then the title animation.
    void FormCreate();
    // Shut-down: settings saved, full screen left, cursor shown, audio freed.
    void FormClose();
    // One key-down with its virtual-key code and Shift (1), Alt (2), Ctrl (4) bits.
    void FormKeyDown(uint16_t& key, uint8_t shift);
    // A key-down from the keyboard: the player's play keys ([Keys]) translated on
    // the play screen, then FormKeyDown. Gamepad buttons go to FormKeyDown directly.
    void KeyboardKeyDown(uint16_t key, uint8_t shift);
    // One clock tick.
    void TimerTimer();
    // The window's hit test: in windowed mode every press drags the window.
    int32_t NCHitTest(int32_t defaultResult) const;
};

// Flips between windowed and full-screen mode; the window ends at (0, 0) either way.
void ToggleFullScreen(GameState& state);

}  // namespace orvel
