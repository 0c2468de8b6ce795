#include "gfx/picture.h"

#include "app/game_state.h"

namespace orvel {

// Pictures arrive with the GIF decoder.
int32_t DrawPicture(GameState&, int32_t, int32_t) { return -1; }
int32_t DiscardPicture(GameState&) { return -1; }

}  // namespace orvel
