// The user settings in orvel.ini: sections "General" and "Sound".
#pragma once
#include <cstdint>

#include "app/folders.h"
#include "app/ini.h"

namespace orvel {
struct GameState;

constexpr const char* kSettingsFile = "orvel.ini";

// The settings as the game reads them: the settings folder's orvel.ini; while a
// player kept apart from the data folder has none yet, the data folder's one,
// which starts a new player with sound on.
IniFile ReadSettingsFile(const Folders& folders);
// General/Scale of those settings: the window's scale factor, 0 (missing or not
// a number) for the largest that fits.
int32_t ScaleSetting(const Folders& folders);

// Start-up: reads the eleven keys (defaults for missing or non-numeric values),
// sets the clock period, places the window, switches to full screen when asked,
// and opens the audio device with the music. FullScreenOption, when set, decides
// the display instead of the FullScreen key, which keeps its value. Also reads
// General/Captions (1 turns captions on; nothing turns off what is already on)
// and the [Keys] section (ui/play_key_map.h), neither of which SaveSettings writes.
void LoadSettings(GameState& state);
// Shut-down: writes the eleven keys, keeping everything else in the file. The file
// is replaced atomically (its folder made when missing); when it cannot be written
// the old one stays as it was and the player is told once (SavePlayerFile).
void SaveSettings(GameState& state);
}  // namespace orvel
