// Level codes: four base-36 characters, least significant first.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

int32_t TypedCodeValue(GameState& state);               // command 23
int32_t FindUserLevel(GameState& state);                // command 51: 1 found, -1 not
int32_t SetCodeText(GameState& state, int32_t value);   // command 52
// The confirm step of the code entry screen: a pack level, a user level, or the
// wrong-code message.
void ResolveTypedCode(GameState& state);
}  // namespace orvel
