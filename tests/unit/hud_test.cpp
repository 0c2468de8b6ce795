/*
 * Tests DrawHud and DrawPauseMenu by reading back the 320-wide frame buffer of a GameState.
 * HudWorld is a play screen at zoom 6 with BombX 255 and MessageNo -1, so only what a test
 * switches on is drawn. Several tests draw the expected text with DrawText into a second world and
 * compare whole buffers, so the HUD's text position, scale, colour and random draws must all
 * match. TextWorld swaps in a MeasuringHost that records system-text lines instead of drawing
 * them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "gfx/font.h"
#include "gfx/hud.h"
#include "gfx/view_draw.h"
#include "picture_support.h"

namespace orvel {
namespace {

using test::Draws;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

// A play frame at zoom 6 with empty bars and nothing to show.
struct HudWorld : test::PictureWorld {
    HudWorld() {
        s.Screen = 0;
        SetZoom(s, 6);
        s.BombX = 255;
        s.MessageNo = -1;
    }
    // Number of pixels in row `y` that show `colour`.
    int Count(int y, Rgb colour) {
        int n = 0;
        for (int x = 0; x < kScreenWidth; ++x) n += Is(x, y, colour);
        return n;
    }
};

// Health is drawn in red on rows 232–233 and energy in blue on rows 236–237, one pixel per point
// starting at x 2. At 31 or below they are hidden on even ticks (T 0) and shown on odd ones, and
// 32 never blinks. A value of 0 or less draws nothing.
TEST(Hud, BarsAreOnePixelPerPointAndBlinkWhenLow) {
    struct Case { int32_t value; int32_t t; int shown; };
    for (Case c : {Case{250, 0, 250}, Case{100, 0, 100}, Case{32, 0, 32}, Case{31, 0, 0}, Case{31, 1, 31},
                   Case{0, 1, 0}, Case{-5, 1, 0}}) {
        HudWorld w;
        w.s.Health = c.value;
        w.s.Energy = c.value;
        w.s.TickCounter = c.t;
        DrawHud(w.s);
        EXPECT_EQ(w.Count(232, kRed), c.shown) << c.value << " at T " << c.t;
        EXPECT_EQ(w.Count(233, kRed), c.shown);
        EXPECT_EQ(w.Count(236, kBlue), c.shown);
        EXPECT_EQ(w.Count(237, kBlue), c.shown);
        if (c.shown > 0) {
            EXPECT_TRUE(w.Is(2, 232, kRed));
            EXPECT_TRUE(w.Is(1 + c.shown, 236, kBlue));
        }
    }
}

// A timer above 20 shows on any tick; at 20 down to 1 it shows only on odd ticks; at 0 it is gone.
TEST(Hud, StatusSymbolsBlinkInTheirLastTwentyTicks) {
    struct Case { int32_t timer; int32_t t; bool shown; };
    for (Case c : {Case{21, 2, true}, Case{20, 2, false}, Case{20, 3, true}, Case{1, 3, true}, Case{0, 3, false}}) {
        HudWorld w;
        w.s.CountdownTimers[Slot::Confusion] = c.timer;
        w.s.TickCounter = c.t;
        DrawHud(w.s);
        // Image 72, row 3 is 84: its leftmost pixel.
        EXPECT_EQ(w.At(248, 231) != 0, c.shown) << c.timer << " at T " << c.t;
    }
}

// Each symbol is drawn at zoom 1 and the zoom is put back, so Zoom and CellWidth stay at 6 and 48.
// A BombX other than 255 adds the bomb symbol, drawn after the magnifier and over it.
TEST(Hud, StatusSymbolsAreDrawnAtZoomOneInTableOrder) {
    HudWorld w;
    w.s.CountdownTimers[Slot::Magnifier] = 100;
    w.s.BombX = 3;
    w.s.CountdownTimers[Slot::Poison] = 100;
    w.s.TickCounter = 2;
    w.s.GameFlags = Flag::CyanKey;
    DrawHud(w.s);
    EXPECT_EQ(w.s.Zoom, 6);
    EXPECT_EQ(w.s.CellWidth, 48);
    // The bomb (image 74, row 7 C3) covers the magnifier (image 73, row 7 99).
    EXPECT_TRUE(w.Is(240, 235, Rgb{114, 128, 144}));
    EXPECT_TRUE(w.Is(247, 235, Rgb{114, 128, 144}));
    EXPECT_NE(w.At(242, 229), 0);  // image 73 row 1 (22) shows where the bomb has no pixel
    EXPECT_FALSE(w.Is(242, 229, Rgb{114, 128, 144}));
    // Poison on an even tick is image 19 (row 8 D5), cyan key image 33 in cyan.
    EXPECT_NE(w.At(313, 236), 0);
    EXPECT_TRUE(w.Is(289, 228, Rgb{0, 255, 255}));
    // Zoom 1: nothing of them reaches the rows above 228.
    for (int x = 0; x < kScreenWidth; ++x) EXPECT_EQ(w.At(x, 227), 0) << x;

    // The same poison timer on an odd tick picks the other picture, which leaves that pixel dark.
    HudWorld odd;
    odd.s.CountdownTimers[Slot::Poison] = 100;
    odd.s.TickCounter = 3;
    DrawHud(odd.s);
    EXPECT_EQ(odd.At(313, 236), 0);  // image 20 (row 8 AB)
}

// The face goes through DrawText at (140, 110) with whatever scale is set; when both flags are
// set, the sad face wins.
TEST(Hud, FacesUseTheCurrentScale) {
    for (uint32_t flags : {Flag::HappyFace, Flag::SadFace | Flag::HappyFace}) {
        HudWorld w, expected;
        w.s.GameFlags = flags;
        w.s.TextScaleX = expected.s.TextScaleX = 200;
        w.s.TextScaleY = expected.s.TextScaleY = 300;
        DrawHud(w.s);
        DrawText(expected.s, 140, 110, (flags & Flag::SadFace) ? ":-(" : ":-)", kWhite);
        EXPECT_EQ(w.s.FrameBuffer, expected.s.FrameBuffer);
    }
}

// Shown while clockMs minus LevelTime is under 7000 ms, on tick 1 but not tick 8. It is not shown
// in level 0 or once the level is done.
TEST(Hud, LevelCodeBoxShowsForSevenSeconds) {
    struct Case { const char* name; int32_t elapsed; int32_t t; uint8_t level; uint32_t flags; bool shown; };
    for (Case c : {Case{"fresh", 0, 1, 3, 0, true}, Case{"last ms", 6999, 1, 3, 0, true},
                   Case{"over", 7000, 1, 3, 0, false}, Case{"blink", 100, 8, 3, 0, false},
                   Case{"tutorial", 100, 1, 0, 0, false}, Case{"done", 100, 1, 3, Flag::LevelDone, false}}) {
        HudWorld w;
        w.host.clockMs = 100000;
        // LevelTime is the level's start on the host clock, 100000 ms here.
        w.s.LevelTime = 100000 - c.elapsed;
        w.s.TickCounter = c.t;
        w.s.LevelNumber = c.level;
        w.s.GameFlags = c.flags;
        w.s.EntryText = "AB12";
        DrawHud(w.s);
        // cy is 90 at zoom 6: the box spans 120..199 by 56..81.
        EXPECT_EQ(w.Is(120, 56, Rgb{180, 160, 140}), c.shown) << c.name;
        EXPECT_EQ(w.Is(199, 81, Rgb{180, 160, 140}), c.shown) << c.name;
    }
    HudWorld w;
    w.s.TickCounter = 1;
    w.s.LevelNumber = 2;
    w.s.EntryText = "A";  // a short code leaves empty places
    DrawHud(w.s);
    // Drawing a short code must still leave the text scale back at 256.
    EXPECT_EQ(w.s.TextScaleX, 256);
}

// Measures every character as 6 by 10 pixels and records what is drawn.
struct MeasuringHost : HeadlessHost {
    struct Line { int32_t x, y; std::string text; uint8_t ink; };
    // Every character measures 6 by 10, so a line's width is 6 times its length.
    int32_t SystemTextWidth(const std::string& text) override { return 6 * static_cast<int32_t>(text.size()); }
    int32_t SystemTextHeight(const std::string&) override { return 10; }
    void DrawSystemText(GameState&, int32_t x, int32_t y, const std::string& text, uint8_t ink) override {
        lines.push_back({x, y, text, ink});
    }
    std::vector<Line> lines;
};

struct TextWorld {
    MeasuringHost host;
    GameState s;
    TextWorld(const std::string& text, int32_t left) {
        s.host = &host;
        // The tick interval, in ms, that the HUD's timings are worked from.
        host.interval = 64;
        InitPalette(s);
        s.Screen = 0;
        SetZoom(s, 6);
        s.BombX = 255;
        s.MessageNo = 3;
        s.LevelTexts[3] = text;
        s.CountdownTimers[Slot::Message] = left;
        // Drawing must leave TextBackColor at -1, which the tests check.
        s.TextBackColor = 0;
    }
    std::vector<std::pair<int32_t, std::string>> Lines() const {
        std::vector<std::pair<int32_t, std::string>> out;
        for (const auto& l : host.lines) out.push_back({l.y, l.text});
        return out;
    }
};

// Lines fall 10 pixels apart from y 166. A closing CR adds no line, but an empty line between two
// CRs does, and an empty text still draws one empty line.
TEST(Hud, LevelTextLinesSplitOnCarriageReturns) {
    // Lines start one line below the hero's cell: k * 10 + (240 + 60) / 2 + 6.
    using Lines = std::vector<std::pair<int32_t, std::string>>;
    struct Case { std::string text; Lines lines; };
    for (const Case& c : {Case{"ONE LINE", {{166, "ONE LINE"}}},
                          Case{"HELLO\rWORLD!\r", {{166, "HELLO"}, {176, "WORLD!"}}},
                          Case{"A\r\rB", {{166, "A"}, {176, ""}, {186, "B"}}},
                          Case{"", {{166, ""}}}}) {
        TextWorld w(c.text, 100);
        DrawHud(w.s);
        EXPECT_EQ(w.Lines(), c.lines) << c.text;
        EXPECT_EQ(w.s.TextScaleX, 64);
        EXPECT_EQ(w.s.TextBackColor, -1);
    }
    TextWorld w("HELLO\rWORLD!", 100);
    DrawHud(w.s);
    ASSERT_EQ(w.host.lines.size(), 2u);
    // Centred by measured width: "HELLO" is 30 wide, so x = 145; "WORLD!" is 36, so x = 142.
    EXPECT_EQ(w.host.lines[0].x, (320 - 30) / 2);
    EXPECT_EQ(w.host.lines[1].x, (320 - 36) / 2);
    EXPECT_EQ(w.host.lines[0].ink, MatchColour(w.s, Rgb{0, 0, 0}));
    // Opaque text: each line's own cell in the box colour.
    EXPECT_EQ(w.s.FrameBuffer[166 * 320 + 145], MatchColour(w.s, Rgb{180, 160, 140}));
    // (174, 175) is the last pixel of HELLO's cell (x 145..174, rows 166..175); (144, 166) lies
    // just outside it.
    EXPECT_EQ(w.s.FrameBuffer[175 * 320 + 174], MatchColour(w.s, Rgb{180, 160, 140}));
    EXPECT_EQ(w.s.FrameBuffer[166 * 320 + 144], 0);
}

TEST(Hud, LevelTextBoxDarkensAndEnds) {
    // Under 8 ticks left, each box component loses 8 per missing tick: with 3 left, 40, so 180,
    // 160, 140 become 140, 120, 100.
    TextWorld fading("SIGN", 3);  // a = 8 * (8 - 3)
    DrawHud(fading.s);
    EXPECT_EQ(fading.s.FillColour, (Rgb{140, 120, 100}));
    EXPECT_EQ(fading.s.FrameBuffer[166 * 320 + 160], MatchColour(fading.s, Rgb{140, 120, 100}));

    // No time left, message 16 or message -1: no line is drawn.
    for (auto [message, left] : {std::pair{3, 0}, std::pair{16, 100}, std::pair{-1, 100}}) {
        TextWorld w("SIGN", left);
        w.s.MessageNo = message;
        DrawHud(w.s);
        EXPECT_TRUE(w.host.lines.empty()) << message << " " << left;
    }
}

// T 141 is 9.024 s, shown as 0:09; T 1000 is 64 s, shown as 1:04. Less time left gives a bigger,
// redder display, reaching scale 128 and component 240 by 78 s. A tick of 0 or less shows "TIME
// OVER" in white at 288, and without the flag nothing is lit.
TEST(Hud, TimeDisplayGrowsAndReddens) {
    struct Case { int32_t t; std::string text; uint8_t c; uint16_t scale; };
    // Interval 64: seconds = 64 * T / 1000.
    for (const Case& c : {Case{141, "0:09", 87, 480}, Case{1, "0:00", 60, 750}, Case{1000, "1:04", 240, 150},
                          Case{1219, "1:18", 240, 128}, Case{4000, "4:16", 240, 128}}) {
        HudWorld w, expected;
        w.s.GameFlags = Flag::TimeLimit;
        w.s.TickCounter = c.t;
        DrawHud(w.s);
        DrawText(expected.s, kCentreX, 10, c.text, Rgb{240, c.c, c.c}, c.scale, c.scale);
        EXPECT_EQ(w.s.FrameBuffer, expected.s.FrameBuffer) << c.text;
        EXPECT_EQ(w.s.TextScaleX, c.scale);
    }
    for (int32_t t : {0, -7}) {
        HudWorld w, expected;
        w.s.GameFlags = Flag::TimeLimit;
        w.s.TickCounter = t;
        DrawHud(w.s);
        DrawText(expected.s, kCentreX, 10, "TIME OVER", kWhite, 288, 288);
        EXPECT_EQ(w.s.FrameBuffer, expected.s.FrameBuffer);
    }
    HudWorld untimed;
    untimed.s.TickCounter = 141;
    DrawHud(untimed.s);
    EXPECT_TRUE(untimed.Lit().empty());
}

TEST(Hud, LevelDoneBannerDrawsItsLettersBackwardsWithFreshColours) {
    HudWorld w, expected;
    w.s.GameFlags = Flag::LevelDone | Flag::TimeLimit;  // no time display once done
    w.s.TickCounter = 50;
    w.s.RandomSeed = 99;
    DrawHud(w.s);

    expected.s.RandomSeed = 99;
    const std::string banner = "LEVEL DONE!";
    expected.s.TextScaleX = 288;
    expected.s.TextScaleY = 320;
    // The banner's letters go last to first. Each takes three Random(256) calls for blue, green
    // and red, then Random(4) to lower it from y 66. The equal seeds prove the HUD drew the same
    // number of random values in that order.
    for (int n = 11; n >= 1; --n) {
        auto b = static_cast<uint8_t>(Random(expected.s, 256));
        auto g = static_cast<uint8_t>(Random(expected.s, 256));
        auto r = static_cast<uint8_t>(Random(expected.s, 256));
        int32_t y = 90 - 24 + static_cast<int32_t>(Random(expected.s, 4));
        DrawText(expected.s, 72 + 16 * (n - 1), y, banner.substr(n - 1, 1), Rgb{r, g, b});
    }
    EXPECT_EQ(w.s.FrameBuffer, expected.s.FrameBuffer);
    EXPECT_EQ(w.s.RandomSeed, expected.s.RandomSeed);
}

// Pixel (10, 20) turned half a turn lands at (319 - 10, 239 - 20), which is (309, 219). Upside
// down it lands at (10, 219), and with 0 left it stays put.
TEST(Hud, DistortionTurnsTheFrameOverInTwoHalves) {
    // 45000 / 64 = 703 ticks; more than 351 left: rotated, else upside down.
    struct Case { int32_t left; int x, y; };
    for (Case c : {Case{352, 309, 219}, Case{703, 309, 219}, Case{351, 10, 219}, Case{1, 10, 219}, Case{0, 10, 20}}) {
        HudWorld w;
        w.s.CountdownTimers[Slot::Distortion] = c.left;
        w.s.FrameBuffer[20 * 320 + 10] = 7;
        DrawHud(w.s);
        EXPECT_EQ(w.At(c.x, c.y), 7) << c.left;
    }
}

// Items sit at y 76, 91 and 106; only the cursor's item, 2, is yellow, the others white, under a
// red title at 44..60.
TEST(Hud, PauseMenuMarksTheCursorItem) {
    HudWorld w;
    w.s.MenuCursor = 2;
    DrawPauseMenu(w.s);
    // Items 15 pixels apart from y 76, each 11 high at scale 192.
    auto count = [&](int y0, int y1, Rgb colour) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < kScreenWidth; ++x) n += w.Is(x, y, colour);
        return n;
    };
    const Rgb yellow{255, 255, 0};
    EXPECT_EQ(count(76, 105, yellow), 0);
    EXPECT_GT(count(76, 87, kWhite), 0);
    EXPECT_GT(count(91, 102, kWhite), 0);
    EXPECT_GT(count(106, 117, yellow), 0);
    EXPECT_EQ(count(106, 117, kWhite), 0);
    EXPECT_GT(count(44, 60, kRed), 0);
    // The blue outline from (20, 40) to (299, 124), black inside.
    EXPECT_TRUE(w.Is(20, 40, kBlue));
    EXPECT_TRUE(w.Is(299, 124, kBlue));
    EXPECT_FALSE(w.Is(300, 124, kBlue));
    EXPECT_EQ(w.At(25, 120), 0);
}

}  // namespace
}  // namespace orvel
