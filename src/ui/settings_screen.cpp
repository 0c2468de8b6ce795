/*
 * Runs the settings screen, a list of seven items, each with a label and a value text that is
 * worked out again from GameState on every frame. Left and Right change the item under MenuCursor
 * and apply the change at once: the window mode, the clock interval, reopening the audio, or the
 * music volume. Enter returns to the main menu. DrawSettingsScreen draws the items through
 * DrawMenuItem.
 */
#include "ui/settings_screen.h"

#include <algorithm>
#include <optional>

#include "app/clock.h"
#include "app/game_state.h"
#include "app/main_window.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "host/host.h"
#include "ui/keyboard.h"
#include "ui/menu.h"

namespace orvel {

namespace {

// This is the last index of kLabels, and it matches the last item 6 that CursorKey gives
// MoveMenuCursor on this screen.
constexpr int32_t kLastItem = 6;
constexpr std::array<const char*, 7> kLabels = {"AUTOINIT",     "FULL SCREEN",  "SPEED",      "SOUND DEVICE",
                                                "FREQUENCY",    "MUSIC VOLUME", "SOUNDS VOL."};

std::string OnOff(uint8_t value) { return value != 0 ? "ON" : "OFF"; }

std::optional<std::string> Description(GameState& state, int32_t device) {
    // An empty result means no device has that index. It drives both the device wrap-around and
    // the error text.
    return state.host->Audio().DeviceDescription(device);
}

// The next or previous rate of the cycle; a rate outside the cycle stays.
int32_t StepFrequency(int32_t frequency, bool forward) {
    auto it = std::find(Frequencies.begin(), Frequencies.end(), frequency);
    if (it == Frequencies.end()) return frequency;
    size_t i = static_cast<size_t>(it - Frequencies.begin());
    size_t n = Frequencies.size();
    // The index wraps in both directions, e.g. forward from the last rate gives the first, and
    // backward from the first gives the last.
    return Frequencies[forward ? (i + 1) % n : (i + n - 1) % n];
}

int32_t StepVolume(int32_t volume, bool up, int32_t step) {
    // The result stays within 0..100, so 95 stepped up by 10 gives 100.
    return std::clamp(volume + (up ? step : -step), 0, 100);
}

void ChangeSetting(GameState& state, bool right, uint8_t shift) {
    switch (state.MenuCursor) {
    // The two on/off items toggle the same way for Left and Right.
    case 0: state.AutoInit = state.AutoInit != 0 ? 0 : 1; break;
    case 1:
        state.FullScreen = state.FullScreen != 0 ? 0 : 1;
        ToggleFullScreen(state);
        break;
    case 2:
        // Left slows the game down, Right speeds it up; both wrap around.
        state.SpeedIndex = right ? (state.SpeedIndex == 0 ? 4 : state.SpeedIndex - 1)
                                 : (state.SpeedIndex >= 4 ? 0 : state.SpeedIndex + 1);
        SetClockInterval(state, SpeedIntervals[state.SpeedIndex]);
        break;
    case 3:
        // The device index only counts upward, whichever arrow is pressed. Once it passes the last
        // device with a description, it wraps to 0.
        state.SoundDevice += 1;
        if (!Description(state, state.SoundDevice)) state.SoundDevice = 0;
        ReopenAudio(state);
        break;
    case 4:
        state.Frequency = StepFrequency(state.Frequency, right);
        ReopenAudio(state);
        break;
    case 5:
        state.MusicVolume = StepVolume(state.MusicVolume, right, shift != 0 ? 10 : 1);
        ApplyMusicVolume(state);
        break;
    case 6: state.SoundVolume = StepVolume(state.SoundVolume, right, (shift & Mod::Ctrl) ? 10 : 1); break;
    default: break;
    }
}

}  // namespace

std::string SettingValueText(GameState& state, int32_t item) {
    switch (item) {
    case 0: return OnOff(state.AutoInit);
    case 1: return OnOff(state.FullScreen);
    // A speed index outside SpeedNames shows an empty value.
    case 2: return state.SpeedIndex < SpeedNames.size() ? SpeedNames[state.SpeedIndex] : "";
    case 3: {
        auto text = Description(state, state.SoundDevice);
        // A device without a description shows as "<ERROR - n>", where n is the index.
        return text ? UpperCase(*text) : "<ERROR - " + std::to_string(state.SoundDevice) + ">";
    }
    case 4: return std::to_string(state.Frequency) + " HZ";
    case 5: return std::to_string(state.MusicVolume) + "%";
    case 6: return std::to_string(state.SoundVolume) + "%";
    default: return "";
    }
}

void DrawSettingsScreen(GameState& state) {
    for (int32_t i = kLastItem; i >= 0; --i) DrawMenuItem(state, i, kLabels[i], SettingValueText(state, i));
}

void SettingsKeyDown(GameState& state, uint16_t key, uint8_t shift) {
    if (key == Vk::Left || key == Vk::Right) {
        // The click plays before the change, so a reopened audio device does not cut it off.
        PlaySample(state, 44, kDefaultVolume);
        ChangeSetting(state, key == Vk::Right, shift);
    } else if (key == Vk::Enter) {
        SetScreen(state, ScreenId::MainMenu);
    }
}

}  // namespace orvel
