// orvel-sim's parsers and field registry: the forms scripts may write, and the
// forms that must be refused rather than misread.
#include <gtest/gtest.h>

#include <string>

#include "host/headless_host.h"
#include "sim/fields.h"
#include "sim/keys.h"

namespace orvel::sim {

// Key names ignore case. Single letters map to uppercase codes and digits to their ASCII codes.
// Num0..Num9 map to 96..105 and F1..F12 to 112..123. The modifiers OR into shift as Shift 1, Alt 2
// and Ctrl 4, so all three give 7. "vk:" takes a raw decimal or hex code up to 65535.
TEST(SimKeys, ReadsNamesModifiersAndNumbers) {
    struct Case {
        const char* text;
        uint16_t key;
        uint8_t shift;
    };
    const Case cases[] = {
        {"Enter", 13, 0},        {"escape", 27, 0},       {"Shift+A", 65, 1},     {"a", 65, 0},
        {"7", 55, 0},            {"Num0", 96, 0},         {"num9", 105, 0},       {"Decimal", 110, 0},
        {"F1", 112, 0},          {"F12", 123, 0},         {"Quote", 222, 0},      {"PageDown", 34, 0},
        {"Ctrl+Alt+Shift+Z", 90, 7}, {"Alt+vk:0x41", 65, 2}, {"vk:300", 300, 0},  {"vk:0", 0, 0},
    };
    for (const Case& c : cases) {
        auto press = ParseKey(c.text);
        ASSERT_TRUE(press) << c.text;
        EXPECT_EQ(press->key, c.key) << c.text;
        EXPECT_EQ(press->shift, c.shift) << c.text;
    }
}

TEST(SimKeys, RefusesUnknownAndMalformedKeys) {
    // Refused: an empty or dangling '+', a modifier with no key, an unknown modifier, near-miss
    // names, function keys outside 1..12 or with a leading zero, Num10, vk codes that are missing,
    // negative, over 65535 or not numeric, and multi-character text that is not a name.
    for (const char* text : {"", "Shift+", "+A", "Meta+A", "Shift+Shift", "Entr", "F0", "F01", "F13", "Num10",
                             "vk:", "vk:-1", "vk:65536", "vk:x", "AB", " ", "-"})
        EXPECT_FALSE(ParseKey(text)) << '"' << text << '"';
}

TEST(SimKeys, TypesLettersDigitsAndSpaceOnly) {
    // Lowercase letters give the same code as uppercase. Only letters, digits and space have a
    // key; punctuation, tab, NUL and bytes above 127 give nothing.
    EXPECT_EQ(KeyForChar('a'), 65);
    EXPECT_EQ(KeyForChar('Z'), 90);
    EXPECT_EQ(KeyForChar('0'), 48);
    EXPECT_EQ(KeyForChar(' '), 32);
    for (char c : {'-', '\t', '.', '\0', '\xE9'}) EXPECT_FALSE(KeyForChar(c)) << int(c);
}

// The result is wide enough to hold both INT32_MIN and UINT32_MAX. A '-' sign is allowed only on
// decimal, never with 0x. '+', surrounding spaces, exponents and values too large to hold are
// refused.
TEST(SimValues, ParsesDecimalAndHexIntegers) {
    EXPECT_EQ(ParseInteger("0"), 0);
    EXPECT_EQ(ParseInteger("-2147483648"), -2147483648LL);
    EXPECT_EQ(ParseInteger("4294967295"), 4294967295LL);
    EXPECT_EQ(ParseInteger("0x1F"), 31);
    EXPECT_EQ(ParseInteger("0XfF"), 255);
    for (const char* bad : {"", "-", "+5", "5a", " 5", "5 ", "0x", "0x-1", "-0x5", "1e3", "99999999999999999999"})
        EXPECT_FALSE(ParseInteger(bad)) << '"' << bad << '"';
}

// The round trip over all 256 byte values shows every byte survives quoting. A \x escape takes
// exactly two hex digits of either case. Refused: unquoted or half-quoted text, single quotes, a
// bare inner quote, unknown escapes such as \q, short or non-hex \x, and a trailing lone
// backslash.
TEST(SimValues, UnquoteInvertsQuoteStringForEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(Unquote(QuoteString(all)), all);
    EXPECT_EQ(Unquote("\"\\x4a\\x4B\""), "JK");
    for (const char* bad : {"", "\"", "abc", "\"abc", "abc\"", "\"a\"b\"", "\"\\q\"", "\"\\x4\"", "\"\\xZZ\"",
                            "\"\\\"", "'a'"})
        EXPECT_FALSE(Unquote(bad)) << bad;
}

TEST(SimValues, ColoursAreSixHexDigits) {
    // Each channel is printed as two uppercase hex digits. Parsing needs exactly six hex digits in
    // either case, with no '#'.
    EXPECT_EQ(FormatRgb(Rgb{0x0A, 0xBC, 0xFF}), "0ABCFF");
    EXPECT_EQ(ParseRgb("0abcff"), (Rgb{0x0A, 0xBC, 0xFF}));
    for (const char* bad : {"", "12345", "1234567", "12345G", "#12345"}) EXPECT_FALSE(ParseRgb(bad)) << bad;
}

class SimFields : public ::testing::Test {
protected:
    // Points the state's host at this HeadlessHost so that fields stored on the host, such as
    // Interval, reach it through the same Target.
    SimFields() { state.host = &host; }
    Target T() { return Target{state, host}; }
    // Asserts that a single-field get yields exactly one line, and returns "" when it does not, so
    // a failing case cannot index an empty vector.
    std::string Get(const char* name) {
        auto lines = GetField(T(), name);
        EXPECT_EQ(lines.size(), 1u) << name;
        return lines.empty() ? "" : lines[0];
    }

    HeadlessHost host;
    GameState state;
};

TEST_F(SimFields, SetThenGetPrintsTheCanonicalForm) {
    struct Case {
        const char* name;
        const char* value;
        const char* printed;
    };
    // The printed form is canonical. Leading zeros in an index are dropped (014 becomes 14).
    // Unsigned fields print unsigned (0xFFFFFFFF becomes 4294967295). Colours print in uppercase.
    // Strings are re-quoted with escapes. A 32-character EntryText is accepted, while the
    // 33-character one below is refused.
    const Case cases[] = {
        {"Screen", "255", "Screen=255"},
        {"TickCounter", "-2147483648", "TickCounter=-2147483648"},
        {"ParTime", "-32768", "ParTime=-32768"},
        {"GameFlags", "0xFFFFFFFF", "GameFlags=4294967295"},
        {"FadeState", "65535", "FadeState=65535"},
        {"CountdownTimers[014]", "-1", "CountdownTimers[14]=-1"},
        {"CellFlags[28,0]", "7", "CellFlags[28,0]=7"},
        {"Actor[255].SubY", "-3", "Actor[255].SubY=-3"},
        {"Actor[3].Speed", "200", "Actor[3].Speed=200"},
        {"LevelTexts[15]", "\"a \\x00\\\"\"", "LevelTexts[15]=\"a \\x00\\\"\""},
        {"EntryText", "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\"", "EntryText=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\""},
        {"Palette[7]", "abcdef", "Palette[7]=ABCDEF"},
        {"PenColour", "010203", "PenColour=010203"},
        {"FillStyle", "1", "FillStyle=1"},
        {"TimerEnabled", "1", "TimerEnabled=1"},
        {"Clock", "-5", "Clock=-5"},
        {"Interval", "4294967295", "Interval=4294967295"},
    };
    for (const Case& c : cases) {
        SetField(T(), c.name, c.value);
        EXPECT_EQ(Get(c.name), c.printed);
    }
}

TEST_F(SimFields, NamesReachTheRightStorage) {
    // A two-part index [x,y] addresses CellTypes at x + kGridSize * y; here 2 + kGridSize * 1.
    SetField(T(), "CellTypes[2,1]", "9");
    EXPECT_EQ(state.CellTypes[2 + kGridSize * 1], 9);
    SetField(T(), "Actor[4].X", "-7");
    EXPECT_EQ(state.Actor[4].X, -7);
    SetField(T(), "Interval", "64");
    EXPECT_EQ(host.TimerInterval(), 64u);
    state.LoadedPicture.Height = 33;
    EXPECT_EQ(Get("LoadedPicture.Height"), "LoadedPicture.Height=33");
}

TEST_F(SimFields, HighScoreListGrowsByItsCountAndPrintsWhole) {
    // Setting Count resizes the list, and new entries start as empty strings. Getting the bare
    // name prints the count line and then every entry. Once Count is 0, index 0 is out of range.
    SetField(T(), "HighScoreList.Count", "2");
    SetField(T(), "HighScoreList[1]", "\"L1_P0=ABC\"");
    std::vector<std::string> expected = {"HighScoreList.Count=2", "HighScoreList[0]=\"\"",
                                         "HighScoreList[1]=\"L1_P0=ABC\""};
    EXPECT_EQ(GetField(T(), "HighScoreList"), expected);
    SetField(T(), "HighScoreList.Count", "0");
    EXPECT_THROW(GetField(T(), "HighScoreList[0]"), SimError);
}

TEST_F(SimFields, RefusesBadNamesIndicesAndValues) {
    struct Case {
        const char* name;
        const char* value;  // nullptr: a get
    };
    // Refused cases: unknown or unexposed names, an index on a scalar field, an array without an
    // index, indices past the end (CountdownTimers has 15 entries; the first grid coordinate
    // accepts 28 but not 29), malformed brackets, values outside the field's type, 0/1 fields
    // given 2, read-only fields, and list entries past Count.
    const Case cases[] = {
        {"Nope", nullptr},           {"FrameBuffer[0]", nullptr},  {"host", nullptr},
        {"Screen[0]", nullptr},      {"CountdownTimers", nullptr}, {"CountdownTimers[15]", nullptr},
        {"CountdownTimers[-1]", nullptr}, {"CellTypes[29,0]", nullptr}, {"CellTypes[1]", nullptr},
        {"Actor[256].X", nullptr},   {"Actor[0].Z", nullptr},      {"Actor[0]", nullptr},
        {"Screen]", nullptr},        {"Palette[1", nullptr},       {"[1]", nullptr},
        {"Actor[0].", nullptr},      {"Palette[x]", nullptr},      {"Palette[1,]", nullptr},
        {"Screen", "256"},           {"Screen", "-1"},             {"Screen", ""},
        {"PlayerTrail[0]", "65536"}, {"GameFlags", "-1"},          {"Health", "2147483648"},
        {"EntryText", "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456\""},    {"LevelTitle", "unquoted"},
        {"Palette[0]", "12345"},     {"FillStyle", "2"},           {"TimerEnabled", "2"},
        {"LoadedPicture.Width", "5"}, {"HighScoreList.Count", "-1"}, {"HighScoreList[0]", "\"x\""},
    };
    for (const Case& c : cases) {
        if (c.value)
            EXPECT_THROW(SetField(T(), c.name, c.value), SimError) << c.name << " " << c.value;
        else
            EXPECT_THROW(GetField(T(), c.name), SimError) << c.name;
    }
    // None of the refused sets changed the state.
    EXPECT_EQ(state.Screen, 0);
    EXPECT_EQ(state.EntryText, "");
}

TEST_F(SimFields, ErrorsSayWhatIsWrong) {
    auto message = [&](const char* name, const char* value) {
        try {
            // A null value makes the call a get; its result is discarded because only the thrown
            // message matters here.
            value ? SetField(T(), name, value) : (void)GetField(T(), name);
        } catch (const SimError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message("Nope", nullptr), "unknown field \"Nope\"");
    EXPECT_EQ(message("CountdownTimers[15]", nullptr), "index 15 out of range 0..14");
    EXPECT_EQ(message("Screen", "256"), "bad value 256 for Screen");
    EXPECT_EQ(message("LoadedPicture.Width", "5"), "LoadedPicture.Width is read-only");
}

}  // namespace orvel::sim
