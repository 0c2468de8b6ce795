#include "app/game_state.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "host/host.h"
#include "ui/keyboard.h"
#include "ui/menu.h"

namespace orvel {

// The menu keys that need no menu list: leaving the title and intro, Escape.
void MenuKeyDown(GameState& state, uint16_t& key, uint8_t) {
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

}  // namespace orvel
