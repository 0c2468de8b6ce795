/*
 * Tests loading and saving orvel.ini in a temporary game directory, plus the ini helpers
 * underneath. LoadSettings fills GameState and also pushes the timer interval, full-screen mode
 * and window position to the host. SaveSettings reads the window position back from the host and
 * writes CRLF lines under [General] and [Sound]. Unknown sections, keys and comment lines are
 * kept. Writes go through a temporary file, so a failed save leaves the old file intact.
 */
#include <gtest/gtest.h>

#include "app/ini.h"
#include "app/settings.h"
#include "test_support.h"

namespace orvel {
namespace {

using test::TempGameDir;
using test::World;

// With no file, every field takes its default, and speed index 1 puts a 64 ms interval on the
// host. The first save writes all eleven keys in a fixed order, with a blank line between the two
// sections.
TEST(Settings, MissingFileGivesDefaultsAndCloseWritesAllElevenKeys) {
    TempGameDir dir;
    World w;
    LoadSettings(w.s);
    EXPECT_EQ(w.s.AutoInit, 1);
    EXPECT_EQ(w.s.FullScreen, 0);
    EXPECT_EQ(w.s.SpeedIndex, 1);
    EXPECT_EQ(w.host.interval, 64u);
    EXPECT_EQ(w.s.SoundDevice, 0);
    EXPECT_EQ(w.s.Frequency, 44100);
    EXPECT_EQ(w.s.MusicVolume, 100);
    EXPECT_EQ(w.s.SoundVolume, 100);
    EXPECT_EQ(w.s.SoundFlags, 256);
    EXPECT_EQ(w.s.MusicFlags, 516);
    EXPECT_EQ(w.s.IsFullScreen, 0);
    SaveSettings(w.s);
    EXPECT_EQ(dir.Read("orvel.ini"),
              "[General]\r\nAutoInit=1\r\nFullScreen=0\r\nSpeed=1\r\norigx=0\r\norigy=0\r\n\r\n"
              "[Sound]\r\nDevice=0\r\nMusicVolume=100\r\nSoundsVolume=100\r\nFreq=44100\r\n"
              "SoundFlags=256\r\nMusicFlags=516\r\n");
}

TEST(Settings, ValuesAreReadAsIntegersWithTheirRules) {
    struct Case { const char* key; const char* text; int32_t want; };
    // Speed is folded into 0..4 with a non-negative remainder: 7 gives 2, -1 gives 4, -5 gives 0.
    // Any non-zero FullScreen counts as 1. Text that fails to parse ("fast", "", "12abc") keeps
    // the default. MusicVolume is not clamped on load. Spaces around a value are stripped before
    // parsing, even though ParseIniInt itself refuses spaces.
    const Case cases[] = {
        {"Speed", "4", 4}, {"Speed", "7", 2}, {"Speed", "-1", 4}, {"Speed", "-5", 0},
        {"Speed", "fast", 1}, {"FullScreen", "5", 1}, {"FullScreen", "0", 0},
        {"Freq", "0x5622", 22050}, {"Freq", "0X5622", 22050}, {"Freq", "", 44100},
        {"Freq", "12abc", 44100}, {"MusicVolume", "150", 150}, {"Device", " -3 ", -3},
    };
    for (const Case& c : cases) {
        TempGameDir dir;
        // Each key is written under the section a save puts it in.
        const char* section = (std::string(c.key) == "Speed" || std::string(c.key) == "FullScreen") ? "General" : "Sound";
        dir.Write("orvel.ini", std::string("[") + section + "]\n" + c.key + "=" + c.text + "\n");
        World w;
        LoadSettings(w.s);
        int32_t got = std::string(c.key) == "Speed"        ? w.s.SpeedIndex
                      : std::string(c.key) == "FullScreen" ? w.s.FullScreen
                      : std::string(c.key) == "Freq"       ? w.s.Frequency
                      : std::string(c.key) == "Device"     ? w.s.SoundDevice
                                                           : w.s.MusicVolume;
        EXPECT_EQ(got, c.want) << c.key << "=" << c.text;
    }
}

// A full-screen start ignores origx and origy and leaves the window at 0,0. The first host event
// is the switch to full screen, and the saved file records FullScreen=1 with origx=0.
TEST(Settings, FullScreenSettingSwitchesAtStartAndIsWrittenAsOne) {
    TempGameDir dir;
    dir.Write("orvel.ini", "[General]\nFullScreen=5\norigx=100\norigy=50\n");
    World w;
    LoadSettings(w.s);
    EXPECT_EQ(w.s.IsFullScreen, 1);
    EXPECT_EQ(w.host.windowLeft, 0);
    EXPECT_EQ(w.host.windowTop, 0);
    EXPECT_EQ(w.host.events.front(), "fullscreen 1");
    SaveSettings(w.s);
    std::string text = dir.Read("orvel.ini");
    EXPECT_NE(text.find("FullScreen=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("origx=0\r\n"), std::string::npos);
}

TEST(Settings, WindowPositionRoundTrips) {
    TempGameDir dir;
    dir.Write("orvel.ini", "[General]\norigx=100\norigy=50\n");
    World w;
    LoadSettings(w.s);
    EXPECT_EQ(w.host.windowLeft, 100);
    EXPECT_EQ(w.host.windowTop, 50);
    // The save reads the position from the host, not from the file, so moving the window between
    // load and save is what gets written.
    w.host.windowLeft = 300;  // dragged
    SaveSettings(w.s);
    IniFile ini = ReadIni("orvel.ini");
    EXPECT_EQ(IniValue(ini, "General", "origx"), "300");
    // Section and key lookups in IniValue ignore case.
    EXPECT_EQ(IniValue(ini, "general", "ORIGY"), "50");
}

// Comments beginning with ';' or '#', unknown keys and unknown sections survive a save. Speed=0x3
// loads as 3 and is rewritten in decimal. A key missing from the file, such as SoundsVolume, is
// added inside its own section. A second save produces the identical file.
TEST(Settings, UnknownSectionsKeysAndCommentsSurviveASave) {
    TempGameDir dir;
    dir.Write("orvel.ini",
              "; my notes\n[General]\nScale=3\nSpeed=0x3\n[Extra]\nfoo=bar\n[Sound]\n# tweak\nFreq=22050\n");
    World w;
    LoadSettings(w.s);
    EXPECT_EQ(w.s.SpeedIndex, 3);
    w.s.SoundVolume = 40;
    SaveSettings(w.s);
    std::string text = dir.Read("orvel.ini");
    for (const char* kept : {"; my notes", "Scale=3", "[Extra]", "foo=bar", "# tweak", "Speed=3", "Freq=22050",
                             "SoundsVolume=40"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    // Keys land in their own sections.
    EXPECT_LT(text.find("origy="), text.find("[Extra]"));
    EXPECT_GT(text.find("MusicFlags="), text.find("[Sound]"));
    // Saving again gives the same file.
    SaveSettings(w.s);
    EXPECT_EQ(dir.Read("orvel.ini"), text);
}

TEST(Settings, AFailedWriteLeavesTheOldFileWhole) {
    TempGameDir dir;
    dir.Write("orvel.ini", "[General]\nSpeed=3\n");
    World w;
    LoadSettings(w.s);
    w.s.SpeedIndex = 0;
    // The temporary file cannot be created (a directory stands in its place), as
    // on a full disk or an unwritable directory.
    std::filesystem::create_directory(dir.path() / "orvel.ini.tmp");
    SaveSettings(w.s);
    EXPECT_EQ(dir.Read("orvel.ini"), "[General]\nSpeed=3\n");
    // WriteIniAtomically reports failure with false when the target directory cannot be written.
    EXPECT_FALSE(WriteIniAtomically(IniFile{{"[General]"}}, "/proc/orvel-no-such-dir/orvel.ini"));
}

TEST(Ini, ParsesNumbersStrictly) {
    struct Case { const char* text; std::optional<int32_t> want; };
    // ParseIniInt accepts an optional sign with decimal or 0x hex. Hex up to 32 bits is read as a
    // signed bit pattern, so 0xFFFFFFFF is -1. Decimal must fit int32. Empty text, a bare 0x,
    // embedded spaces and hex over 32 bits all give nullopt.
    const Case cases[] = {{"0", 0},          {"-12", -12},        {"+7", 7},          {"0x10", 16},
                          {"0xFFFFFFFF", -1}, {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
                          {"2147483648", std::nullopt}, {"0x", std::nullopt}, {"1 2", std::nullopt},
                          {"", std::nullopt}, {"0x1FFFFFFFF", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ParseIniInt(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace orvel
