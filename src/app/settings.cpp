/*
 * Reads and writes the player's settings file through the ini helpers. ReadSettingsFile chooses
 * which file to read. LoadSettings pulls each key, with its default, into GameState, then places
 * the window, sets the display mode and opens audio. OpenAudio comes last because it opens the
 * device from the Sound keys just read. SaveSettings writes the same eleven keys back into the
 * file as read, so any other key in it survives.
 */
#include "app/settings.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/clock.h"
#include "app/game_state.h"
#include "app/ini.h"
#include "app/main_window.h"
#include "audio/audio.h"
#include "host/host.h"
#include "ui/play_key_map.h"

namespace orvel {

namespace {
constexpr const char* kGeneral = "General";
constexpr const char* kSound = "Sound";

// A missing key and text that ParseIniInt rejects both give the fallback.
int32_t ReadInt(const IniFile& ini, const char* section, const char* key, int32_t fallback) {
    auto text = IniValue(ini, section, key);
    if (!text) return fallback;
    return ParseIniInt(*text).value_or(fallback);
}

// Any nonzero number counts as yes, so 2 or -1 both read as 1.
uint8_t ReadYesNo(const IniFile& ini, const char* key, int32_t fallback) {
    return ReadInt(ini, kGeneral, key, fallback) != 0 ? 1 : 0;
}
}  // namespace

IniFile ReadSettingsFile(const Folders& folders) {
    std::string own = JoinPath(folders.Settings, kSettingsFile);
    std::error_code error;
    // When both folders are the same there is only one file. Otherwise the player's own file wins
    // if it exists. A filesystem error counts as absent, since exists with an error_code returns
    // false then.
    if (folders.Settings == folders.Data || std::filesystem::exists(own, error)) return ReadIni(own);
    return ReadIni(JoinPath(folders.Data, kSettingsFile));
}

int32_t ScaleSetting(const Folders& folders) { return ReadInt(ReadSettingsFile(folders), kGeneral, "Scale", 0); }

void LoadSettings(GameState& state) {
    // 1-2. The yes/no keys.
    IniFile ini = ReadSettingsFile(state.folders);
    state.AutoInit = ReadYesNo(ini, "AutoInit", 1);
    state.FullScreen = ReadYesNo(ini, "FullScreen", 0);
    // 3. Speed, reduced into 0..4 (a negative value counts from the top).
    int32_t speed = ReadInt(ini, kGeneral, "Speed", 1) % 5;
    // C++ % keeps the sign: -2 % 5 is -2, and adding 5 gives 3, while 7 gives 2. The index must
    // lie in 0..4 because it picks an entry of SpeedIntervals.
    state.SpeedIndex = static_cast<uint8_t>(speed < 0 ? speed + 5 : speed);
    SetClockInterval(state, SpeedIntervals[state.SpeedIndex]);
    // 4. The rest.
    int32_t left = ReadInt(ini, kGeneral, "origx", 0);
    int32_t top = ReadInt(ini, kGeneral, "origy", 0);
    state.SoundDevice = ReadInt(ini, kSound, "Device", 0);
    state.MusicVolume = ReadInt(ini, kSound, "MusicVolume", 100);
    state.SoundVolume = ReadInt(ini, kSound, "SoundsVolume", 100);
    state.Frequency = ReadInt(ini, kSound, "Freq", 44100);
    state.SoundFlags = ReadInt(ini, kSound, "SoundFlags", 256);
    state.MusicFlags = ReadInt(ini, kSound, "MusicFlags", 516);
    // Then ours: captions (already on when asked for on the command line) and the
    // play keys. Neither is written back: the file keeps them as the player wrote them.
    if (ReadYesNo(ini, "Captions", 0)) state.Captions = 1;
    LoadPlayKeys(state, ini);
    // 6-8. Window, display mode, audio.
    state.host->SetWindowPosition(left, top);
    // Toggles only when the current display differs from the wanted one, so a window already in
    // the wanted mode is left alone.
    if (state.IsFullScreen != state.FullScreenOption.value_or(state.FullScreen != 0)) ToggleFullScreen(state);
    OpenAudio(state);
}

void SaveSettings(GameState& state) {
    // Starting from the file as read keeps keys not put below, such as Scale, Captions and Keys,
    // unchanged.
    IniFile ini = ReadSettingsFile(state.folders);
    int32_t left = 0, top = 0;
    // The position comes from the host at save time, not from what LoadSettings read, so a moved
    // window is remembered.
    state.host->GetWindowPosition(left, top);
    auto put = [&ini](const char* section, const char* key, int32_t value) {
        SetIniValue(ini, section, key, std::to_string(value));
    };
    put(kGeneral, "AutoInit", state.AutoInit ? 1 : 0);
    put(kGeneral, "FullScreen", state.FullScreen ? 1 : 0);
    put(kGeneral, "Speed", state.SpeedIndex);
    put(kGeneral, "origx", left);
    put(kGeneral, "origy", top);
    put(kSound, "Device", state.SoundDevice);
    put(kSound, "MusicVolume", state.MusicVolume);
    put(kSound, "SoundsVolume", state.SoundVolume);
    put(kSound, "Freq", state.Frequency);
    put(kSound, "SoundFlags", state.SoundFlags);
    put(kSound, "MusicFlags", state.MusicFlags);
    SavePlayerFile(state, SettingsFile(state), IniText(ini));
}

}  // namespace orvel
