/*
 * Draws one credits picture, skipped while PageDrawn is set.
 */
#include "ui/credits.h"

#include "app/folders.h"
#include "app/game_state.h"
#include "gfx/picture.h"
#include "world/commands.h"

namespace orvel {

void DrawCreditsPage(GameState& state) {
    if (state.GameFlags & Flag::PageDrawn) return;
    state.GameFlags |= Flag::PageDrawn;
    int32_t page = state.PageIndex % 6;
    // C++ keeps the sign of %, so PageIndex -1 gives -1, then page 5.
    if (page < 0) page += 6;
    LoadPicture(state, DataFile(state, kPicturePack), CreditPages[static_cast<size_t>(page)]);
    GameCommand(state, 38, 8, 46);
}

}  // namespace orvel
