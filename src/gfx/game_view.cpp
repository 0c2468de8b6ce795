#include "gfx/game_view.h"

#include "app/game_state.h"
#include "gfx/framebuffer.h"
#include "world/actors.h"
#include "world/play_rules.h"

namespace orvel {

void DrawGameView(GameState& state) {
    // 1. The pause menu replaces the frame while it is open.
    if (state.PauseState == 2) return;
    // 2-3. Rules 1 to 6.
    RulesBeforeDrawing(state);
    ChooseViewZoom(state);
    // 4-5. A black frame, then the map.
    SetFillColour(state, Rgb{0, 0, 0});
    FillRect(state, 0, 0, kScreenWidth, kScreenHeight);
    state.TextBackColor = -1;
    // 6-7. Frame events of the map, then the actors and what touches the hero.
    state.GameFlags &= ~(Flag::Explosion | Flag::Hit | Flag::Teleported);
    ContactRule(state, DrawActors(state));
    // 8-9. The hero, then the frame events he showed.
    state.GameFlags &= ~(Flag::InPit | Flag::ItemPicked | Flag::TimerExpired);
    // 10-11. Traps and beams.
    TrapRule(state);
    BeamRule(state);
    // 12. HUD rules.
    WarningRule(state);
    TimeLeftRule(state);
    TimeOverRule(state);
    // 13. Face requests end with the frame.
    state.GameFlags = (state.GameFlags & ~(Flag::HappyFace | Flag::SadFace)) | Flag::FrameDone;
}

}  // namespace orvel
