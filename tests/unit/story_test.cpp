#include <gtest/gtest.h>

#include <functional>

#include "app/clock.h"
#include "gfx/font.h"
#include "menu_fixture.h"
#include "ui/story.h"
#include "ui/texts.h"

namespace orvel {
namespace {

using test::MenuWorld;

TEST(StoryText, PagesSplitAtCharacterFortyFive) {
    std::string first(44, 'A');
    struct Case { std::string text, line1, line2; };
    for (const Case& c : {Case{std::string(30, 'B'), std::string(30, 'B'), ""},
                          Case{"  SHORT  ", "SHORT", ""},
                          Case{std::string(45, 'C'), std::string(45, 'C'), ""},
                          Case{first + " " + "D", first, "D"},
                          Case{"HI" + std::string(42, ' ') + " " + "THERE  ", "HI", "THERE"},
                          Case{first + "E" + std::string(44, 'F') + "G", first + "E", "E" + std::string(44, 'F')}}) {
        PageLines lines = SplitPageText(c.text);
        EXPECT_EQ(lines.first, c.line1) << c.text;
        EXPECT_EQ(lines.second, c.line2) << c.text;
    }
}

// Every shown line fits the 320-pixel screen at its scale.
TEST(StoryText, EveryLineFitsTheScreen) {
    MenuWorld w;
    auto width = [&w](std::string_view text, uint16_t scale) {
        w.s.TextScaleX = scale;
        return TextWidth(w.s, std::string(text));
    };
    for (std::string_view line : IntroLines) EXPECT_LE(10 + width(line, 192), 320) << line;
    for (std::string_view line : ClosingLines) EXPECT_LE(width(line, 144), 320) << line;
    std::vector<std::string_view> pages(StoryPages.begin(), StoryPages.end());
    pages.insert(pages.end(), EndingPages.begin(), EndingPages.end());
    for (std::string_view page : pages) {
        PageLines lines = SplitPageText(std::string(page));
        EXPECT_LE(width(lines.first, 144), 320) << page;
        EXPECT_LE(width(lines.second, 144), 320) << page;
        if (page.size() > 45) {
            EXPECT_EQ(page[44], ' ') << page;
        }
    }
}

TEST(Story, PagesAreDrawnOnceAndLeadToTheSummary) {
    MenuWorld w;
    w.Key(Vk::F1);
    EXPECT_EQ(w.s.Screen, ScreenId::Story);
    EXPECT_NE(w.s.GameFlags & Flag::PageDrawn, 0u);
    w.Key(Vk::PageUp);
    EXPECT_EQ(w.s.PageIndex, 0);
    for (uint16_t key : {Vk::Enter, Vk::Space, Vk::PageDown, Vk::Right, Vk::Down}) w.Key(key);
    EXPECT_EQ(w.s.PageIndex, 5);
    w.Key(Vk::Left);
    EXPECT_EQ(w.s.PageIndex, 4);
    // Down turns the page without moving any menu cursor or figure.
    w.s.MenuCursor = 3;
    w.Key(Vk::Down);
    EXPECT_EQ(w.s.MenuCursor, 3);
    EXPECT_EQ(w.s.OffsetY, 0);
    w.s.PageIndex = 12;
    w.Key(Vk::Enter);
    EXPECT_EQ(w.s.Screen, ScreenId::Summary);
}

TEST(Intro, ScrollsUntilTheMenu) {
    MenuWorld w;
    w.s.LevelNumber = 1;
    w.s.MenuCursor = 0;
    w.Key(Vk::Enter);
    ASSERT_EQ(w.s.Screen, ScreenId::Intro);
    EXPECT_EQ(w.host.interval, 56u);
    for (int i = 0; i < 665; ++i) TimerTimer(w.s);
    EXPECT_EQ(w.s.Screen, ScreenId::Intro);
    TimerTimer(w.s);  // TickCounter -667
    EXPECT_EQ(w.s.Screen, ScreenId::MainMenu);
}

// Ticks of the ending (50 ms each) until `done`, at most `limit`.
int TicksUntil(MenuWorld& w, const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return i;
        TimerTimer(w.s);
    }
    return -1;
}

TEST(Ending, PauseThenPagesThenTheClosingScrollFadesAndCloses) {
    MenuWorld w;
    w.s.TickCounter = 5000;
    w.s.MusicVolume = 80;
    w.Key(Vk::F1, Mod::Shift);
    ASSERT_EQ(w.s.Screen, ScreenId::Ending);
    // Two seconds of black, then the first page at full brightness.
    EXPECT_EQ(TicksUntil(w, [&] { return w.s.MenuCursor == 0; }), 41);
    EXPECT_EQ(w.s.FadeState, 288);
    for (int page = 1; page <= 7; ++page) w.Key(Vk::Right);
    ASSERT_EQ(w.s.PageIndex, 7);
    int32_t scrollStart = w.s.LevelTime;
    EXPECT_EQ(scrollStart, w.s.TickCounter - 1200 / 50);
    EXPECT_EQ(w.s.FadeState, 0x480);
    for (int page = 8; page <= 12; ++page) w.Key(Vk::Enter);
    EXPECT_EQ(w.s.PageIndex, 10);
    EXPECT_FALSE(w.host.closeRequested);  // the scroll has not started yet
    // The scroll starts 1.2 s after page 7 and moves one pixel per frame.
    EXPECT_EQ(TicksUntil(w, [&] { return w.s.MenuCursor > 0; }), 24);
    EXPECT_EQ(w.s.MenuCursor, 1);
    TimerTimer(w.s);
    EXPECT_EQ(w.s.MenuCursor, 2);
    EXPECT_EQ(w.s.FadeState, 655);
    // Keys do nothing before the fade-out mark.
    w.Key(Vk::Enter);
    EXPECT_FALSE(w.host.closeRequested);
    // At the mark the fade-out starts and runs undisturbed until the close.
    TicksUntil(w, [&] { return w.s.TickCounter == scrollStart - 720; });
    EXPECT_EQ(w.s.FadeState, 2191);
    uint8_t white = MatchColour(w.s, Rgb{255, 255, 255});
    uint8_t before = w.s.Palette[white].r;
    w.host.events.clear();
    int ticks = TicksUntil(w, [&] { return w.host.closeRequested; });
    EXPECT_EQ(ticks, 41);  // 2 s after the mark
    EXPECT_LT(w.s.Palette[white].r, before);
    // The music faded out on the way.
    std::vector<std::string> volumes;
    for (const std::string& e : w.host.events)
        if (e.rfind("music-volume", 0) == 0) volumes.push_back(e);
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back(), "music-volume 0");
}

TEST(Ending, AForwardKeyOnTheLastPageClosesOnlyAfterTheFadeMark) {
    struct Case { int32_t cursor; int32_t aheadOfMark; bool closes; };
    for (Case c : {Case{5, 1, true}, Case{5, 0, false}, Case{0, 1, false}}) {
        MenuWorld w;
        SetScreen(w.s, ScreenId::Ending);
        w.s.PageIndex = 10;
        w.s.MenuCursor = c.cursor;
        w.s.GameFlags &= ~Flag::PageDrawn;
        // The fade-out mark lies 36 s (720 ticks) after the scroll's start mark.
        w.s.LevelTime = w.s.TickCounter + 720 + c.aheadOfMark;
        w.Key(Vk::Space);
        EXPECT_EQ(w.host.closeRequested, c.closes) << c.cursor << " " << c.aheadOfMark;
    }
}

TEST(Ending, LeavingDuringTheMusicFadeGivesTheMusicItsVolumeBack) {
    for (uint16_t key : {Vk::Escape, Vk::Backspace, Vk::F1}) {
        MenuWorld w;
        w.s.MusicVolume = 80;
        SetScreen(w.s, ScreenId::Ending);
        w.s.PageIndex = 10;
        w.s.MenuCursor = 5;
        w.s.GameFlags &= ~Flag::PageDrawn;
        // Half way through the music's fade (it starts 38 s = 760 ticks after the mark).
        w.s.LevelTime = w.s.TickCounter + 760 - 50;
        TimerTimer(w.s);
        ASSERT_EQ(w.host.TakeEvents().back(), "music-volume 39") << key;
        w.Key(key);
        EXPECT_NE(w.s.Screen, ScreenId::Ending) << key;
        std::string volume;
        for (const std::string& e : w.host.TakeEvents())
            if (e.rfind("music-volume", 0) == 0) volume = e;
        EXPECT_EQ(volume, "music-volume 80") << key;
    }
}

}  // namespace
}  // namespace orvel
