/*
 * Drives the menu and title screens through MenuWorld. It checks labels, captions, item rows, the
 * sliding bar, and the zoom-in and title scales. It also checks what each key does: the screen it
 * leads to, cursor and level changes, samples played and close requests. Each case builds its own
 * MenuWorld, so no state carries between cases. Keys go through Key, where an exception ends only
 * that key, and Sounds reads and clears the samples played.
 */
#include <gtest/gtest.h>

#include "app/clock.h"
#include "menu_fixture.h"
#include "ui/menu.h"
#include "ui/title.h"

namespace orvel {
namespace {

using test::MenuWorld;

TEST(MenuTexts, FirstMainMenuItemFollowsTheGameInProgress) {
    struct Case { uint8_t level; int32_t health; const char* label; };
    // Levels 0 and 1 offer the intro whatever the health; at level 5, the health decides between
    // start and resume.
    for (Case c : {Case{0, 0, "INTRO"}, Case{1, 80, "INTRO"}, Case{5, 0, "START GAME"}, Case{5, 80, "RESUME GAME"},
                   Case{16, 0, "START GAME"}}) {
        MenuWorld w;
        w.s.LevelNumber = c.level;
        w.s.Health = c.health;
        EXPECT_EQ(MainMenuLabel(w.s, 0), c.label) << int(c.level) << " " << c.health;
    }
    MenuWorld w;
    EXPECT_EQ(MainMenuLabel(w.s, 6), "EXIT");
    EXPECT_EQ(NewGameLabel(w.s, 1), "TUTORIAL");
    w.s.LevelNumber = 7;
    EXPECT_EQ(NewGameLabel(w.s, 1), "RESTART LEVEL 7");
}

TEST(MenuTexts, HeaderCaptionNamesTheLevelOrTheScreen) {
    struct Case { uint8_t screen; uint8_t level; int32_t cursor; const char* caption; };
    // On screen 7 the caption follows MenuCursor, not LevelNumber: 0 is the tutorial, 15 a level,
    // and 16 the user level's name in capitals; on screen 1 it follows LevelNumber.
    for (Case c : {Case{7, 3, 0, "TUTORIAL"}, Case{7, 3, 15, "LEVEL 15"}, Case{1, 4, 6, "LEVEL 4"},
                   Case{1, 0, 6, "TUTORIAL"}, Case{7, 16, 16, "MY_LEVEL.MAP"}, Case{5, 4, 0, "SETTINGS"},
                   Case{6, 4, 0, " CREDITS"}, Case{13, 1, 0, "INTRO"}}) {
        MenuWorld w(c.screen);
        w.s.LevelNumber = c.level;
        w.s.MenuCursor = c.cursor;
        w.s.UserLevelName = "my_level.map";
        EXPECT_EQ(HeaderCaption(w.s), c.caption) << int(c.screen) << " " << c.cursor;
    }
}

TEST(MenuList, ItemRowsPerScreen) {
    MenuWorld main;
    EXPECT_EQ(MenuItemY(main.s, 0), 95);
    // Main menu rows are 16 pixels apart: 95 + 6 × 16 = 191.
    EXPECT_EQ(MenuItemY(main.s, 6), 191);
    MenuWorld newGame(ScreenId::NewGame);
    EXPECT_EQ(MenuItemY(newGame.s, 1), 126);
    MenuWorld settings(ScreenId::Settings);
    std::vector<int32_t> rows;
    for (int i = 0; i < 7; ++i) rows.push_back(MenuItemY(settings.s, i));
    // Settings rows are 16 apart, with an extra 8 between the third and fourth rows (119 to 143).
    EXPECT_EQ(rows, (std::vector<int32_t>{87, 103, 119, 143, 159, 175, 191}));
}

// The bar's colour under its right end, away from the item's text.
Rgb BarColour(MenuWorld& w, int32_t y) { return w.s.Palette[w.s.FrameBuffer[y * kScreenWidth + 305]]; }

TEST(MenuList, WrapSlidesTheBarInDarkThenBright) {
    MenuWorld w;
    w.s.MenuCursor = 0;
    w.Key(Vk::Up);
    EXPECT_EQ(w.s.MenuCursor, 6);
    EXPECT_EQ(w.Sounds(), std::vector<int>{44});
    // The key's redraw has slid the bar once: 95 - 191 = -96, a quarter off: -72.
    EXPECT_EQ(w.s.OffsetY, -72);
    int32_t y = 191 - 72;
    // Far from its target the bar is dark: its blue is (72 + 192) % 256 = 8.
    EXPECT_EQ(BarColour(w, y), w.s.Palette[MatchColour(w.s, Rgb{0, 0, (72 + 192) % 256})]);
    DrawMenuScreen(w.s);  // -54: within 63 pixels, full blue
    // Each redraw takes a quarter off: -72 + 18 = -54.
    EXPECT_EQ(w.s.OffsetY, -54);
    EXPECT_EQ(BarColour(w, 191 - 54), w.s.Palette[MatchColour(w.s, Rgb{0, 0, 255})]);

    w.Key(Vk::Down);
    EXPECT_EQ(w.s.MenuCursor, 0);
    MenuWorld newGame(ScreenId::NewGame);
    // The New Game screen has two items: down twice from 0 comes back to 0, and up from 0 wraps to
    // 1.
    newGame.Key(Vk::Down);
    newGame.Key(Vk::Down);
    EXPECT_EQ(newGame.s.MenuCursor, 0);
    newGame.Key(Vk::Up);
    EXPECT_EQ(newGame.s.MenuCursor, 1);
}

TEST(MenuList, HighScoreScreenLeafsThroughLevelsWithoutWrapping) {
    struct Case { int32_t from; uint16_t key; int32_t to; int sound; };
    // Up raises the level shown and down lowers it, playing sample 29; at 15 or 0 the cursor stays
    // and sample 45 plays, and the bar never slides.
    for (Case c : {Case{15, Vk::Up, 15, 45}, Case{0, Vk::Down, 0, 45}, Case{3, Vk::Up, 4, 29}, Case{3, Vk::Down, 2, 29}}) {
        MenuWorld w(ScreenId::HighScores);
        w.s.MenuCursor = c.from;
        w.Key(c.key);
        EXPECT_EQ(w.s.MenuCursor, c.to) << c.from << " " << c.key;
        EXPECT_EQ(w.Sounds(), std::vector<int>{c.sound});
        EXPECT_EQ(w.s.OffsetY, 0);
    }
}

TEST(MenuList, ZoomInSettlesTheHigherItemsFirst) {
    struct Case { int32_t slot; int32_t item; uint16_t scale; };
    // The cases fit 192 + 16 × (slot − 4 × item) while that is not negative: slot 28 gives item 0
    // a scale of 640 and item 6 a scale of 256, and slot 0 leaves item 3 at the 200 set before.
    for (Case c : {Case{28, 0, 192 + 16 * 28}, Case{28, 6, 192 + 16 * 4}, Case{24, 6, 192}, Case{1, 0, 208},
                   Case{0, 3, 200}}) {
        MenuWorld w;
        w.s.TextScaleX = w.s.TextScaleY = 200;  // left by the item drawn before
        w.s.CountdownTimers[Slot::Menu] = c.slot;
        DrawMenuItem(w.s, c.item, "X");
        EXPECT_EQ(w.s.TextScaleX, c.scale) << c.slot << " " << c.item;
        EXPECT_EQ(w.s.TextScaleY, c.scale);
    }
}

TEST(Title, LetterAndFlightScales) {
    struct Case { int32_t phase; int32_t slot; uint16_t sx, sy; };
    // Letter phase: the newest letter shrinks from 7x; flight: from letter size to header size.
    for (Case c : {Case{1, 35, 7168, 14336}, Case{1, 30, 7168 / 6, 14336 / 6}, Case{1, 28, 7168, 14336},
                   Case{1, 1, 1024, 2048}, Case{0, 30, 1024, 2048}, Case{0, 15, 872, 1204},
                   Case{0, 0, 720, 360}}) {
        MenuWorld w(ScreenId::Title);
        w.s.MenuCursor = c.phase;
        w.s.CountdownTimers[Slot::Menu] = c.slot;
        // In flight the scale runs straight from letter size to header size as the slot counts
        // from 30 to 0: at slot 15, (1024 + 720) / 2 = 872 and (2048 + 360) / 2 = 1204.
        DrawTitleScreen(w.s);
        EXPECT_EQ(w.s.TextScaleX, c.sx) << c.phase << " " << c.slot;
        EXPECT_EQ(w.s.TextScaleY, c.sy) << c.phase << " " << c.slot;
    }
}

TEST(Title, KeysSkipToTheMenuOrClose) {
    for (uint16_t key : {Vk::Up, Vk::Down, Vk::Enter, Vk::Space, Vk::Escape}) {
        MenuWorld w(ScreenId::Title);
        w.Key(key);
        EXPECT_EQ(w.s.Screen, ScreenId::MainMenu) << key;
        EXPECT_FALSE(w.host.closeRequested);
    }
    MenuWorld w(ScreenId::Title);
    // Backspace on the title screen asks to close, whereas the five keys above lead to the main
    // menu.
    w.Key(Vk::Backspace);
    EXPECT_TRUE(w.host.closeRequested);
}

TEST(LevelIntro, StartsTheLevelWhenItsTimeIsUpOrOnEnter) {
    MenuWorld w(ScreenId::MainMenu);
    SetScreen(w.s, ScreenId::LevelIntro);
    w.s.Health = 30;
    // With the Menu slot at 0, the draw itself starts the level, and the health set beforehand is
    // not kept.
    w.s.CountdownTimers[Slot::Menu] = 0;
    DrawMenuScreen(w.s);
    EXPECT_EQ(w.s.Screen, ScreenId::Play);
    EXPECT_LE(w.s.Health, 0);

    MenuWorld keyed(ScreenId::MainMenu);
    SetScreen(keyed.s, ScreenId::LevelIntro);
    keyed.Key(Vk::Space);
    EXPECT_EQ(keyed.s.Screen, ScreenId::Play);
}

TEST(MenuKeys, MainMenuItemsLeadToTheirScreens) {
    struct Case { int32_t item; uint8_t level; int32_t health; uint8_t screen; };
    // Item 0 leads where its label says: screen 13 for the intro, 12 to start and 0 to resume;
    // every confirm plays sample 46 first.
    for (Case c : {Case{0, 0, 0, 13}, Case{0, 1, 50, 13}, Case{0, 5, 0, 12}, Case{0, 5, 50, 0}, Case{1, 5, 0, 3},
                   Case{2, 5, 0, 4}, Case{3, 5, 0, 5}, Case{4, 5, 0, 6}, Case{5, 5, 0, 7}}) {
        MenuWorld w;
        w.s.MenuCursor = c.item;
        w.s.LevelNumber = c.level;
        w.s.Health = c.health;
        w.Key(Vk::Enter);
        EXPECT_EQ(w.s.Screen, c.screen) << c.item << " " << int(c.level);
        EXPECT_EQ(w.Sounds().front(), 46);
    }
    MenuWorld exit;
    exit.s.MenuCursor = 6;
    exit.Key(Vk::Enter);
    EXPECT_TRUE(exit.host.closeRequested);
}

TEST(MenuKeys, EscapeBackspaceAndTheDeveloperKeys) {
    MenuWorld w;
    w.Key(Vk::Escape);
    EXPECT_TRUE(w.host.closeRequested);

    MenuWorld back;
    back.Key(Vk::Backspace);
    EXPECT_EQ(back.s.Screen, ScreenId::Title);
    // Cursor 1 on the title screen is its letter phase, as in the scales test.
    EXPECT_EQ(back.s.MenuCursor, 1);

    for (uint8_t screen : {ScreenId::Settings, ScreenId::HighScores, ScreenId::Summary, ScreenId::Story}) {
        MenuWorld m(screen);
        m.s.GameFlags = Flag::PageDrawn;
        m.Key(Vk::Escape);
        EXPECT_EQ(m.s.Screen, ScreenId::MainMenu) << int(screen);
        EXPECT_EQ(m.s.GameFlags & Flag::PageDrawn, 0u);
        EXPECT_FALSE(m.host.closeRequested);
    }

    MenuWorld levels;
    levels.s.LevelNumber = 0;
    levels.Key(Vk::L, Mod::Shift);
    // Shift+L steps LevelNumber down, wrapping 0 to 255; plain L steps it up, from 255 to 0 to 1.
    EXPECT_EQ(levels.s.LevelNumber, 255);
    levels.Key(Vk::L);
    levels.Key(Vk::L);
    EXPECT_EQ(levels.s.LevelNumber, 1);
    levels.Key(Vk::M);
    EXPECT_EQ(levels.s.LevelNumber, 13);

    MenuWorld story(ScreenId::Credits);
    story.Key(Vk::F1);
    EXPECT_EQ(story.s.Screen, ScreenId::Story);
    story.Key(Vk::F1, Mod::Shift);
    EXPECT_EQ(story.s.Screen, ScreenId::Ending);
}

TEST(MenuKeys, NewGameStartsLevelOneTheTutorialOrARestart) {
    struct Case { uint8_t level; int32_t item; uint8_t started; };
    // Item 0 starts level 1 in each case; item 1 restarts the current level, or the tutorial
    // (level 0) when at level 1; Health goes to 0 either way.
    for (Case c : {Case{5, 0, 1}, Case{5, 1, 5}, Case{1, 1, 0}, Case{0, 0, 1}}) {
        MenuWorld w(ScreenId::NewGame);
        w.s.LevelNumber = c.level;
        w.s.MenuCursor = c.item;
        w.s.Health = 40;
        w.Key(Vk::Enter);
        EXPECT_EQ(w.s.Screen, ScreenId::LevelIntro);
        EXPECT_EQ(w.s.LevelNumber, c.started) << int(c.level) << " " << c.item;
        EXPECT_EQ(w.s.Health, 0);
    }
}

TEST(MenuKeys, CreditsPagesStopAtTheirEnds) {
    MenuWorld w(ScreenId::Credits);
    w.s.PageIndex = 5;
    w.Key(Vk::Right);
    EXPECT_EQ(w.s.PageIndex, 5);
    EXPECT_EQ(w.Sounds(), std::vector<int>{29});
    w.Key(Vk::Left);
    EXPECT_EQ(w.s.PageIndex, 4);
    w.Key(Vk::Enter);
    EXPECT_EQ(w.s.PageIndex, 5);
    EXPECT_EQ(w.Sounds(), (std::vector<int>{29, 46, 29}));
    // Enter on the last page returns to the main menu with the cursor on item 4.
    w.Key(Vk::Enter);
    EXPECT_EQ(w.s.Screen, ScreenId::MainMenu);
    EXPECT_EQ(w.s.MenuCursor, 4);

    MenuWorld first(ScreenId::Credits);
    first.s.PageIndex = 1;
    first.Key(Vk::Backspace);
    // Backspace turns back a page, and from page 0 it leaves the credits.
    EXPECT_EQ(first.s.PageIndex, 0);
    first.Key(Vk::Backspace);
    EXPECT_EQ(first.s.Screen, ScreenId::MainMenu);
}

TEST(MenuKeys, TableAfterAFinishedLevelLeadsToTheNextOne) {
    struct Case { uint8_t level; uint8_t next; uint8_t screen; };
    // After a finished level, Enter goes on to the next level's intro, except that 15 stays 15 and
    // 16 returns to the main menu; each case sets Health to 0 and HighScoreRank to 10 and clears
    // LevelDone.
    for (Case c : {Case{4, 5, ScreenId::LevelIntro}, Case{15, 15, ScreenId::LevelIntro}, Case{16, 16, ScreenId::MainMenu}}) {
        MenuWorld w(ScreenId::HighScores);
        w.s.LevelNumber = c.level;
        w.s.GameFlags = Flag::LevelDone;
        w.s.Health = 70;
        w.s.HighScoreRank = 2;
        w.Key(Vk::Enter);
        EXPECT_EQ(w.s.LevelNumber, c.next);
        EXPECT_EQ(w.s.Screen, c.screen);
        EXPECT_EQ(w.s.Health, 0);
        EXPECT_EQ(w.s.HighScoreRank, 10);
        EXPECT_EQ(w.s.GameFlags & Flag::LevelDone, 0u);
    }
    MenuWorld browsing(ScreenId::HighScores);
    browsing.s.LevelNumber = 4;
    // Without LevelDone, Enter only returns to the main menu and leaves the level unchanged.
    browsing.Key(Vk::Enter);
    EXPECT_EQ(browsing.s.Screen, ScreenId::MainMenu);
    EXPECT_EQ(browsing.s.LevelNumber, 4);
}

}  // namespace
}  // namespace orvel
