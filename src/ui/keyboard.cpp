/*
 * Routes one key-down: Alt+Enter toggles full screen, then TryLevelKey may consume the key, and
 * otherwise the play or menu branch handles it.
 */
#include "ui/keyboard.h"

#include "app/game_state.h"
#include "app/main_window.h"
#include "app/screens.h"
#include "app/try_level.h"

namespace orvel {

void HandleKeyDown(GameState& state, uint16_t& key, uint8_t shift) {
    if (key == Vk::Enter && (shift & Mod::Alt)) {
        ToggleFullScreen(state);
        return;
    }
    if (TryLevelKey(state, key)) return;
    if (state.Screen == ScreenId::Play)
        PlayKeyDown(state, key, shift);
    else
        MenuKeyDown(state, key, shift);
}

}  // namespace orvel
