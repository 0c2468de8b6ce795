// The settings screen (Screen 5): seven settings as a menu list; Left and Right
// change the highlighted one, most of them at once.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace orvel {
struct GameState;

// Names of SpeedIndex 0..4.
constexpr std::array<const char*, 5> SpeedNames = {"MESHUGE", "VERY HIGH", "HIGH", "NORMAL", "LOW"};
// The output rates offered, in the order Right steps through them.
constexpr std::array<int32_t, 5> Frequencies = {11025, 22050, 32000, 44100, 48000};

// The value text of setting `item` 0..6 as shown at x 140.
std::string SettingValueText(GameState& state, int32_t item);
// The seven items after the header (caption "SETTINGS").
void DrawSettingsScreen(GameState& state);
// Left and Right change the highlighted setting (sound 44 first); Enter returns to
// the main menu. `shift` holds the modifier bits: MUSIC VOLUME steps by 10 with any
// of them, SOUNDS VOL. only with Ctrl; volumes stay within 0..100.
void SettingsKeyDown(GameState& state, uint16_t key, uint8_t shift);
}  // namespace orvel
