// Text entry on Screens 4 (level code), 10 (initials) and 11 (saying): a highlight
// walks an on-screen keyboard of four rows, or a typed key moves it to that key and
// types it.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace orvel {
struct GameState;

// The on-screen keyboard. The last key of row 0 (a space) deletes, the last key of
// row 3 (a space) confirms.
constexpr std::array<std::string_view, 4> KeyRows = {"1234567890 ", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM "};

// The longest entry of an entry screen: 4 for a code, 3 initials, 32 for a saying.
int32_t EntryMaxLength(uint8_t screen);

// One key on an entry screen (after the common menu keys): keypad digits count as
// digits, the saying screen knows punctuation and shifted digit symbols, typed
// characters act as Enter on their key, arrows, Home and End move the highlight,
// Backspace deletes (or leaves an empty code entry), Enter types the highlighted
// key or confirms. `key` is rewritten to Enter for a typed character.
void EntryKeyDown(GameState& state, uint16_t& key, uint8_t shift);
// The prompt, the keyboard with its sliding highlight and icons, the wrong-code
// message and the entry line.
void DrawEntryScreen(GameState& state);
}  // namespace orvel
