// The user settings in orvel.ini: sections "General" and "Sound".
#pragma once

namespace orvel {
struct GameState;

constexpr const char* kSettingsFile = "orvel.ini";

// Start-up: reads the eleven keys (defaults for missing or non-numeric values),
// sets the clock period, places the window, switches to full screen when asked,
// and opens the audio device with the music. Also reads General/Captions (1 turns
// captions on; nothing turns off what is already on) and the [Keys] section
// (ui/play_key_map.h), neither of which SaveSettings writes.
void LoadSettings(GameState& state);
// Shut-down: writes the eleven keys, keeping everything else in the file. The file
// is replaced atomically; when it cannot be written the old one stays as it was.
void SaveSettings(GameState& state);
}  // namespace orvel
