// The gamepad's settings, section [Gamepad] of orvel.ini, and the player's file of
// extra controller mappings. Both hosts read them at start-up; the game never
// writes them, so a player's values (and keys we do not know) stay as they are.
#pragma once
#include <cstdint>
#include <string>

#include "input/gamepad.h"

namespace orvel {

struct IniFile;
struct Folders;

struct GamepadSettings {
    bool rumble = true;                      // Rumble: 0 off, anything else on
    int32_t deadZone = kDefaultPadDeadZone;  // DeadZone: stick travel 0..32767 that counts as rest
};

// [Gamepad] Rumble and DeadZone; a missing or non-numeric key keeps its default and
// a dead zone outside 0..32767 is clamped into it.
GamepadSettings ReadGamepadSettings(const IniFile& ini);
// The same, from the settings file of `folders`.
GamepadSettings ReadGamepadSettings(const Folders& folders);

// Extra mappings in SDL's own format (one controller per line, as in the SDL
// community's gamecontrollerdb.txt), in the player's folder of `folders`.
std::string GamepadMappingsFile(const Folders& folders);

}  // namespace orvel
