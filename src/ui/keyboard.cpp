#include "ui/keyboard.h"

#include "app/game_state.h"
#include "app/main_window.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "host/host.h"
#include "ui/menu.h"

namespace orvel {

namespace {

// The menu keys that need no menu list: leaving the title and intro, Escape.
void MenuBranch(GameState& state, uint16_t& key) {
    if (key == Vk::Enter || key == Vk::Space) {
        PlaySample(state, 46, kDefaultVolume);
        if (state.Screen == ScreenId::Title || state.Screen == ScreenId::Intro)
            SetScreen(state, ScreenId::MainMenu);
    } else if (key == Vk::Escape) {
        if (state.Screen == ScreenId::MainMenu) {
            state.host->RequestClose();
        } else {
            state.GameFlags &= ~Flag::PageDrawn;
            SetScreen(state, ScreenId::MainMenu);
            key = 252;
        }
    }
    DrawMenuScreen(state);
}

}  // namespace

void HandleKeyDown(GameState& state, uint16_t& key, uint8_t shift) {
    if (key == Vk::Enter && (shift & Mod::Alt)) {
        ToggleFullScreen(state);
        return;
    }
    if (state.Screen != ScreenId::Play) MenuBranch(state, key);
}

}  // namespace orvel
