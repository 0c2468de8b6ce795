#include "gfx/game_view.h"

#include "app/game_state.h"
#include "gfx/framebuffer.h"

namespace orvel {

// Until the play frame is built the view shows black.
void DrawGameView(GameState& state) {
    SetFillColour(state, Rgb{0, 0, 0});
    FillRect(state, 0, 0, kScreenWidth, kScreenHeight);
}

}  // namespace orvel
