/*
 * Reads [Gamepad] through ReadInt, which yields nothing for an absent key or text that ParseIniInt
 * rejects, so each field keeps its default independently.
 */
#include "input/gamepad_settings.h"

#include <algorithm>

#include "app/folders.h"
#include "app/ini.h"
#include "app/settings.h"

namespace orvel {

namespace {
constexpr const char* kGamepad = "Gamepad";

std::optional<int32_t> ReadInt(const IniFile& ini, const char* key) {
    auto text = IniValue(ini, kGamepad, key);
    return text ? ParseIniInt(*text) : std::nullopt;
}
}  // namespace

GamepadSettings ReadGamepadSettings(const IniFile& ini) {
    GamepadSettings settings;
    if (auto rumble = ReadInt(ini, "Rumble")) settings.rumble = *rumble != 0;
    // For example, -5 becomes 0 and 40000 becomes 32767, the same range GamepadInput clamps to.
    if (auto deadZone = ReadInt(ini, "DeadZone")) settings.deadZone = std::clamp(*deadZone, 0, 32767);
    return settings;
}

GamepadSettings ReadGamepadSettings(const Folders& folders) {
    return ReadGamepadSettings(ReadSettingsFile(folders));
}

std::string GamepadMappingsFile(const Folders& folders) {
    return JoinPath(folders.Player, "gamecontrollerdb.txt");
}

}  // namespace orvel
