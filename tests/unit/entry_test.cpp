#include <gtest/gtest.h>

#include "data/highscores.h"
#include "menu_fixture.h"
#include "ui/entry.h"

namespace orvel {
namespace {

using test::MenuWorld;

// An entry screen entered the way the game enters it.
struct EntryWorld : MenuWorld {
    explicit EntryWorld(uint8_t screen) : MenuWorld(ScreenId::MainMenu) {
        s.LevelNumber = 2;
        s.HighScoreRank = 3;
        s.HighScoreKey = "level2";
        SetScreen(s, screen);
        host.events.clear();
    }
    std::pair<int, int> Highlight() const { return {s.PlayerX, s.PlayerY}; }
};

TEST(Entry, TypedKeysFindTheirKeyAndTheLastOneConfirms) {
    EntryWorld w(ScreenId::Initials);
    w.Type("A");
    EXPECT_EQ(w.Highlight(), std::make_pair(0, 2));
    EXPECT_EQ(w.s.EntryText, "A");
    EXPECT_EQ(w.Sounds(), (std::vector<int>{46}));
    w.Type("7");
    EXPECT_EQ(w.Highlight(), std::make_pair(6, 0));
    w.Key(100);  // keypad 4
    EXPECT_EQ(w.s.EntryText, "A74");
    EXPECT_EQ(w.Highlight(), std::make_pair(7, 3));  // full: on the confirm key
    w.Type("Z");  // a fourth letter confirms instead of being added
    EXPECT_EQ(w.s.Screen, ScreenId::HighScores);
    EXPECT_EQ(HighScoreValue(w.s, "level2_P3"), "A74");
}

TEST(Entry, ACodeHoldsFourCharacters) {
    EntryWorld w(ScreenId::CodeEntry);
    w.Type("AB12");
    EXPECT_EQ(w.s.EntryText, "AB12");
    EXPECT_EQ(w.Highlight(), std::make_pair(7, 3));
}

TEST(Entry, ConfirmAndDeleteKeys) {
    // Enter on the confirm key with nothing typed confirms an empty entry.
    EntryWorld confirm(ScreenId::Initials);
    confirm.s.PlayerX = 7;
    confirm.s.PlayerY = 3;
    confirm.Key(Vk::Enter);
    EXPECT_EQ(confirm.s.Screen, ScreenId::HighScores);

    // Enter on the delete key with nothing typed types its space.
    EntryWorld space(ScreenId::Initials);
    space.s.PlayerX = 10;
    space.Key(Vk::Space);
    EXPECT_EQ(space.s.EntryText, " ");
    // ...and with text it deletes.
    space.Type("Q");
    space.s.PlayerX = 10;
    space.s.PlayerY = 0;
    space.host.events.clear();
    space.Key(Vk::Enter);
    EXPECT_EQ(space.s.EntryText, " ");
    EXPECT_EQ(space.Sounds(), (std::vector<int>{46, 47}));  // Enter's click, then the delete

    // Backspace deletes and goes to the delete key; on an empty code it leaves.
    EntryWorld code(ScreenId::CodeEntry);
    code.Type("AB");
    code.Key(Vk::Backspace);
    EXPECT_EQ(code.s.EntryText, "A");
    EXPECT_EQ(code.Highlight(), std::make_pair(10, 0));
    code.Key(Vk::Backspace);
    code.Key(Vk::Backspace);
    EXPECT_EQ(code.s.Screen, ScreenId::MainMenu);
    EXPECT_EQ(code.s.MenuCursor, 2);

    EntryWorld initials(ScreenId::Initials);
    initials.Key(Vk::Backspace);
    EXPECT_EQ(initials.s.Screen, ScreenId::Initials);
}

TEST(Entry, SpaceActsOnTheHighlightExceptOnTheSaying) {
    EntryWorld code(ScreenId::CodeEntry);
    code.s.PlayerX = 2;
    code.s.PlayerY = 1;
    code.Key(Vk::Space);
    EXPECT_EQ(code.s.EntryText, "E");

    EntryWorld saying(ScreenId::Saying);
    saying.s.PlayerX = 2;
    saying.s.PlayerY = 1;
    saying.Key(Vk::Space);
    EXPECT_EQ(saying.s.EntryText, " ");
}

TEST(Entry, SayingTypesPunctuationAndShiftedDigits) {
    struct Case { uint16_t key; uint8_t shift; char c; };
    for (Case c : {Case{'2', Mod::Shift, '@'}, Case{'0', Mod::Shift, ')'}, Case{'1', Mod::Shift, '!'},
                   Case{'5', 0, '5'}, Case{Vk::Comma, 0, ','}, Case{Vk::Comma, Mod::Shift, '>'},
                   Case{Vk::Minus, Mod::Shift, '_'}, Case{Vk::Slash, Mod::Shift, '?'}, Case{Vk::Quote, 0, '\''},
                   Case{Vk::Quote, Mod::Shift, '"'}, Case{110, 0, '.'}, Case{110, Mod::Shift, '<'},
                   Case{'K', Mod::Shift, 'K'}}) {
        EntryWorld w(ScreenId::Saying);
        w.Key(c.key, c.shift);
        EXPECT_EQ(w.s.EntryText, std::string(1, c.c)) << c.key << " " << int(c.shift);
    }
    // A shifted digit still moves the highlight to the digit's key.
    EntryWorld w(ScreenId::Saying);
    w.Key('2', Mod::Shift);
    EXPECT_EQ(w.Highlight(), std::make_pair(1, 0));
    // Elsewhere punctuation is not typed.
    EntryWorld initials(ScreenId::Initials);
    initials.Key(Vk::Comma);
    initials.Key('2', Mod::Shift);
    EXPECT_EQ(initials.s.EntryText, "2");
}

TEST(Entry, SayingHoldsThirtyTwoCharacters) {
    EntryWorld w(ScreenId::Saying);
    w.Type(std::string(32, 'O'));
    EXPECT_EQ(w.s.EntryText.size(), 32u);
    EXPECT_EQ(w.Highlight(), std::make_pair(7, 3));
    w.host.events.clear();
    w.Type("P");  // the highlight moved off the confirm key: refused, not confirmed
    EXPECT_EQ(w.s.EntryText, std::string(32, 'O'));
    auto sounds = w.Sounds();
    EXPECT_EQ(sounds.front(), 45);
    EXPECT_EQ(w.s.Screen, ScreenId::Saying);
}

TEST(Entry, HighlightWrapsAndClampsToItsRow) {
    struct Case { int x, y; uint16_t key; int toX, toY; };
    for (Case c : {Case{0, 2, Vk::Left, 8, 2}, Case{8, 2, Vk::Right, 0, 2}, Case{9, 1, Vk::Up, 9, 0},
                   Case{10, 0, Vk::Down, 9, 1}, Case{8, 2, Vk::Down, 7, 3}, Case{3, 0, Vk::Up, 3, 3},
                   Case{3, 3, Vk::Down, 3, 0}, Case{4, 1, Vk::End, 9, 1}, Case{4, 1, Vk::Home, 0, 1}}) {
        EntryWorld w(ScreenId::CodeEntry);
        w.s.PlayerX = static_cast<uint8_t>(c.x);
        w.s.PlayerY = static_cast<uint8_t>(c.y);
        w.Key(c.key);
        EXPECT_EQ(w.Highlight(), std::make_pair(c.toX, c.toY)) << c.x << "," << c.y << " key " << c.key;
        EXPECT_EQ(w.Sounds(), std::vector<int>{44});
        EXPECT_EQ(w.s.CountdownTimers[Slot::EndOfLevel], 24);
    }
    // The slide starts from the old key; the drawing halves it.
    EntryWorld w(ScreenId::CodeEntry);
    w.Key(Vk::Down);
    EXPECT_EQ(w.s.OffsetY, 24 / 2);
    EXPECT_EQ(w.s.OffsetX, 4 / 2);
}

}  // namespace
}  // namespace orvel
