#include <gtest/gtest.h>

#include <filesystem>

#include "data/codes.h"
#include "data/level_record.h"
#include "data/level_source.h"
#include "level_files.h"

namespace orvel {
namespace {

// A level with a header, a legend and a map; `extra` is appended.
std::string Source(const std::string& extra, const std::string& map = "") {
    std::string rows;
    // The default map is 29 rows of 29 cells: the first row holds the start and the teleport A;
    // the last holds the exit, the teleport a and a closing quote character that the file's legend
    // maps to 39.
    if (map.empty()) {
        rows = "@....A.......................\n";
        for (int y = 1; y < 28; ++y) rows += "#############################\n";
        rows += ">a..........................'\n";
    } else {
        rows = map;
    }
    return "title \"T\"\ncode ABCD\ntime 90\nhealth 200\nenergy 150\nzoom 4\npar 60\nmusic 8\ndone-music 9\n"
           "legend\n'  39\nend\nmap\n" + rows + "end\n" + extra;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The text must contain from, because when find returns npos, std::string::replace throws
    // std::out_of_range.
    return text.replace(text.find(from), from.size(), to);
}

ParsedSource Parse(const std::string& text) {
    ParsedSource p = ParseLevelSource(text);
    // Diagnostics become non-fatal failures, so a test still checks the record that was read.
    for (const Diagnostic& d : p.Errors) ADD_FAILURE() << d.Line << ":" << d.Column << ": " << d.Message;
    return p;
}

TEST(LevelSource, ReadsHeaderMapActorsTextsAndScript) {
    // The texts exercise the backslash escapes for newline, quote and hex bytes, a UTF-8 é, and a
    // semicolon inside quotes, which stays text; a semicolon outside the quotes starts a comment.
    ParsedSource p = Parse(Source(
        "actor Hunter 3 4 dir=Left speed=2 counter=9 NearOnly Tracker\n"
        "actor Sign 5 6 text=1 free high=3\n"
        "text 0 \"Line one\\nline \\\"two\\\" \\xE9t\"\n"
        "text 1 \"caf\xC3\xA9 ; not a comment\"  ; a comment\n"
        "script\n        mov R1, 5\nend\n"
        "trailer 01 FF\n"));
    const LevelRecord& r = p.Record;
    EXPECT_EQ(r.Title, "T");
    EXPECT_EQ(r.Code, static_cast<uint32_t>(CodeValue("ABCD")));
    EXPECT_EQ(r.TimeLimit, 90);
    EXPECT_EQ(r.Health, 200);
    EXPECT_EQ(r.Energy, 150);
    EXPECT_EQ(r.Zoom, 4);
    EXPECT_EQ(r.ParTime, 60);
    EXPECT_EQ(r.MusicNo, 8);
    EXPECT_EQ(r.DoneMusicNo, 9);
    EXPECT_EQ(r.Cells[0], 7);              // @ Start, from the default legend
    EXPECT_EQ(r.Cells[5], 'A');            // a teleport letter stands for itself
    // 29 × 28 + 1 is row 28, column 1 of the 29-wide grid.
    EXPECT_EQ(r.Cells[29 * 28 + 1], 'a');
    EXPECT_EQ(r.Cells[29 * 28 + 28], 39);  // from the file's legend
    ASSERT_EQ(r.Actors.size(), 2u);
    // The type number sits in the low bits of the first field, with bits from the options above
    // it; speed=2 and counter=9 fill the last two fields, and the sign's text=1 lands in the last
    // one.
    EXPECT_EQ(r.Actors[0], (DiskActor{0x0800 | 0x0100 | 0x0080 | 3, 3, 4, 2, 9}));
    EXPECT_EQ(r.Actors[1], (DiskActor{0x3000 | 36, 5, 6, 0, 1}));
    ASSERT_EQ(r.Texts.size(), 2u);
    // Stored texts are compared through ScrambleText; the newline escape comes back as a carriage
    // return, and both the hex escape and the UTF-8 é come back as the single byte 0xE9.
    EXPECT_EQ(ScrambleText(r.Texts[0]), "Line one\rline \"two\" \xE9t");
    EXPECT_EQ(ScrambleText(r.Texts[1]), "caf\xE9 ; not a comment");
    // mov R1, 5 becomes one word, and two zero words end the stored script.
    EXPECT_EQ(r.Script, (std::vector<uint32_t>{0x02010005, 0, 0}));
    EXPECT_EQ(r.Trailer, (std::vector<uint8_t>{0x01, 0xFF}));
    EXPECT_EQ(p.Where.ActorLines, (std::vector<int>{44, 45}));
    EXPECT_EQ(p.Where.RowLine[0], 14);
    EXPECT_EQ(p.Where.ScriptLines, std::vector<int>{49});
}

TEST(LevelSource, RejectsMalformedSourcesNamingLineAndColumn) {
    struct Case {
        std::string text;
        int line;
        int column;
        const char* message;
    };
    std::string shortRow = "@...>\n";
    for (int y = 1; y < 29; ++y) shortRow += "#############################\n";
    std::string unknownChar = "@..>.......................Ω.\n";
    for (int y = 1; y < 29; ++y) unknownChar += "#############################\n";
    const Case cases[] = {
        {Source("", shortRow), 14, 1, "29 cells; this one has 5"},
        {Source("", unknownChar), 14, 28, "'Ω' is in no legend"},
        {Source("", "@>\nend\n"), 14, 1, "29 cells"},
        {Source("text 1 \"x\"\n"), 44, 6, "text 0 comes next"},
        {Source("text 0 \"\"\n"), 44, 8, "cannot be empty"},
        {Source("text 0 \"open\n"), 44, 8, "no closing"},
        {Source("text 0 \"bad \\q\"\n"), 44, 13, "unknown escape"},
        {Source("actor Ghost 1 1\n"), 44, 7, "unknown actor type"},
        {Source("actor Hunter 1 70000\n"), 44, 16, "outside 0..65535"},
        {Source("actor Hunter 1 1 shiny\n"), 44, 18, "unknown actor flag"},
        {Source("actor Roamer 1 1 text=2\n"), 44, 18, "belongs to signs"},
        {Source("health 3\n"), 44, 1, "given already on line 4"},
        {Source("speed 3\n"), 44, 1, "unknown line"},
        {Source("script\n  mov R1, R99\nend\n"), 45, 11, "16 registers"},
        {Source("script\n  mov R1, 1\n"), 44, 0, "no 'end'"},
        {Replaced(Source(""), "zoom 4", "zoom 256"), 6, 6, "outside 0..255"},
        {Replaced(Source(""), "code ABCD", "code abcd"), 2, 6, "four capital letters"},
        {Replaced(Source(""), "'  39", "x  Wall"), 11, 1, "letters stand for teleports"},
        {Replaced(Source(""), "'  39", "'  Lava"), 11, 4, "unknown cell type"},
        {Replaced(Source(""), "title \"T\"\n", ""), 0, 0, "no 'title' line"},
        {Source("") + "\xFF\n", 44, 1, "not UTF-8"},
    };
    for (const Case& c : cases) {
        ParsedSource p = ParseLevelSource(c.text);
        ASSERT_FALSE(p.Errors.empty()) << c.message;
        const Diagnostic& d = p.Errors.front();
        EXPECT_EQ(d.Line, c.line) << c.message;
        EXPECT_EQ(d.Column, c.column) << c.message;
        EXPECT_NE(d.Message.find(c.message), std::string::npos) << c.message << " / " << d.Message;
    }
}

// A record with every field filled at random, as a damaged or hand-made file might hold.
LevelRecord RandomRecord(uint32_t& seed) {
    // A linear congruential step, then (seed × n) >> 32 scales the 32-bit state to 0..n-1; for
    // example, seed 0x80000000 with n 256 gives 128.
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<uint32_t>((uint64_t{seed} * n) >> 32);
    };
    LevelRecord r;
    r.TimeLimit = static_cast<int32_t>(next(0xFFFFFFFF));
    r.Health = static_cast<uint8_t>(next(256));
    r.Energy = static_cast<uint8_t>(next(256));
    r.Zoom = static_cast<uint8_t>(next(256));
    for (uint8_t& c : r.Cells) c = static_cast<uint8_t>(next(256));
    r.Code = next(1 << 24);
    for (uint32_t i = next(256); i > 0; --i) r.Title += static_cast<char>(next(256));
    for (uint32_t i = next(256); i > 0; --i)
        r.Actors.push_back({static_cast<uint16_t>(next(65536)), static_cast<uint16_t>(next(65536)),
                            static_cast<uint16_t>(next(65536)), static_cast<uint8_t>(next(256)), static_cast<uint8_t>(next(256))});
    // Up to 1099 words; about a quarter have a top byte below 64 over 20 random low bits, and the
    // rest take any value.
    std::vector<uint32_t> words(next(1100));
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = next(4) == 0 ? next(64) << 24 | next(1 << 20) : next(0xFFFFFFFF);
        // A zero that comes first or follows another zero becomes 1, so the words hold no zero
        // pair like the one that ends a stored script.
        if (words[i] == 0 && (i == 0 || words[i - 1] == 0)) words[i] = 1;
    }
    // At most 1023 words go to TerminatedScript.
    if (words.size() > 1023) words.resize(1023);
    r.Script = TerminatedScript(words);
    for (uint32_t j = next(17); j > 0; --j) {
        std::string t(1 + next(255), ' ');
        for (char& ch : t) ch = static_cast<char>(next(256));
        r.Texts.push_back(t);
    }
    r.ParTime = static_cast<int16_t>(next(65536));
    r.MusicNo = static_cast<uint8_t>(next(256));
    r.DoneMusicNo = static_cast<uint8_t>(next(256));
    // Adds a trailer in about one record of three, up to 39 bytes long.
    for (uint32_t i = next(3) == 0 ? next(40) : 0; i > 0; --i) r.Trailer.push_back(static_cast<uint8_t>(next(256)));
    return r;
}

TEST(LevelSource, BytesToSourceToBytesIsExact) {
    uint32_t seed = 2024;
    for (int i = 0; i < 40; ++i) {
        LevelRecord r = RandomRecord(seed);
        std::vector<uint8_t> bytes = SerializeLevelRecord(r);
        ParsedRecord read = ParseLevelRecord(bytes);
        ASSERT_FALSE(read.Truncated);
        // Bytes after End go back in as the trailer, so the final comparison covers them too.
        read.Record.Trailer.assign(bytes.begin() + static_cast<std::ptrdiff_t>(read.End), bytes.end());
        std::string text = WriteLevelSource(read.Record);
        ParsedSource back = ParseLevelSource(text);
        // The streamed message is built only on failure, when Errors is not empty.
        ASSERT_TRUE(back.Errors.empty()) << back.Errors[0].Line << ": " << back.Errors[0].Message;
        ASSERT_EQ(SerializeLevelRecord(back.Record), bytes) << i;
    }
}

TEST(LevelSource, TheGamesLevelsSurviveSourceToBytesToSource) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORVEL_SOURCE_DIR "/content/levels")) {
        if (entry.path().extension() != ".lvl") continue;
        ++count;
        ParsedSource first = Parse(test::ReadText(entry.path().string()));
        std::string dumped = WriteLevelSource(first.Record);
        ParsedSource second = Parse(dumped);
        EXPECT_EQ(second.Record, first.Record) << entry.path();
        // Writing the reparsed record must give the same text again.
        EXPECT_EQ(WriteLevelSource(second.Record), dumped) << entry.path();
    }
    // The count must be exactly 16, so adding or removing a level file shows up here.
    EXPECT_EQ(count, 16);
}

}  // namespace
}  // namespace orvel
