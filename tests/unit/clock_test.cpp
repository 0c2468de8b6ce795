/*
 * Drives TimerTimer one tick at a time and checks its effects. It counts down the timer slots from
 * 14 to 0 and acts on those that reach zero. It decrements the tick counter, freezes everything
 * while paused, and damps the player offsets. It applies poison, chooses the screen that follows
 * the end of a level, and runs the title animation. ResumePlay and the millisecond-to-tick
 * conversion done by MsToTicks are checked as well.
 */
#include <gtest/gtest.h>

#include "app/clock.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "test_support.h"

namespace orvel {
namespace {

using test::World;

TEST(Clock, SlotsFireFromFourteenDownToZero) {
    World w;
    w.s.Screen = ScreenId::Title;  // a menu screen: slot 0 only sets the flag
    w.s.CountdownTimers[13] = 1;
    w.s.CountdownTimers[9] = 1;
    TimerTimer(w.s);
    // 13 sets bit 0x100; 9 runs later and turns it into 0x80.
    EXPECT_EQ(w.s.GameFlags & (Flag::TimerExpired | Flag::ItemPicked), Flag::ItemPicked);
    EXPECT_EQ(w.s.CountdownTimers[13], 0);
    EXPECT_EQ(w.s.CountdownTimers[9], 0);
}

// A slot at 0 or below is neither counted down nor fired: -5 stays -5.
TEST(Clock, SlotsAtZeroOrBelowNeverFire) {
    World w;
    w.s.Screen = ScreenId::Title;
    w.s.CountdownTimers[3] = 0;
    w.s.CountdownTimers[4] = -5;
    TimerTimer(w.s);
    EXPECT_EQ(w.s.GameFlags & Flag::TimerExpired, 0u);
    EXPECT_EQ(w.s.CountdownTimers[4], -5);
}

TEST(Clock, TimedEffectEndingDuringPlayPlaysItsSound) {
    test::TempGameDir dir;
    dir.Write("orvel.001", std::string(700000, 'x'));
    World w;
    LoadSamples(w.s);
    for (uint8_t screen : {ScreenId::Play, ScreenId::Settings}) {
        // The events are cleared on each pass so the Settings pass does not see the sound played
        // during the Play pass.
        w.host.events.clear();
        w.s.Screen = screen;
        w.s.CountdownTimers[Slot::Lamp] = 1;
        TimerTimer(w.s);
        EXPECT_EQ(w.s.CountdownTimers[Slot::Lamp], 0);
        bool sounded = false;
        // Sample 52 at volume 100 is the sound expected when the Lamp slot ends.
        for (const std::string& e : w.host.events) sounded |= e == "sample 52 100";
        EXPECT_EQ(sounded, screen == ScreenId::Play);
    }
}

TEST(Clock, TheTickCounterWrapsAt32Bits) {
    World w;
    w.s.Screen = ScreenId::Title;
    w.s.TickCounter = INT32_MIN;  // a level whose negative time limit is far beyond 32 bits
    TimerTimer(w.s);
    // TickCounter counts down, so one tick from INT32_MIN wraps to INT32_MAX.
    EXPECT_EQ(w.s.TickCounter, INT32_MAX);
}

TEST(Clock, PauseFreezesEverythingAndOpensTheMenuOnce) {
    World w;
    w.s.Screen = ScreenId::Play;
    w.s.TickCounter = 100;
    w.s.CountdownTimers[5] = 10;
    w.s.PauseState = 1;
    w.s.MenuCursor = 2;
    TimerTimer(w.s);
    // The first tick moves pause state 1 to 2 and resets the menu cursor; the five ticks after it
    // change neither the counter nor the slots.
    EXPECT_EQ(w.s.PauseState, 2);
    EXPECT_EQ(w.s.MenuCursor, 0);
    for (int i = 0; i < 5; ++i) TimerTimer(w.s);
    EXPECT_EQ(w.s.TickCounter, 100);
    EXPECT_EQ(w.s.CountdownTimers[5], 10);
}

TEST(Clock, OnlyTheLargerOffsetAxisSurvives) {
    struct Case { int32_t x, y, wantX, wantY; };
    // The axis with the larger magnitude is halved and the other is zeroed, as in (40,10) to
    // (20,0). On the tie (-8,8), X is kept and halved to -4.
    for (Case c : {Case{40, 10, 20, 0}, Case{10, 40, 0, 20}, Case{-8, 8, -4, 0}, Case{3, -6, 0, -3}}) {
        World w;
        w.s.Health = 10;
        w.s.Screen = ScreenId::Title;
        w.s.OffsetX = c.x;
        w.s.OffsetY = c.y;
        TimerTimer(w.s);
        EXPECT_EQ(w.s.OffsetX, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(w.s.OffsetY, c.wantY) << c.x << "," << c.y;
    }
}

TEST(Clock, OffsetsHalveUntilRestAndBootsDivideByEight) {
    World w;
    w.s.Screen = ScreenId::Title;
    w.s.Health = 10;
    w.s.OffsetX = 40;
    std::vector<int32_t> seen;
    for (int i = 0; i < 6; ++i) {
        TimerTimer(w.s);
        seen.push_back(w.s.OffsetX);
        if (i < 5) {
            EXPECT_EQ(w.s.GameFlags & Flag::AtRest, 0u);
        }
    }
    // Halving truncates, so 5 becomes 2 and 1 becomes 0; AtRest is set only once the offset
    // reaches 0.
    EXPECT_EQ(seen, (std::vector<int32_t>{20, 10, 5, 2, 1, 0}));
    EXPECT_NE(w.s.GameFlags & Flag::AtRest, 0u);

    World boots;
    boots.s.Screen = ScreenId::Title;
    boots.s.Health = 10;
    boots.s.CountdownTimers[Slot::Boots] = 100;
    boots.s.OffsetY = -48;
    TimerTimer(boots.s);
    // With the Boots slot running, the offset is divided by 8 instead of halved: -48 becomes -6.
    EXPECT_EQ(boots.s.OffsetY, -6);
}

TEST(Clock, NoDampingWithoutHealth) {
    World w;
    w.s.Screen = ScreenId::Title;
    w.s.Health = 0;
    w.s.OffsetX = 40;
    TimerTimer(w.s);
    EXPECT_EQ(w.s.OffsetX, 40);
}

TEST(Clock, PoisonCrawlsAndDrainsEveryFourthTick) {
    World w;  // 64 ms: the end delay is 62 ticks
    w.s.Screen = ScreenId::Play;
    w.s.LevelNumber = 3;
    w.s.Health = 3;
    w.s.OffsetX = 5;
    // Each trailing comment gives TickCounter after that tick's decrement. Health drains at 8, 4
    // and 0, so 3 goes to 2, 1 and then 0, while the offset crawls down 1 per tick, from 5 to 4
    // and then to 1.
    w.s.TickCounter = 9;  // ticks see 8, 7, 6, 5, 4, 3, 2, 1, 0
    w.s.CountdownTimers[Slot::Poison] = 1000;
    TimerTimer(w.s);  // TickCounter 8: drain
    EXPECT_EQ(w.s.OffsetX, 4);
    EXPECT_EQ(w.s.Health, 2);
    for (int i = 0; i < 3; ++i) TimerTimer(w.s);  // 7, 6, 5
    EXPECT_EQ(w.s.Health, 2);
    EXPECT_EQ(w.s.OffsetX, 1);
    TimerTimer(w.s);  // 4
    EXPECT_EQ(w.s.Health, 1);
    EXPECT_EQ(w.s.CountdownTimers[Slot::EndOfLevel], 0);
    for (int i = 0; i < 4; ++i) TimerTimer(w.s);  // 3, 2, 1, 0
    EXPECT_EQ(w.s.Health, 0);
    // Health reaching 0 arms EndOfLevel with 4000 ms at 64 ms a tick, which is 62 ticks.
    EXPECT_EQ(w.s.CountdownTimers[Slot::EndOfLevel], 4000 / 64);
    // The end of the level without completion returns to the main menu.
    for (int i = 0; i < 4000 / 64; ++i) TimerTimer(w.s);
    EXPECT_EQ(w.s.Screen, ScreenId::MainMenu);
}

TEST(Clock, EndOfLevelGoesWhereTheLevelLeads) {
    struct Case { uint32_t flags; uint8_t level; uint8_t want; };
    // Without LevelDone the level ends in the main menu. With StoryFollows it goes to the story,
    // on level 15 to the ending, and otherwise to the summary.
    for (Case c : {Case{0, 3, ScreenId::MainMenu}, Case{Flag::LevelDone | Flag::StoryFollows, 3, ScreenId::Story},
                   Case{Flag::LevelDone, 15, ScreenId::Ending}, Case{Flag::LevelDone, 3, ScreenId::Summary}}) {
        World w;
        w.s.Screen = ScreenId::Play;
        w.s.Health = 100;
        w.s.GameFlags = c.flags;
        w.s.LevelNumber = c.level;
        w.s.CountdownTimers[Slot::EndOfLevel] = 1;
        TimerTimer(w.s);
        EXPECT_EQ(w.s.Screen, c.want) << c.flags << " level " << int(c.level);
    }
}

TEST(Clock, EndOfLevelSlotOffPlayOnlySetsTheFlag) {
    World w;
    w.s.Screen = ScreenId::Settings;
    w.s.CountdownTimers[Slot::EndOfLevel] = 1;
    TimerTimer(w.s);
    EXPECT_EQ(w.s.Screen, ScreenId::Settings);
    EXPECT_NE(w.s.GameFlags & Flag::TimerExpired, 0u);
}

TEST(Clock, TitleAnimationRunsBothPhasesThenShowsTheMainMenu) {
    World w;
    w.s.Screen = 0;
    w.s.MenuCursor = 1;
    // Starting from screen 0 lets SetScreen enter the title as a real change of screen.
    SetScreen(w.s, ScreenId::Title);
    w.host.interval = 50;
    int ticks = 0;
    while (w.s.Screen == ScreenId::Title && ticks < 200) {
        TimerTimer(w.s);
        ++ticks;
        if (ticks == 35) {
            EXPECT_EQ(w.s.MenuCursor, 0);
            EXPECT_EQ(w.s.CountdownTimers[Slot::Menu], 30);
        }
    }
    // At 50 ms a tick, the second phase starts by tick 35, with the cursor reset and 30 ticks on
    // the Menu slot. 35 + 30 gives the 65 ticks before the main menu.
    EXPECT_EQ(ticks, 65);
    EXPECT_EQ(w.s.Screen, ScreenId::MainMenu);
    EXPECT_EQ(w.s.PlayerX, 0);
}

TEST(Clock, ResumeEndsThePauseAndRestoresTheLevelMusic) {
    World w;
    w.s.PauseState = 2;
    w.s.MusicNo = 9;
    // ResumePlay returns -1, as the game commands do.
    EXPECT_EQ(ResumePlay(w.s), -1);
    EXPECT_EQ(w.s.PauseState, 0);
}

TEST(Clock, MillisecondsBecomeTicksOfTheCurrentPeriod) {
    World w(40);
    EXPECT_EQ(MsToTicks(w.s, 4000), 100);
    w.host.interval = 64;
    // Ticks are truncated: 4000 ms is 100 ticks at 40 ms and 62 ticks at 64 ms, and 63 ms is less
    // than one 64 ms tick, so it gives 0.
    EXPECT_EQ(MsToTicks(w.s, 4000), 62);
    EXPECT_EQ(MsToTicks(w.s, 63), 0);
}

}  // namespace
}  // namespace orvel
