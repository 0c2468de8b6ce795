#include "gfx/game_view.h"

#include "app/game_state.h"
#include "gfx/caption_view.h"
#include "gfx/hud.h"
#include "gfx/view_draw.h"
#include "world/actors.h"
#include "world/play_rules.h"

namespace orvel {

void DrawGameView(GameState& state) {
    // 1. The pause menu replaces the frame while it is open.
    if (state.PauseState == 2) {
        DrawPauseMenu(state);
        return;
    }
    // 2-3. Rules 1 to 6: script, actors, pickups, cell effects, the zoom.
    RulesBeforeDrawing(state);
    ChooseViewZoom(state);
    // 4-6. A black frame, the map, then the map's frame events end.
    ClearView(state);
    DrawMap(state);
    state.GameFlags &= ~(Flag::Explosion | Flag::Hit | Flag::Teleported);
    // 7. The actors, and what the one touching the hero does.
    ContactRule(state, DrawActors(state));
    // 8-9. The hero, then the events he showed end.
    DrawHero(state);
    state.GameFlags &= ~(Flag::InPit | Flag::ItemPicked | Flag::TimerExpired);
    // 10-11. Traps and beams.
    TrapRule(state);
    DrawTrapMarker(state);
    BeamRule(state);
    DrawClosingBeam(state);
    // 12-13. HUD with the warning and time rules, the sound captions over it,
    // then the frame's end.
    DrawHud(state);
    DrawCaptions(state);
    EndViewFrame(state);
}

}  // namespace orvel
