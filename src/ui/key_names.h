// Names of keys, shared by orvel.ini's [Keys] section and orvel-sim's scripts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvel {

// The virtual-key code of a key name, in any letter case: a letter A..Z, a digit
// 0..9, Num0..Num9, F1..F12, or a named key (Backspace, Enter, Pause, Escape,
// Space, PageUp, PageDown, End, Home, Left, Up, Right, Down, Decimal, Comma, Minus,
// Slash, Quote, Tab, Insert, Delete, Semicolon, Equals, Period, Backquote,
// LeftBracket, Backslash, RightBracket, Multiply, Add, Subtract, Divide). Nothing
// for any other text.
std::optional<uint16_t> KeyByName(std::string_view name);

// The name KeyByName reads back for `key`, or "vk:N" for a code without a name.
std::string KeyName(uint16_t key);

// The modifier bit (Mod::Shift, Mod::Alt, Mod::Ctrl) of "Shift", "Alt" or "Ctrl"
// in any letter case.
std::optional<uint8_t> ModifierByName(std::string_view name);

// Compares two names without letter case.
bool SameKeyName(std::string_view a, std::string_view b);

}  // namespace orvel
