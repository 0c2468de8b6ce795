#include "gfx/sprites.h"

#include "app/game_state.h"
#include "app/random.h"

namespace orvel {

// Until the sprite table is built a sprite only makes its one Random draw.
void DrawSprite(GameState& state, int32_t, int32_t, int32_t) { Random(state, 256); }

}  // namespace orvel
