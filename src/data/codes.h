// Level codes: four base-36 characters, least significant first.
#pragma once
#include <cstdint>
#include <string>

namespace orvel {
struct GameState;

constexpr uint32_t kCodeValues = 36 * 36 * 36 * 36;  // codes cover the values 0..kCodeValues-1

// The code value's 4-character code: "A".."Z" for the digits 0..25, "0".."9" for
// 26..35. Signed arithmetic, as the game does it: only v mod 36^4 survives, and a
// negative value gives characters outside the alphabet.
std::string CodeText(int32_t value);
// The value a code stands for; 0 unless it has exactly 4 characters. Characters
// outside the alphabet still give a number.
int32_t CodeValue(const std::string& code);

int32_t TypedCodeValue(GameState& state);               // command 23
// Command 51: 1 when a *.map file carries the typed code (UserLevelName names it),
// -1 when none does (UserLevelName and LevelNumber unchanged). Files whose name
// holds "=" or a control character cannot key high scores and are left out.
int32_t FindUserLevel(GameState& state);
int32_t SetCodeText(GameState& state, int32_t value);   // command 52
// The confirm step of the code entry screen: a pack level, a user level, or the
// wrong-code message.
void ResolveTypedCode(GameState& state);
}  // namespace orvel
