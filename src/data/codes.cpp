#include "data/codes.h"

#include "app/game_state.h"

namespace orvel {

// Level codes arrive with the level toolchain.
int32_t TypedCodeValue(GameState&) { return -1; }
int32_t FindUserLevel(GameState&) { return -1; }
int32_t SetCodeText(GameState&, int32_t) { return -1; }
void ResolveTypedCode(GameState&) {}

}  // namespace orvel
