#include "ui/menu.h"

#include "app/game_state.h"
#include "app/screens.h"
#include "gfx/framebuffer.h"
#include "ui/credits.h"

namespace orvel {

void DrawMenuScreen(GameState& state) {
    if (state.Screen == ScreenId::Play) return;
    // 1-3. Background, noise border, no text box.
    if (!(state.GameFlags & Flag::PageDrawn)) {
        SetFillColour(state, Rgb{0, 0, 0});
        FillRect(state, 0, 0, kScreenWidth, kScreenHeight);
    }
    if (state.Screen != ScreenId::Intro) NoiseBorder(state);
    state.TextBackColor = -1;
    // 5. The screens' own content draws at this scale.
    state.TextScaleX = 192;
    state.TextScaleY = 192;
    // 6. The screen's own content.
    if (state.Screen == ScreenId::Credits) DrawCreditsPage(state);
    // 7. Face requests live for one frame.
    state.GameFlags &= ~(Flag::HappyFace | Flag::SadFace);
}

// The menu lists arrive with the menu screens.
int32_t MenuItemY(GameState&, int32_t) { return -1; }
int32_t MoveMenuCursor(GameState&, int32_t, int32_t) { return -1; }

}  // namespace orvel
