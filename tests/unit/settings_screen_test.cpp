/*
 * Tests the settings screen by building a MenuWorld opened on ScreenId::Settings and driving it
 * with key presses. Each test puts the cursor on one item (0 AutoInit, 1 FullScreen, 2 Speed, 3
 * SoundDevice, 4 Frequency, 5 music volume, 6 sound volume) and presses a key. It then checks the
 * GameState field, the text SettingValueText shows for that item, and what reached the headless
 * host: timer interval, sound ids and events such as "audio-open" or "music-volume".
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "ui/settings_screen.h"

namespace orvel {
namespace {

using test::MenuWorld;

struct SettingsWorld : MenuWorld {
    SettingsWorld() : MenuWorld(ScreenId::Settings) {}
    // Sets MenuCursor directly instead of walking there with Up and Down, so only the one key
    // press under test is sent; shift defaults to no modifier.
    void At(int32_t item, uint16_t key, uint8_t shift = 0) {
        s.MenuCursor = item;
        Key(key, shift);
    }
};

// Right from index 0 wraps to 4, and the host timer interval changes on the same key press rather
// than later. Each of the three changes plays sound 44.
TEST(SettingsScreen, SpeedWrapsAndSetsTheClockAtOnce) {
    SettingsWorld w;
    w.s.SpeedIndex = 0;
    w.At(2, Vk::Right);
    EXPECT_EQ(w.s.SpeedIndex, 4);
    EXPECT_EQ(SettingValueText(w.s, 2), "LOW");
    EXPECT_EQ(w.host.interval, 160u);
    w.At(2, Vk::Left);
    EXPECT_EQ(SettingValueText(w.s, 2), "MESHUGE");
    EXPECT_EQ(w.host.interval, 40u);
    w.At(2, Vk::Left);
    EXPECT_EQ(SettingValueText(w.s, 2), "VERY HIGH");
    EXPECT_EQ(w.Sounds(), (std::vector<int>{44, 44, 44}));
}

// The cases show Frequency stepping through 11025, 22050, 32000, 44100 and 48000, wrapping at both
// ends. An unlisted rate such as 12345 is left as it is. The device is reopened with the resulting
// rate either way.
TEST(SettingsScreen, FrequencyCyclesAndReopensTheDevice) {
    struct Case { int32_t from; uint16_t key; int32_t to; };
    for (Case c : {Case{11025, Vk::Left, 48000}, Case{48000, Vk::Right, 11025}, Case{22050, Vk::Right, 32000},
                   Case{44100, Vk::Left, 32000}, Case{12345, Vk::Right, 12345}, Case{12345, Vk::Left, 12345}}) {
        SettingsWorld w;
        w.s.SoundDevice = 1;
        w.s.Frequency = c.from;
        w.At(4, c.key);
        EXPECT_EQ(w.s.Frequency, c.to) << c.from;
        auto events = w.host.TakeEvents();
        EXPECT_NE(std::find(events.begin(), events.end(), "audio-open 1 " + std::to_string(c.to)), events.end());
    }
    SettingsWorld w;
    EXPECT_EQ(SettingValueText(w.s, 4), "44100 HZ");
}

TEST(SettingsScreen, SoundDeviceStepsPastTheLastBackToNone) {
    SettingsWorld w;
    w.s.SoundDevice = 0;
    w.At(3, Vk::Right);
    EXPECT_EQ(w.s.SoundDevice, 1);
    EXPECT_EQ(SettingValueText(w.s, 3), "DEFAULT OUTPUT");
    // Device 1 is the last one this host offers, so stepping forward from it wraps to 0.
    w.At(3, Vk::Left);  // both keys step forward
    EXPECT_EQ(w.s.SoundDevice, 0);
    EXPECT_EQ(SettingValueText(w.s, 3), "NO SOUND");
    auto events = w.host.TakeEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "audio-open 0 44100"), events.end());
    w.s.SoundDevice = 7;
    EXPECT_EQ(SettingValueText(w.s, 3), "<ERROR - 7>");
}

// Music volume steps by 5 with Shift and by 10 with Alt; sound volume jumps to 100 with Ctrl but
// moves by 1 with Shift or Alt. Both clamp to 0..100 (3 - step gives 0, 95 + 5 gives 100). Only
// music changes are sent to the host.
TEST(SettingsScreen, VolumesStepWithTheirModifiersAndClamp) {
    struct Case { int32_t item; int32_t from; uint16_t key; uint8_t shift; int32_t to; };
    for (Case c : {Case{5, 95, Vk::Right, Mod::Shift, 100}, Case{5, 95, Vk::Right, 0, 96},
                   Case{5, 50, Vk::Left, Mod::Alt, 40}, Case{5, 3, Vk::Left, Mod::Ctrl, 0},
                   Case{6, 95, Vk::Right, Mod::Shift, 96}, Case{6, 95, Vk::Right, Mod::Alt, 96},
                   Case{6, 95, Vk::Right, Mod::Ctrl, 100}, Case{6, 0, Vk::Left, 0, 0}}) {
        SettingsWorld w;
        int32_t& field = c.item == 5 ? w.s.MusicVolume : w.s.SoundVolume;
        field = c.from;
        w.At(c.item, c.key, c.shift);
        EXPECT_EQ(field, c.to) << c.item << " " << c.from << " " << int(c.shift);
        if (c.item == 5) {
            auto events = w.host.TakeEvents();
            EXPECT_NE(std::find(events.begin(), events.end(), "music-volume " + std::to_string(c.to)), events.end());
        }
    }
    SettingsWorld w;
    w.s.SoundVolume = 7;
    EXPECT_EQ(SettingValueText(w.s, 6), "7%");
}

TEST(SettingsScreen, TogglesAndLeaving) {
    SettingsWorld w;
    w.s.AutoInit = 1;
    w.At(0, Vk::Left);
    EXPECT_EQ(SettingValueText(w.s, 0), "OFF");
    w.At(1, Vk::Right);
    EXPECT_EQ(w.s.FullScreen, 1);
    EXPECT_EQ(w.s.IsFullScreen, 1);
    EXPECT_EQ(SettingValueText(w.s, 1), "ON");
    // Alt+Enter switches the display alone.
    w.Key(Vk::Enter, Mod::Alt);
    EXPECT_EQ(w.s.FullScreen, 1);
    EXPECT_EQ(w.s.IsFullScreen, 0);
    EXPECT_EQ(w.s.Screen, ScreenId::Settings);

    w.s.MenuCursor = 6;
    w.Key(Vk::Up);
    EXPECT_EQ(w.s.MenuCursor, 5);
    // Moving the cursor slides the highlight bar; OffsetY is three quarters of the 16-pixel gap,
    // (175 - 159) * 3 / 4 = 12.
    EXPECT_EQ(w.s.OffsetY, (175 - 159) * 3 / 4);  // the bar slides up from 175 to 159
    w.Key(Vk::Enter);
    EXPECT_EQ(w.s.Screen, ScreenId::MainMenu);
    EXPECT_EQ(w.s.MenuCursor, 3);
}

}  // namespace
}  // namespace orvel
