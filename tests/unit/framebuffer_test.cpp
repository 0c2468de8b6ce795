/*
 * Checks palette fading, zoom settings and the frame-buffer drawing calls. FadeStep moves the
 * palette one tick according to FadeState, which it clears when a fade ends. SetZoom sets cell
 * size and view radii, and rescales live actors' offsets when the zoom changes. The remaining
 * tests cover colour matching, FillBox clipping and the round lens, NoiseBorder, ScreenFlip and
 * DrawLine, all through GameState's FrameBuffer.
 */
#include <gtest/gtest.h>

#include "gfx/framebuffer.h"
#include "test_support.h"

namespace orvel {
namespace {

using test::World;

// Inverts 0xFC * b >> 5 for b from 0 to 32, so b = 16 reads as 126; a red matching no level gives
// -1.
int Brightness(const GameState& s) {
    // Entry 15 is FCFCFC: its red component shows the brightness.
    for (int b = 0; b <= 32; ++b)
        if (s.Palette[15].r == (0xFC * b >> 5)) return b;
    return -1;
}

// FadeState is set once, then each tick's brightness is recorded after the step.
std::vector<int> RunFade(GameState& s, uint16_t value, int ticks) {
    s.FadeState = value;
    std::vector<int> seen;
    for (int i = 0; i < ticks; ++i) {
        FadeStep(s);
        seen.push_back(Brightness(s));
    }
    return seen;
}

TEST(Fade, DecodedValuesRunAsDescribed) {
    World w;
    InitPalette(w.s);
    w.s.Palette.fill(Rgb{});
    // From black, 320 raises brightness by 4 a tick, holds at 32, ends on the base palette and
    // clears FadeState.
    EXPECT_EQ(RunFade(w.s, 320, 9), (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32, 32}));
    EXPECT_EQ(w.s.Palette, BasePalette);
    EXPECT_EQ(w.s.FadeState, 0);

    // 448 lowers brightness by 4 a tick from full down to 0 and leaves entry 255 black.
    EXPECT_EQ(RunFade(w.s, 448, 9), (std::vector<int>{27, 23, 19, 15, 11, 7, 3, 0, 0}));
    EXPECT_EQ(w.s.FadeState, 0);
    EXPECT_EQ(w.s.Palette[255], Rgb{});

    // 32 keeps the palette dark for fifteen ticks, then restores it fully on the sixteenth.
    std::vector<int> restore = RunFade(w.s, 32, 16);
    EXPECT_EQ(restore[14], 0);
    EXPECT_EQ(restore[15], 32);
    EXPECT_EQ(w.s.FadeState, 0);

    RunFade(w.s, 448, 8);
    // After a full fade-out, 288 restores full brightness in a single tick.
    EXPECT_EQ(RunFade(w.s, 288, 1), (std::vector<int>{32}));

    // 1152 dims slowly, holding each level for several ticks.
    EXPECT_EQ(RunFade(w.s, 1152, 8), (std::vector<int>{32, 32, 32, 30, 30, 30, 30, 29}));
}

TEST(Fade, RewritingAPeriodicFadeEveryTickFreezesThePalette) {
    World w;
    InitPalette(w.s);
    for (int i = 0; i < 20; ++i) {
        // FadeState is reloaded before every step, so the step starts afresh each time.
        w.s.FadeState = 655;
        FadeStep(w.s);
    }
    EXPECT_EQ(w.s.Palette, BasePalette);
}

TEST(Zoom, SetsCellSizeAndViewRadii) {
    struct Case { uint8_t zoom; int32_t w, h, rx, ry; };
    // The cell size is 8 by 10 per zoom step, and the view radii shrink as the cells grow.
    for (Case c : {Case{0, 8, 10, 22, 13}, Case{1, 8, 10, 22, 13}, Case{2, 16, 20, 12, 7},
                   Case{6, 48, 60, 5, 3}, Case{8, 64, 80, 5, 3}, Case{10, 80, 100, 4, 2},
                   Case{12, 96, 120, 4, 2}}) {
        World w;
        SetZoom(w.s, c.zoom);
        // A zoom of 0 is stored as 1 and behaves like it.
        EXPECT_EQ(w.s.Zoom, c.zoom == 0 ? 1 : c.zoom);
        EXPECT_EQ(w.s.CellWidth, c.w) << int(c.zoom);
        EXPECT_EQ(w.s.CellHeight, c.h) << int(c.zoom);
        EXPECT_EQ(w.s.ViewRadiusX, c.rx) << int(c.zoom);
        EXPECT_EQ(w.s.ViewRadiusY, c.ry) << int(c.zoom);
    }
}

TEST(Zoom, RescalesActorOffsetsOnlyOnAChange) {
    World w;
    SetZoom(w.s, 6);
    w.s.Actor[3] = ActorRecord{0x0808, 1, 1, -30, 7, 6, 0};
    w.s.Actor[4] = ActorRecord{0x0008, 1, 1, -30, 7, 6, 0};  // free slot: untouched
    // Asking for the current zoom leaves offsets alone.
    SetZoom(w.s, 6);
    EXPECT_EQ(w.s.Actor[3].SubX, -30);
    // Going from 6 to 2 scales offsets by 2/6: -30 becomes -10.
    SetZoom(w.s, 2);
    EXPECT_EQ(w.s.Actor[3].SubX, -10);
    EXPECT_EQ(w.s.Actor[3].SubY, 2);  // 7 * 2 / 6 rounds towards zero
    EXPECT_EQ(w.s.Actor[4].SubX, -30);
}

TEST(FrameBuffer, ColoursMatchTheNearestBaseEntry) {
    World w;
    EXPECT_EQ(MatchColour(w.s, Rgb{0, 0, 0}), 0);
    EXPECT_EQ(MatchColour(w.s, Rgb{0xFC, 0xFC, 0xFC}), 15);
    // Pure white has no exact entry and goes to entry 15, whose components are 0xFC.
    EXPECT_EQ(MatchColour(w.s, Rgb{255, 255, 255}), 15);
    EXPECT_EQ(MatchColour(w.s, Rgb{0xFC, 0xA0, 0x00}), 231);
    // Cached answers equal fresh ones.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MatchColour(w.s, Rgb{0xFC, 0xA0, 0x00}), 231);
}

TEST(FrameBuffer, FillBoxClipsAndRoundLensDrawsDiscsDuringPlay) {
    World w;
    // The box is clipped at the top-left, so only pixels 0 to 4 on each axis are covered.
    FillBox(w.s, -5, -5, 10, 10, Rgb{255, 255, 255});
    EXPECT_EQ(w.s.FrameBuffer[0], 15);
    EXPECT_EQ(w.s.FrameBuffer[4 * 320 + 4], 15);
    EXPECT_EQ(w.s.FrameBuffer[5 * 320 + 5], 0);
    // With no colour given, the box uses the last fill colour, here white.
    FillBox(w.s, 315, 235, 100, 100);  // no write past the frame
    EXPECT_EQ(w.s.FrameBuffer[239 * 320 + 319], 15);

    World lens;
    // During play (Screen 0) with the round-lens timer running, FillBox sometimes draws a disc and
    // consumes random numbers.
    lens.s.Screen = 0;
    lens.s.CountdownTimers[Slot::RoundLens] = 10;
    uint32_t seed = lens.s.RandomSeed;
    int discs = 0;
    for (int i = 0; i < 40; ++i) {
        lens.s.FrameBuffer.fill(0);
        FillBox(lens.s, 100, 100, 8, 8, Rgb{255, 255, 255});
        // Over 40 tries, the count must show discs drawn on some tries but not all.
        if (lens.s.FrameBuffer[100 * 320 + 100] == 0) ++discs;  // a disc leaves the corner
    }
    EXPECT_NE(lens.s.RandomSeed, seed);
    EXPECT_GT(discs, 5);
    EXPECT_LT(discs, 35);
}

TEST(FrameBuffer, NoiseBorderCoversTheBandsOnly) {
    World w;
    w.s.FrameBuffer.fill(200);
    // NoiseBorder answers -1 and changes exactly the top 20 and bottom 20 rows.
    EXPECT_EQ(NoiseBorder(w.s), -1);
    for (int y = 0; y < 240; ++y) {
        bool band = y < 20 || y >= 220;
        for (int x = 0; x < 320; ++x) {
            bool touched = w.s.FrameBuffer[y * 320 + x] != 200;  // 200 is no grey
            ASSERT_EQ(touched, band) << x << "," << y;
        }
    }
    // The fill colour it leaves behind is a grey.
    EXPECT_EQ(w.s.FillColour.r, w.s.FillColour.g);
}

TEST(FrameBuffer, ScreenFlipTwiceRestoresAndMirroredRotates) {
    World w;
    // The pattern makes rows and columns differ, so any flip shows up.
    for (int i = 0; i < 320 * 240; ++i) w.s.FrameBuffer[i] = static_cast<uint8_t>(i * 7 + i / 320);
    auto original = w.s.FrameBuffer;
    for (bool mirrored : {false, true}) {
        ScreenFlip(w.s, mirrored);
        ScreenFlip(w.s, mirrored);
        EXPECT_EQ(w.s.FrameBuffer, original);
    }
    // The plain flip is vertical: row 0 goes to row 239 in the same column.
    ScreenFlip(w.s, false);
    EXPECT_EQ(w.s.FrameBuffer[239 * 320 + 3], original[0 * 320 + 3]);
    w.s.FrameBuffer = original;
    // The mirrored flip also reverses each row, so column 3 lands at 316.
    ScreenFlip(w.s, true);
    EXPECT_EQ(w.s.FrameBuffer[239 * 320 + 316], original[0 * 320 + 3]);
}

TEST(FrameBuffer, LinesStopOnePixelShort) {
    World w;
    SetPenColour(w.s, Rgb{255, 255, 255});
    // The end point is left out: the line from x 10 to 14 lights 10 to 13.
    DrawLine(w.s, 10, 10, 14, 10);
    for (int x = 10; x < 14; ++x) EXPECT_EQ(w.s.FrameBuffer[10 * 320 + x], 15) << x;
    EXPECT_EQ(w.s.FrameBuffer[10 * 320 + 14], 0);
    // The line runs far outside the frame on both ends and must be clipped to it.
    DrawLine(w.s, -100, -100, 400, 300);  // clipped, no crash
}

}  // namespace
}  // namespace orvel
