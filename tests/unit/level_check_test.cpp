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

// Every message a source gives, from reading it and (when it reads) from the checks.
std::vector<Diagnostic> AllMessages(const std::string& source) {
    ParsedSource p = ParseLevelSource(source);
    if (!p.Errors.empty()) return p.Errors;
    return CheckLevel(p.Record, &p.Where);
}

// The usual mistakes of a designer, each told once, at its cause, and nothing more.
TEST(LevelCheck, EachMistakeGivesOneMessageAtItsCause) {
    const std::string clean = Level("");
    auto without = [&](const std::string& from, const std::string& to) {
        std::string s = clean;
        return s.replace(s.find(from), from.size(), to);
    };
    const std::string script = "script\n        mov R1, 5\n        mov R2, 6\n        stop\nend\n";
    struct Case {
        std::string source;
        int line;
        const char* message;  // nullptr: no message at all
    };
    const Case cases[] = {
        // The map's 'end' forgotten: one message where the next part begins.
        {without("#############################\nend\n", "#############################\n"), 40,
         "the map (line 10) has no 'end' before this line"},
        // A misspelt section name: its lines up to 'end' are not read one by one.
        {Level("scirpt\n        mov R1, 5\n        add R1, 2\nloop:   jmp loop\nend\n"), 43,
         "unknown line 'scirpt'; did you mean 'script'?"},
        {Level("helth 200\n"), 43, "unknown line 'helth'; did you mean 'health'?"},
        // A row one cell short is that row's fault, not a missing row.
        {without("#.....1.[...................#", "#.....1.[..................#"), 13,
         "a map row has 29 cells; this one has 28"},
        // An unknown name in the first instruction is that, not an early end of the script.
        {Level("script\n        mov R1, DOOR_X\n        stop\nend\n"), 44, "unknown name 'DOOR_X'"},
        // An editor's byte-order mark is no part of the level.
        {"\xEF\xBB\xBF" + clean, 0, nullptr},
        {Level("actor Roamer 3 2 dir=Lft\n"), 43, "unknown direction 'Lft'; write Up, Right, Down, Left or a number 0..3"},
        {Level("script\n        jmp 2000\nend\n"), 44, "a jump to 2000, outside the program (1..3)"},
        {Level("script\n        mov R1, 5\n        jmp 500\n        stop\nend\n"), 45,
         "a jump to 500, outside the program (1..4)"},
        {Level("script\nback:   jr back2\nend\n"), 44, "unknown name 'back2'"},
        {Level("script\n        erase 2000\n        stop\nend\n"), 44, "the count is taken modulo 1024"},
        {Level("script\n        mov R1, 5\n        erase 3\n        stop\nend\n"), 45,
         "erase 3 reaches back past the program's start: instruction 2 has 1 before it"},
        {Level(script), 0, nullptr},
        // What build used to write without a word.
        {without("#@....A", "#.....A"), 0, "the level has no Start cell"},
        {without(".....>#", "......#"), 0, "the level has no Exit cell"},
        {without("health 250", "health 0"), 4, "health 0: the hero starts dead"},
        {Level("actor Roamer 30 2\n"), 43, "actor 1: Roamer at (30, 2) is off the grid"},
        {without("A.....a", "A......"), 12, "teleport 'A' has no partner 'a'"},
    };
    for (const Case& c : cases) {
        std::vector<Diagnostic> found = AllMessages(c.source);
        std::string all;
        for (const Diagnostic& d : found) all += "\n  " + std::to_string(d.Line) + ": " + d.Message;
        if (!c.message) {
            EXPECT_TRUE(found.empty()) << "expected nothing, found:" << all;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.message << "; found:" << all;
        EXPECT_NE(found[0].Message.find(c.message), std::string::npos) << c.message << "; found:" << all;
        EXPECT_EQ(found[0].Line, c.line) << c.message;
        EXPECT_FALSE(found[0].Warning) << c.message;
    }
}

// The code search: the pack first (a higher level winning), then the files by name.
TEST(LevelCheck, ACodeTakenBeforeHidesTheLevelInBothDirections) {
    auto pack = [](int k, uint32_t code) { return CodeHolder{"pack level " + std::to_string(k), code, k, "", false, 0}; };
    auto file = [](const std::string& name, uint32_t code, bool checked) {
        return CodeHolder{name, code, -1, name, checked, checked ? 2 : 0};
    };
    struct Case {
        std::vector<CodeHolder> levels;
        size_t at;  // the checked level told about; SIZE_MAX: nothing
        const char* message;
    };
    const Case cases[] = {
        {{pack(2, 7), pack(3, 5), file("mine.map", 5, true)}, 2, "code FAAA belongs to pack level 3: this level can never be reached"},
        {{file("a.map", 5, false), file("mine.map", 5, true)}, 1, "code FAAA belongs to a.map: this level can never be reached"},
        {{file("mine.map", 5, true), file("z.map", 5, false)}, 0, "code FAAA is also the code of z.map, which the code search then never reaches"},
        {{file("mine.map", 5, true), file("z.map", 6, false), pack(1, 7)}, SIZE_MAX, nullptr},
        {{pack(3, 5), pack(9, 5)}, SIZE_MAX, nullptr},  // neither checked
    };
    for (const Case& c : cases) {
        auto found = CheckCodes(c.levels);
        if (!c.message) {
            EXPECT_TRUE(found.empty()) << found[0].second.Message;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.message;
        EXPECT_EQ(found[0].first, c.at);
        EXPECT_EQ(found[0].second.Message, c.message);
        EXPECT_EQ(found[0].second.Line, 2);
        EXPECT_FALSE(found[0].second.Warning);
    }
    // Two pack levels checked together: the higher one is typed, the lower only played.
    CodeHolder three = pack(3, 5), nine = pack(9, 5);
    three.Checked = nine.Checked = true;
    auto found = CheckCodes({three, nine});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, 0u);
    EXPECT_EQ(found[0].second.Message, "code FAAA belongs to pack level 9: typing it starts level 9, never level 3");
}

}  // namespace
}  // namespace orvel
