/*
 * Checks the stroke font: TextWidth, LineHeight, DrawText centring, pen lifts, the back-colour box
 * and clipping, with scales where 256 is the natural size. It also checks SystemFont's Latin-1
 * conversion, measuring, and drawing in a single ink. PictureWorld supplies the frame, and Lit
 * lists its inked pixels. The SystemFont tests skip when DejaVu Sans cannot be found.
 */
#include <gtest/gtest.h>

#include "font/system_font.h"
#include "gfx/font.h"
#include "picture_support.h"

namespace orvel {
namespace {

using test::PictureWorld;
using test::Pixels;

constexpr Rgb kWhite{255, 255, 255};

TEST(StrokeFont, WidthsFollowTheRoundedAdvances) {
    struct Case { const char* text; uint16_t scale; int32_t width; };
    // Lower-case letters have no glyphs, so "aAz" measures the same as "A".
    for (Case c : {Case{"GAME PAUSED", 256, 165}, Case{"TIME OVER", 288, 128}, Case{"A", 256, 15},
                   Case{"", 256, 0}, Case{" ", 256, 11}, Case{"  ", 256, 25},
                   Case{"abc", 256, -3}, Case{"aAz", 256, 15},
                   // Each glyph's advance is rounded down by itself: 7 + 7 - 1, not 14 - 1.
                   Case{"A", 100, 6}, Case{"AA", 100, 13}}) {
        PictureWorld w;
        w.s.TextScaleX = c.scale;
        EXPECT_EQ(TextWidth(w.s, c.text), c.width) << c.text << " at " << c.scale;
    }
    PictureWorld w;
    w.s.TextScaleY = 192;
    EXPECT_EQ(LineHeight(w.s), 12);
}

// The first pixel column that holds ink.
int LeftmostInk(const PictureWorld& w) {
    // Starts past the last column, so a picture with no ink answers kScreenWidth.
    int left = kScreenWidth;
    for (auto [x, y] : w.Lit()) left = std::min(left, x);
    return left;
}

TEST(StrokeFont, CentringRoundsTowardZero) {
    PictureWorld w;
    // With kCentreX as the x, the text is placed half its width left of that centre.
    DrawText(w.s, kCentreX, 50, "GAME PAUSED", kWhite, 256, 256);
    EXPECT_EQ(LeftmostInk(w), 77);

    PictureWorld over;
    DrawText(over.s, kCentreX, 50, "TIME OVER", kWhite, 288, 288);
    // A width of 128 halves exactly, so no rounding is involved here.
    EXPECT_EQ(LeftmostInk(over), 96);

    // Twenty Ws are 337 wide: the text starts at -8 (not -9), so the second W's
    // first stroke begins at x 9.
    PictureWorld wide;
    DrawText(wide.s, kCentreX, 0, std::string(20, 'W'), kWhite, 256, 256);
    EXPECT_FALSE(wide.Is(8, 0, kWhite));
    EXPECT_TRUE(wide.Is(9, 0, kWhite));

    // Text without glyphs draws nothing anywhere.
    PictureWorld lower;
    DrawText(lower.s, kCentreX, 50, "game paused", kWhite, 256, 256);
    EXPECT_TRUE(lower.Lit().empty());
}

TEST(StrokeFont, ARepeatedPointLiftsThePen) {
    // "!" is two closed outlines: (0,0)-(3,0)-(3,10)-(0,10) and (0,13)-(3,13)-(3,15)-(0,15),
    // with nothing between them.
    PictureWorld w;
    DrawText(w.s, 10, 20, "!", kWhite, 256, 256);
    // Pixels turns '#' rows into lit points offset to (10, 20). The two empty rows are the gap the
    // pen jumps without drawing.
    auto expected = Pixels({"####", "#..#", "#..#", "#..#", "#..#", "#..#", "#..#", "#..#", "#..#", "#..#",
                            "####", "....", "....", "####", "#..#", "####"},
                           10, 20);
    EXPECT_EQ(w.Lit(), expected);
}

TEST(StrokeFont, SmallScalesStayInsideTheirCell) {
    PictureWorld w;
    // At scale 64, a quarter of the natural size, every stroke stays within the four-by-four cell
    // starting at the pen.
    DrawText(w.s, 100, 100, "A", kWhite, 64, 64);
    ASSERT_FALSE(w.Lit().empty());
    for (auto [x, y] : w.Lit()) {
        EXPECT_GE(x, 100);
        EXPECT_LE(x, 103);
        EXPECT_GE(y, 100);
        EXPECT_LE(y, 103);
    }
}

TEST(StrokeFont, ShortFormsKeepScalesAndPen) {
    PictureWorld a, b;
    DrawText(a.s, 20, 30, "HI", Rgb{255, 0, 0}, 512, 384);
    // Drawing empty text still stores the colour and scales for the short form that follows.
    DrawText(b.s, 0, 0, "", Rgb{255, 0, 0}, 512, 384);
    DrawText(b.s, 20, 30, "HI");
    EXPECT_EQ(b.s.TextScaleX, 512);
    EXPECT_EQ(b.s.TextScaleY, 384);
    EXPECT_EQ(a.s.FrameBuffer, b.s.FrameBuffer);

    PictureWorld c;
    // Setting the scale fields directly gives the colour-only form the same drawing as the full
    // call.
    c.s.TextScaleX = 512;
    c.s.TextScaleY = 384;
    DrawText(c.s, 20, 30, "HI", Rgb{255, 0, 0});
    EXPECT_EQ(a.s.FrameBuffer, c.s.FrameBuffer);
}

TEST(StrokeFont, BackColourBoxSitsBehindNonEmptyText) {
    PictureWorld w;
    w.s.TextBackColor = 0x00FFFF;  // 0x00BBGGRR: yellow
    DrawText(w.s, 100, 50, "A", Rgb{255, 0, 0}, 256, 256);
    const Rgb yellow{255, 255, 0};
    // 15 + 2 wide, (15 * 256 >> 8) + 2 high, from (x - 1, y - 1).
    EXPECT_TRUE(w.Is(99, 49, yellow));
    EXPECT_TRUE(w.Is(115, 49, yellow));
    EXPECT_TRUE(w.Is(99, 65, yellow));
    EXPECT_FALSE(w.Is(116, 49, yellow));
    EXPECT_FALSE(w.Is(99, 66, yellow));
    EXPECT_TRUE(w.Is(100 + 5, 50, Rgb{255, 0, 0}));  // A's apex stroke over the box

    PictureWorld empty;
    // With empty text no box is drawn, even though a back colour is set.
    empty.s.TextBackColor = 0x0000FF;
    DrawText(empty.s, 100, 50, "", Rgb{255, 0, 0}, 256, 256);
    EXPECT_TRUE(empty.Lit().empty());
    // The low byte of the word becomes red.
    EXPECT_EQ(ColourFromWord(0x0000FF), (Rgb{255, 0, 0}));
}

TEST(StrokeFont, FarAwayTextIsQuietlyClipped) {
    PictureWorld w;
    w.s.TextBackColor = 0xFFFFFF;
    // Huge coordinates with the largest scales and a box colour set still leave nothing lit on the
    // frame.
    DrawText(w.s, INT32_MIN, INT32_MIN, "GAME PAUSED", kWhite, 65535, 65535);
    DrawText(w.s, 2147483000, 2147483000, "GAME PAUSED", kWhite, 65535, 65535);
    EXPECT_TRUE(w.Lit().empty());
}

TEST(SystemFont, ConvertsLatin1ToUtf8) {
    // Each byte from 0x80 up becomes a two-byte UTF-8 sequence, and plain ASCII passes through.
    EXPECT_EQ(Latin1ToUtf8("Caf\xE9 A"), "Caf\xC3\xA9 A");
    // A NUL byte is dropped, not kept.
    EXPECT_EQ(Latin1ToUtf8(std::string("a\0b", 3)), "ab");
    EXPECT_EQ(Latin1ToUtf8("\xFF"), "\xC3\xBF");
}

TEST(SystemFont, MeasuresAndDrawsWithoutSmoothing) {
    SystemFont font;
    // Skips rather than fails when the font is missing, so the result depends on the machine.
    if (!font.Available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    int32_t h = font.TextHeight("J");
    EXPECT_GE(h, 10);
    EXPECT_LE(h, 16);
    EXPECT_EQ(font.TextWidth(""), 0);
    EXPECT_GT(font.TextWidth("Hello"), 20);
    EXPECT_LT(font.TextWidth("Hello"), 40);
    EXPECT_EQ(font.TextWidth("\xE9"), font.TextWidth("e"));  // Latin-1, not a broken UTF-8 byte

    PictureWorld w;
    int32_t width = font.TextWidth("Hello");
    font.DrawText(w.s, 100, 50, "Hello", 7);
    auto lit = w.Lit();
    ASSERT_GT(lit.size(), 20u);
    for (auto [x, y] : lit) {
        // At reads the palette index, and every inked pixel must have the requested index 7.
        EXPECT_EQ(w.At(x, y), 7);  // one ink, no shades
        EXPECT_GE(x, 100);
        EXPECT_LT(x, 100 + width);
        EXPECT_GE(y, 50);
        EXPECT_LT(y, 50 + font.TextHeight("Hello"));
    }

    // Half off the frame on every side: clipped, nothing written out of place.
    PictureWorld edge;
    // The first two calls are partly on the frame, so some ink must appear. The third, at extreme
    // coordinates, must not write out of place.
    font.DrawText(edge.s, -10, -6, "Hello", 9);
    font.DrawText(edge.s, 310, 232, "Hello", 9);
    font.DrawText(edge.s, INT32_MAX - 5, INT32_MIN, "Hello", 9);
    EXPECT_FALSE(edge.Lit().empty());
}

TEST(SystemFont, AMissingFontIsQuiet) {
    // A font path that does not exist gives zero measurements and draws nothing, without failing.
    SystemFont font("/nonexistent/NoSuchFont.ttf");
    EXPECT_FALSE(font.Available());
    EXPECT_EQ(font.TextWidth("Hello"), 0);
    EXPECT_EQ(font.TextHeight("J"), 0);
    PictureWorld w;
    font.DrawText(w.s, 10, 10, "Hello", 7);
    EXPECT_TRUE(w.Lit().empty());
}

TEST(SystemFont, TheHeadlessHostDrawsLevelTexts) {
    PictureWorld w;
    // The host's system text needs a font file, so the test is skipped when none is found.
    if (FindSystemFontFile().empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_GT(w.host.SystemTextWidth("Sign"), 0);
    EXPECT_GT(w.host.SystemTextHeight("J"), 0);
    w.host.DrawSystemText(w.s, 10, 10, "Sign", 5);
    EXPECT_FALSE(w.Lit().empty());
}

}  // namespace
}  // namespace orvel
