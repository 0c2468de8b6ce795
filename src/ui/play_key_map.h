// The player's own play keys: the [Keys] section of orvel.ini, and the
// translation of keyboard keys on the play screen into the default keys of their
// actions. Only keyboard events pass through it; gamepad buttons already arrive
// as default keys.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvel {
struct GameState;
struct IniFile;

// What [Keys] makes of the file: the map and the shot modifiers as GameState keeps
// them (PlayKeyMap, ShotModifiers), and one sentence for each line that was not
// taken (its action keeps its default keys).
struct PlayKeys {
    std::array<uint16_t, 256> Map{};
    uint8_t ShotModifiers = 0;
    std::vector<std::string> Problems;
};

// Reads [Keys]: Up, Down, Left, Right, Bomb, Pause, Menu and Rewind take one or
// two key names separated by a comma (ui/key_names.h); Shoot takes one or two of
// Shift, Ctrl and Alt. A line with a name that is not a key, more than two keys, or
// a key that belongs to another action (another line, the defaults of an action
// without a line, or Enter, which the game keeps for itself) is not taken. Other
// keys of the section are left alone. A default key that its action no longer
// names does nothing during play, unless another action takes it.
PlayKeys ReadPlayKeys(const IniFile& ini);

// Start-up: the key map of `ini` into the state; the problems, if any, in one
// message box.
void LoadPlayKeys(GameState& state, const IniFile& ini);

// A key-down from the keyboard as the game takes it. On the play screen (Screen 0)
// the key becomes the default key of its action, and for the four directions the
// shot modifiers become Shift (other modifiers are let go). Returns false when the
// key is to be dropped (a default key moved away). On every other screen the key
// and modifiers are left as they are.
bool TranslatePlayKey(const GameState& state, uint16_t& key, uint8_t& shift);

}  // namespace orvel
