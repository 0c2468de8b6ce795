#include <gtest/gtest.h>

#include "data/level_check.h"
#include "data/level_source.h"

namespace orvel {
namespace {

// A clean level: start, exit, a teleport pair, a beam, a key for its door, a sign
// for its text. `map` replaces rows 1.. (each 29 characters) when given.
std::string Level(const std::string& extra, std::vector<std::string> rows = {}) {
    std::vector<std::string> map = {
        "#############################",
        "#@....A.....a......!.!.....>#",
        "#.....1.[...................#",
    };
    for (size_t i = 0; i < rows.size(); ++i) map[1 + i] = rows[i];
    while (map.size() < 29) map.push_back("#############################");
    std::string text = "title \"CLEAN\"\ncode Q7XM\ntime 0\nhealth 250\nenergy 250\nzoom 6\npar 60\nmusic 8\n"
                       "done-music 9\nmap\n";
    for (const std::string& r : map) text += r + "\n";
    return text + "end\nactor Sign 2 2 text=0\ntext 0 \"Hello\"\n" + extra;
}

std::vector<Diagnostic> Check(const std::string& source) {
    ParsedSource p = ParseLevelSource(source);
    for (const Diagnostic& d : p.Errors) ADD_FAILURE() << d.Line << ": " << d.Message;
    return CheckLevel(p.Record, &p.Where);
}

TEST(LevelCheck, FindsNothingInACleanLevel) { EXPECT_TRUE(Check(Level("")).empty()); }

TEST(LevelCheck, ReportsWhatBreaksALevelAndWhatADesignerShouldKnow) {
    struct Case {
        std::string source;
        bool warning;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {Level("", {"#.....A.....a......!.!.....>#"}), false, 0, "no Start"},
        {Level("", {"#@....A.....a......!.!......#"}), false, 0, "no Exit"},
        {Level("", {"#@....A.....b......!.!.....>#"}), false, 12, "'A' has no partner 'a'"},
        {Level("", {"#@....A.....a......!.!.....>#", "#.....1.[.........A.........#"}), true, 12, "never arrived at"},
        {Level("", {"#@....A.....a......!...!...>#"}), true, 12, "beam post without a partner"},
        {Level("", {"#@....A.....a......!.!.....>#", "#.....1.[...@...............#"}), true, 12, "a second Start"},
        {Level("", {"#@....A.....a......!.!.....>#", "#.......[...................#"}), true, 13, "cyan door but no cyan key"},
        {Level("actor Roamer 30 2\n"), false, 43, "off the grid"},
        {Level("actor Boss 28 2\n"), false, 43, "covers 2 by 2"},
        {Level("actor Roamer 0 0\n"), true, 43, "blocking cell (Wall)"},
        {Level("actor Roamer 3 2 free\n"), true, 43, "without the Alive bit"},
        {Level("actor Sign 3 2 text=1\n"), true, 43, "does not have"},
        {Level("actor Sign 3 2 text=15\n"), true, 43, "never shown"},
        {Level("actor Target 3 2\n"), true, 0, "1 targets but only 0 crates"},
        {Level("text 1 \"" + std::string(60, 'x') + "\"\n"), true, 43, "60 characters"},
        {Level("text 1 \"1\\n2\\n3\\n4\\n5\\n6\"\n"), true, 43, "6 lines"},
        {Level("script\nloop: jmp loop\nend\n"), true, 44, "backward jump"},
        {Level("").replace(Level("").find("code Q7XM"), 9, "code value 1679616"), false, 2, "36^4 or more"},
        {Level("").replace(Level("").find("code Q7XM"), 9, "code AAAA"), true, 2, "shorter than 4"},
        {Level("").replace(Level("").find("health 250"), 10, "health 0"), false, 4, "starts dead"},
        {Level("").replace(Level("").find("par 60"), 6, "par 0"), true, 7, "time bonus"},
        {Level("").replace(Level("").find("music 8"), 7, "music 1"), true, 8, "death tune"},
        {Level("").replace(Level("").find("CLEAN"), 5, "Clean"), true, 1, "only capitals"},
    };
    for (const Case& c : cases) {
        std::vector<Diagnostic> found = Check(c.source);
        bool matched = false;
        for (const Diagnostic& d : found)
            if (d.Message.find(c.message) != std::string::npos) {
                matched = true;
                EXPECT_EQ(d.Warning, c.warning) << c.message;
                EXPECT_EQ(d.Line, c.line) << c.message;
            }
        EXPECT_TRUE(matched) << c.message << "; found " << (found.empty() ? "nothing" : found[0].Message);
    }
}

TEST(LevelCheck, LevelsSharingACodeHideOneAnother) {
    LevelRecord a, b, c;
    a.Code = 5;
    b.Code = 6;
    c.Code = 5;
    auto found = CheckPackCodes({{"a", &a, 2}, {"b", &b, 0}, {"c", &c, 7}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, 2u);
    EXPECT_EQ(found[0].second.Line, 7);
    EXPECT_FALSE(found[0].second.Warning);
    EXPECT_NE(found[0].second.Message.find("same code as level 0 (a)"), std::string::npos);
}

}  // namespace
}  // namespace orvel
