/*
 * Tests the conversion between code values and four-character codes, the game commands that read
 * and write the code entry text, and the search that turns a typed code into a pack level or a
 * user level file. The CodeSearch fixture runs each test in a fresh scratch directory with a
 * headless host and writes fake user levels that carry their code at bytes 848..850. The
 * ResolveTypedCode tests check three outcomes: a matching pack level is preferred over any file, a
 * matching file starts as level 16, and a typed code with no match is rejected with a message
 * timer, a sound and an emptied entry.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_state.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "data/codes.h"
#include "host/headless_host.h"
#include "level_files.h"
#include "world/commands.h"

namespace orvel {
namespace {

TEST(LevelCodes, ConvertValuesToCodesAndBack) {
    struct Case {
        int32_t value;
        const char* code;
    };
    // Codes are base 36 with the first character as the lowest digit, A..Z for 0..25 and 0..9 for
    // 26..35. For 7*36^3 + 2*36^2 + 30*36 + 19, the digits 19, 30, 2 and 7 give T, 4, C and H.
    for (Case c : {Case{0, "AAAA"}, Case{1, "BAAA"}, Case{25, "ZAAA"}, Case{26, "0AAA"}, Case{35, "9AAA"},
                   Case{36, "ABAA"}, Case{1679615, "9999"}, Case{36 * 36 * 36 * 7 + 36 * 36 * 2 + 36 * 30 + 19, "T4CH"}}) {
        EXPECT_EQ(CodeText(c.value), c.code) << c.value;
        EXPECT_EQ(CodeValue(c.code), c.value) << c.code;
    }
    // Only the value modulo 36^4 survives; a negative value leaves the alphabet.
    EXPECT_EQ(CodeText(1679616 + 36), "ABAA");
    EXPECT_EQ(CodeText(-1), std::string("@AAA"));
    // Round trips a value every 997 steps across the whole range 0..36^4-1.
    for (int32_t v = 0; v < 1679616; v += 997) ASSERT_EQ(CodeValue(CodeText(v)), v);
}

TEST(LevelCodes, ReadAnyFourCharactersAndNothingElse) {
    // Any length other than four reads as 0, the same value as "AAAA".
    EXPECT_EQ(CodeValue(""), 0);
    EXPECT_EQ(CodeValue("ABC"), 0);
    EXPECT_EQ(CodeValue("ABCDE"), 0);
    EXPECT_EQ(CodeValue("aAAA"), 'a' - 'A');  // outside the alphabet, still a number
    EXPECT_EQ(CodeValue(" AAA"), ' ' - '0' + 26);
}

TEST(LevelCodes, CommandsWorkOnTheEntryText) {
    GameState state;
    // Command 52 writes CodeText of its argument into EntryText. Command 23 returns CodeValue of
    // the entry, where each '0' is digit 26, and it gives 0 for an entry of the wrong length.
    EXPECT_EQ(GameCommand(state, 52, 36, 0), -1);
    EXPECT_EQ(state.EntryText, "ABAA");
    state.EntryText = "B000";
    EXPECT_EQ(GameCommand(state, 23), 1 + 26 * (36 + 36 * 36 + 36 * 36 * 36));
    state.EntryText = "TOOLONG";
    EXPECT_EQ(GameCommand(state, 23), 0);
}

class CodeSearch : public ::testing::Test {
protected:
    CodeSearch() {
        state.host = &host;
        // The message timer in the rejection test comes from this interval: 4500 / 50 / 4 = 22.
        host.interval = 50;
    }
    // A user level file whose code is `code`, `size` bytes long.
    static void UserLevel(const std::string& name, const std::string& code, size_t size = 900) {
        std::vector<uint8_t> bytes(size, 0);
        uint32_t v = static_cast<uint32_t>(CodeValue(code));
        // Offset 848 is where FixedPart puts the code: 4 time bytes, 3 single bytes and 841 cells.
        // The low three bytes are written little-endian, and only those that fall inside `size`,
        // so an 850-byte file holds just two of them.
        for (int i = 0; i < 3 && 848 + i < static_cast<int>(size); ++i) bytes[848 + i] = static_cast<uint8_t>(v >> (8 * i));
        test::WriteFile(name, bytes);
    }
    test::ScratchDir dir;
    HeadlessHost host;
    GameState state;
};

TEST_F(CodeSearch, FindsTheFileWhoseCodeMatchesAndPassesOverShortFiles) {
    UserLevel("b.map", "QQQQ");
    UserLevel("c.MAP", "WXYZ");
    UserLevel("a.map", "WXYZ", 850);  // too short to have a code
    UserLevel("d.map", "WXYZ", 851);  // just long enough, but c.MAP comes first
    UserLevel("a=b.map", "WXYZ");     // first by name, but its scores could never be found
    UserLevel("a\nb.map", "WXYZ");    // nor could these: a line break splits the line
    UserLevel("e.txt", "KKKK");
    std::filesystem::create_directory("dir.map");
    state.EntryText = "WXYZ";
    state.LevelNumber = 3;
    // Command 51 returns 1 on a match and sets only UserLevelName. Files are skipped when they are
    // shorter than 851 bytes, when their name holds '=' or a line break, or when they are not .map
    // files (the extension is matched in any case); directories are skipped too.
    EXPECT_EQ(GameCommand(state, 51), 1);
    EXPECT_EQ(state.UserLevelName, "c.MAP");
    EXPECT_EQ(state.LevelNumber, 3);
    EXPECT_EQ(state.EntryText, "WXYZ");

    state.EntryText = "KKKK";
    EXPECT_EQ(GameCommand(state, 51), -1);
    EXPECT_EQ(state.UserLevelName, "c.MAP");  // a failed search leaves the chosen level alone
    EXPECT_EQ(state.LevelNumber, 3);
}

TEST_F(CodeSearch, AnswersNoWithoutTouchingTheEntryWhenNoMapFileExists) {
    state.EntryText = "ABCD";
    state.UserLevelName = "old.map";
    EXPECT_EQ(GameCommand(state, 51), -1);
    EXPECT_EQ(state.EntryText, "ABCD");
    EXPECT_EQ(state.UserLevelName, "old.map");
}

TEST_F(CodeSearch, PrefersPackLevelsAndAmongThemTheHigherLevel) {
    UserLevel("u.map", "HQ7W");
    int32_t v = CodeValue("HQ7W");
    state.LevelCodes[2] = v;
    state.LevelCodes[9] = v;
    state.EntryText = "HQ7W";
    state.Screen = ScreenId::CodeEntry;
    // u.map also matches, but both pack levels come before it, and of the two the higher index
    // wins.
    ResolveTypedCode(state);
    EXPECT_EQ(state.LevelNumber, 9);
    EXPECT_EQ(state.UserLevelName, "level9");
    EXPECT_EQ(state.Screen, ScreenId::LevelIntro);

    // A short entry reads as 0: a pack level with value 0 takes it before any file.
    UserLevel("aaaa.map", "AAAA");
    // Clears the codes set above so that only level 4 holds a value.
    state.LevelCodes.fill(-1);
    state.LevelCodes[4] = 0;
    state.EntryText = "AA";
    state.Screen = ScreenId::CodeEntry;
    ResolveTypedCode(state);
    EXPECT_EQ(state.LevelNumber, 4);
}

TEST_F(CodeSearch, StartsAUserLevelFoundByItsCode) {
    UserLevel("mine.map", "M1N3");
    state.LevelCodes.fill(-1);
    state.EntryText = "M1N3";
    state.Screen = ScreenId::CodeEntry;
    ResolveTypedCode(state);
    // A user level found by its code is played as level number 16.
    EXPECT_EQ(state.LevelNumber, 16);
    EXPECT_EQ(state.UserLevelName, "mine.map");
    EXPECT_EQ(state.Screen, ScreenId::LevelIntro);
}

TEST_F(CodeSearch, RejectsAWrongCodeWithMessageTimeSoundAndAnEmptyEntry) {
    UserLevel("mine.map", "M1N3");
    // The sample file is made one byte longer than offset 48, so the one-byte sample loaded there
    // lies inside it.
    std::vector<uint8_t> samples(SampleOffsets[48] + 1, 0);
    test::WriteFile("orvel.001", samples);
    state.SampleHandles[48] = host.Audio().SampleLoad("orvel.001", SampleOffsets[48], 1, 0);
    state.LevelCodes.fill(-1);
    state.EntryText = "NOPE";
    state.Screen = ScreenId::CodeEntry;
    state.LevelNumber = 2;
    // Discards earlier events so that only the rejection sound remains to be compared.
    host.TakeEvents();
    ResolveTypedCode(state);
    EXPECT_EQ(state.Screen, ScreenId::CodeEntry);
    EXPECT_EQ(state.LevelNumber, 2);
    EXPECT_EQ(state.CountdownTimers[Slot::Message], 4500 / 50 / 4);
    EXPECT_EQ(state.EntryText, "");
    EXPECT_EQ(host.TakeEvents(), std::vector<std::string>{"sample 48 100"});
}

}  // namespace
}  // namespace orvel
