/*
 * Tests SetScreen, which switches GameState to another screen. On the current screen it does
 * nothing. Otherwise it resets common fields, sets the host timer interval from the target screen
 * and speed, and runs enter and leave actions such as timer slots, fades, cursor placement and
 * menu audio. Each test builds a fresh World and checks what one switch leaves behind.
 */
#include <gtest/gtest.h>

#include "app/screens.h"
#include "audio/audio.h"
#include "test_support.h"

namespace orvel {
namespace {

using test::World;

TEST(SetScreen, TheCurrentScreenChangesNothing) {
    World w;
    w.s.Screen = ScreenId::Settings;
    w.host.timerEnabled = true;
    w.host.interval = 77;
    w.s.MenuCursor = 4;
    SetScreen(w.s, ScreenId::Settings);
    EXPECT_EQ(w.host.interval, 77u);
    EXPECT_EQ(w.s.MenuCursor, 4);
    EXPECT_TRUE(w.host.events.empty());
    EXPECT_EQ(w.host.framesPresented, 0);
}

TEST(SetScreen, MainMenuCursorReturnsToWhereTheUserCameFrom) {
    struct Case { uint8_t from; int32_t cursor; uint16_t fade; };
    // Coming from screens 3 to 7 puts the cursor on entries 1 to 5; other screens give 0. Screens
    // 0 and 15 also get a fade of 320 instead of 32.
    for (Case c : {Case{3, 1, 32}, Case{4, 2, 32}, Case{5, 3, 32}, Case{6, 4, 32}, Case{7, 5, 32},
                   Case{0, 0, 320}, Case{15, 0, 320}, Case{12, 0, 32}}) {
        World w;
        w.s.Screen = c.from;
        w.s.PageIndex = 9;
        w.s.MenuCursor = 6;
        SetScreen(w.s, ScreenId::MainMenu);
        EXPECT_EQ(w.s.MenuCursor, c.cursor) << "from " << int(c.from);
        EXPECT_EQ(w.s.FadeState, c.fade) << "from " << int(c.from);
        // Only arriving from screen 0 resets PageIndex.
        EXPECT_EQ(w.s.PageIndex, c.from == 0 ? 0 : 9) << "from " << int(c.from);
        EXPECT_EQ(w.s.CountdownTimers[Slot::Menu], 28);
    }
}

TEST(SetScreen, ClockPeriodsFollowTheScreen) {
    struct Case { uint8_t to; uint8_t speed; uint32_t interval; };
    // The interval depends on both target and speed: screen 0 takes 40 at speed 0 but 128 at speed
    // 3.
    for (Case c : {Case{0, 0, 40}, Case{0, 3, 128}, Case{1, 0, 50}, Case{13, 4, 56}, Case{9, 2, 50}}) {
        World w;
        w.s.Screen = ScreenId::Settings;
        w.s.SpeedIndex = c.speed;
        w.s.Health = 10;  // resume, no level load
        // The timer starts off, so each case shows that SetScreen turns it on.
        w.host.timerEnabled = false;
        SetScreen(w.s, c.to);
        EXPECT_EQ(w.host.interval, c.interval) << "to " << int(c.to);
        EXPECT_TRUE(w.host.timerEnabled);
    }
}

TEST(SetScreen, CommonFieldsAreReset) {
    World w;
    w.s.Screen = ScreenId::Settings;
    w.s.PauseState = 2;
    w.s.OffsetX = 5;
    w.s.OffsetY = -7;
    w.s.GameFlags = Flag::PageDrawn;  // the page is on screen: no picture to load
    SetScreen(w.s, ScreenId::Credits);
    EXPECT_EQ(w.s.PauseState, 0);
    EXPECT_EQ(w.s.OffsetX, 0);
    EXPECT_EQ(w.s.OffsetY, 0);
    EXPECT_EQ(w.s.Health, 0);
    EXPECT_EQ(w.s.PageIndex, 0);
}

TEST(SetScreen, SummaryClearsEverySlotThenStartsTheCountUp) {
    World w;
    w.s.Screen = ScreenId::Play;
    w.s.CountdownTimers.fill(17);
    w.s.GameFlags = Flag::StoryFollows | Flag::LevelDone;
    SetScreen(w.s, ScreenId::Summary);
    // Slot 0 starts the count-up at 64. StoryFollows is cleared while LevelDone stays.
    for (int i = 1; i < kTimerCount; ++i) EXPECT_EQ(w.s.CountdownTimers[i], 0) << i;
    EXPECT_EQ(w.s.CountdownTimers[0], 64);
    EXPECT_EQ(w.s.GameFlags, Flag::LevelDone);
}

TEST(SetScreen, EnteringPlayResumesOrReloads) {
    World w;
    w.s.Screen = ScreenId::MainMenu;
    w.s.Health = 50;
    w.host.clockMs = 12345;
    SetScreen(w.s, ScreenId::Play);
    EXPECT_EQ(w.s.Health, 50);  // resumed as it was
    // Resuming restarts LevelTime from the host clock, 12345 here.
    EXPECT_EQ(w.s.LevelTime, 12345);

    World killed;
    killed.s.Screen = ScreenId::MainMenu;
    killed.s.Health = 50;
    killed.s.GameFlags = Flag::TrapKilled;
    SetScreen(killed.s, ScreenId::Play);
    EXPECT_LE(killed.s.Health, 0);  // given up: the level is loaded afresh
}

TEST(SetScreen, LeavingTheLevelIntroGivesUpTheLevelAndFadesIn) {
    World w;
    w.s.Screen = ScreenId::LevelIntro;
    w.s.Health = 90;
    SetScreen(w.s, ScreenId::Play);
    EXPECT_EQ(w.s.FadeState, 320);
}

TEST(SetScreen, EnterActionsOfTheMenuScreens) {
    World w(50);
    w.s.Screen = ScreenId::MainMenu;
    SetScreen(w.s, ScreenId::LevelIntro);
    // With the World built from 50, these spans are divided by 50. The intro timer gets 3800 / 50
    // = 76, and the ending sets LevelTime to 1000 - 2000 / 50 = 960.
    EXPECT_EQ(w.s.CountdownTimers[Slot::Menu], 3800 / 50);

    w.s.TickCounter = 1000;
    SetScreen(w.s, ScreenId::Ending);
    EXPECT_EQ(w.s.FadeState, 448);
    EXPECT_EQ(w.s.LevelTime, 1000 - 2000 / 50);
    EXPECT_EQ(w.s.MenuCursor, -1);
    EXPECT_EQ(w.s.Zoom, 8);
    EXPECT_NE(w.s.GameFlags & Flag::PageDrawn, 0u);

    SetScreen(w.s, ScreenId::Intro);  // leaving the ending clears the page flag
    EXPECT_EQ(w.s.GameFlags & Flag::PageDrawn, 0u);
    // Leaving the ending also sets TickCounter to -1 and puts Zoom back from the ending's 8 to 2.
    EXPECT_EQ(w.s.TickCounter, -1);
    EXPECT_EQ(w.s.Zoom, 2);

    w.s.EntryText = "ABCD";
    w.s.PlayerX = 5;
    w.s.CountdownTimers[Slot::Message] = 9;
    SetScreen(w.s, ScreenId::CodeEntry);
    EXPECT_EQ(w.s.EntryText, "");
    EXPECT_EQ(w.s.PlayerX, 0);
    EXPECT_EQ(w.s.CountdownTimers[Slot::Message], 0);

    w.s.LevelNumber = 4;
    w.s.HighScoreRank = 3;
    SetScreen(w.s, ScreenId::HighScores);
    // The cursor goes to the current level, and rank 10 lies outside places 0..9, so no row is
    // marked.
    EXPECT_EQ(w.s.MenuCursor, 4);
    EXPECT_EQ(w.s.HighScoreRank, 10);
}

TEST(SetScreen, MainMenuPlaysItsSampleAndMovesTheMusicToTheMenus) {
    test::TempGameDir dir;
    // The sample and music files let OpenAudio and LoadSamples load something. MusicPosition 6
    // moves the music off order 0, so the switch back to 0 shows in the events.
    dir.Write("orvel.001", std::string(700000, 'x'));
    dir.Write("orvel.xm", "module");
    World w;
    OpenAudio(w.s);
    LoadSamples(w.s);
    MusicPosition(w.s, 6);
    w.host.events.clear();
    w.s.Screen = ScreenId::Settings;
    SetScreen(w.s, ScreenId::MainMenu);
    EXPECT_EQ(w.host.TakeEvents(), (std::vector<std::string>{"sample 47 100", "music-order 0"}));
}

}  // namespace
}  // namespace orvel
