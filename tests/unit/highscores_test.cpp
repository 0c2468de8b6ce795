/*
 * Tests the high-score list: "name=value" lines in GameState, looked up without regard to case,
 * read as integers and covered by a checksum over their characters and positions. SaveHighScores
 * writes the lines with CRLF and adds a "CRC=" line, going through "orvel.hs.tmp", which must not
 * remain. LoadHighScores checks the CRC. On a mismatch it purges the list to a lone CRC line and
 * writes that back, showing a message box only when a non-zero CRC was given. Each test runs in
 * its own TempGameDir.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/highscores.h"
#include "test_support.h"

namespace orvel {
namespace {

using test::TempGameDir;
using test::World;

using Lines = std::vector<std::string>;

// ScoreChecksum over exactly `lines`, in a fresh world.
int32_t Checksum(const Lines& lines) {
    World w;
    w.s.HighScoreList = lines;
    return ScoreChecksum(w.s);
}

TEST(HighScoreList, ValuesAreFoundWithoutCaseAndEmptyValuesDelete) {
    World w;
    // A line without '=' is never matched, so setting and deleting leave it in place.
    w.s.HighScoreList = {"level1_S0=500", "noequals", "Level1_P0=ABC"};
    EXPECT_EQ(HighScoreValue(w.s, "LEVEL1_s0"), "500");
    EXPECT_EQ(HighScoreValue(w.s, "absent"), "");
    SetHighScoreValue(w.s, "level1_p0", "XYZ");       // replaces in place
    SetHighScoreValue(w.s, "level2_S0", "7");         // appends
    SetHighScoreValue(w.s, "level1_S0", "");          // deletes
    SetHighScoreValue(w.s, "level9_S0", "");          // nothing to delete
    // The replaced line takes the key as spelled in the call ("level1_p0"); the deleted one is
    // removed, shifting those after it.
    EXPECT_EQ(w.s.HighScoreList, (Lines{"noequals", "level1_p0=XYZ", "level2_S0=7"}));
}

TEST(HighScoreList, ReadScoreValueIsZeroForEmptyAndNonNumbers) {
    World w;
    // "12X" is not a whole number and reads as 0; the int32 maximum reads back intact.
    w.s.HighScoreList = {"a=-42", "b=", "c=12X", "d=2147483647"};
    EXPECT_EQ(ReadScoreValue(w.s, "a"), -42);
    EXPECT_EQ(ReadScoreValue(w.s, "b"), 0);
    EXPECT_EQ(ReadScoreValue(w.s, "c"), 0);
    EXPECT_EQ(ReadScoreValue(w.s, "d"), 2147483647);
    EXPECT_EQ(ReadScoreValue(w.s, "missing"), 0);
}

TEST(Checksum, LineParityAndTheCrcLine) {
    Lines base = {"l0_S0=120", "l0_P0=ABC", "l0_S1=95", "l0_P1=XY"};
    int32_t c = Checksum(base);
    // Swapping lines of the same parity keeps it; neighbours do not.
    EXPECT_EQ(Checksum({"l0_S1=95", "l0_P0=ABC", "l0_S0=120", "l0_P1=XY"}), c);
    EXPECT_NE(Checksum({"l0_P0=ABC", "l0_S0=120", "l0_S1=95", "l0_P1=XY"}), c);
    // Neighbours whose characters XOR to the same value swap unnoticed.
    EXPECT_EQ(Checksum({"ab", "ba"}), Checksum({"ba", "ab"}));
    // The "CRC" line is left out (it still counts for the parity of the lines after
    // it); "crc" and lines without "=" take part.
    EXPECT_EQ(Checksum({"l0_S0=120", "l0_P0=ABC", "l0_S1=95", "l0_P1=XY", "CRC=5"}), c);
    // Only a key spelled exactly "CRC" is left out.
    EXPECT_NE(Checksum({"l0_S0=120", "crc=5"}), Checksum({"l0_S0=120"}));
    EXPECT_NE(Checksum({"l0_S0=120", "junk"}), Checksum({"l0_S0=120"}));
    // The empty list: all ones through the mixing word.
    EXPECT_EQ(static_cast<uint32_t>(Checksum({})), 0xFFFFFFFFu ^ ChecksumMixTable[15]);
}

TEST(HighScoreFile, SavedFileLoadsQuietlyAndSavesTheSameAgain) {
    TempGameDir dir;
    World w;
    w.s.HighScoreList = {"level3_P0=ABC", "level3_S0=4200", "level3_SAYING=HELLO"};
    SaveHighScores(w.s);
    std::string first = dir.Read(kHighScoreFile);
    // Each line ends in CRLF, then "CRC=" and the decimal checksum of the lines without it.
    EXPECT_EQ(first, "level3_P0=ABC\r\nlevel3_S0=4200\r\nlevel3_SAYING=HELLO\r\nCRC=" +
                         std::to_string(Checksum({"level3_P0=ABC", "level3_S0=4200", "level3_SAYING=HELLO"})) + "\r\n");
    // A second save of the same list must give the same bytes.
    SaveHighScores(w.s);
    EXPECT_EQ(dir.Read(kHighScoreFile), first);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "orvel.hs.tmp"));

    World later;
    LoadHighScores(later.s);
    EXPECT_EQ(later.s.HighScoreList, w.s.HighScoreList);
    // A file whose CRC matches loads with no host event.
    EXPECT_TRUE(later.host.events.empty());
}

TEST(HighScoreFile, LinesEndAtCrLfOrCrLfAndNulEndsTheText) {
    TempGameDir dir;
    World w;
    Lines lines = {"a=1", "b=2", "", "c=3", "d=4"};
    int32_t crc = Checksum(lines);
    // CR, LF and CRLF each end a line. "\n\r\n" therefore yields an empty line, which the checksum
    // counts. The explicit length 6 keeps the NUL in the string, and reading stops there, so "e=5"
    // never loads.
    dir.Write(kHighScoreFile, "a=1\rb=2\n\r\nc=3\r\nd=4\nCRC=" + std::to_string(crc) + std::string("\0e=5\r\n", 6));
    LoadHighScores(w.s);
    // The loaded list keeps the file's CRC line.
    lines.push_back("CRC=" + std::to_string(crc));
    EXPECT_EQ(w.s.HighScoreList, lines);
    EXPECT_TRUE(w.host.events.empty());
}

TEST(HighScoreFile, TamperingPurgesWithAMessageOnlyWhenACrcWasGiven) {
    struct Case { const char* crcLine; bool message; };
    // All four fail the check and purge; only "CRC=12345" brings the message. A CRC of 0, an empty
    // one or none purges silently.
    for (Case c : {Case{"CRC=12345", true}, Case{"CRC=0", false}, Case{"CRC=", false}, Case{nullptr, false}}) {
        TempGameDir dir;
        std::string text = "level1_P0=ABC\r\nlevel1_S0=999\r\n";
        if (c.crcLine) text += std::string(c.crcLine) + "\r\n";
        dir.Write(kHighScoreFile, text);
        World w;
        LoadHighScores(w.s);
        std::vector<std::string> expected;
        if (c.message)
            expected.push_back("messagebox \"High score CRC error!\" \"Some jerk tried to hack the high score "
                               "table.\\x0DSo it is purged now. You may thank him.\"");
        EXPECT_EQ(w.host.events, expected) << (c.crcLine ? c.crcLine : "no CRC");
        // What remains is the CRC line for an empty list, both in memory and in the file.
        std::string crcOnly = "CRC=" + std::to_string(Checksum({}));
        EXPECT_EQ(w.s.HighScoreList, Lines{crcOnly});
        EXPECT_EQ(dir.Read(kHighScoreFile), crcOnly + "\r\n");
    }
}

TEST(HighScoreFile, OneChangedDigitIsCaught) {
    TempGameDir dir;
    World w;
    w.s.HighScoreList = {"level2_P0=JO", "level2_S0=1500"};
    SaveHighScores(w.s);
    std::string text = dir.Read(kHighScoreFile);
    // Changing one digit of the saved score must break the CRC.
    text.replace(text.find("1500"), 4, "9500");
    dir.Write(kHighScoreFile, text);
    World cheat;
    LoadHighScores(cheat.s);
    // One message, and a list cut down to its CRC line.
    EXPECT_EQ(cheat.host.events.size(), 1u);
    EXPECT_EQ(cheat.s.HighScoreList.size(), 1u);
}

TEST(HighScoreFile, MissingFileIsNoErrorAndAFailedSaveKeepsTheOldFile) {
    TempGameDir dir;
    World w;
    LoadHighScores(w.s);
    EXPECT_TRUE(w.s.HighScoreList.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / kHighScoreFile));

    // A directory in the file's place cannot be replaced: nothing is harmed.
    std::filesystem::create_directory(dir.path() / kHighScoreFile);
    w.s.HighScoreList = {"a=1"};
    SaveHighScores(w.s);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / kHighScoreFile));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "orvel.hs.tmp"));
}

}  // namespace
}  // namespace orvel
