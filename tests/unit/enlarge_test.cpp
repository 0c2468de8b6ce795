/*
 * Checks FrameEnlarger, which turns an indexed frame into ARGB pixels through a palette at a
 * whole-number scale, and WholeScale, which picks that scale. Canvas surrounds the enlarged target
 * with guard pixels, so any write outside the frame area shows up. Frame fills a fixed index
 * pattern. ExpectShows compares every canvas pixel, margin included. Draw returns the runs of rows
 * it redrew, which lets the tests check that only changed rows are drawn again.
 */
#include "gfx/enlarge.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/framebuffer.h"

namespace orvel {
namespace {

// Fills the whole canvas at the start; ExpectShows requires it to remain everywhere outside the
// enlarged frame.
constexpr uint32_t kGuard = 0xDEADBEEF;

// A target with a guard margin on every side of the enlarged frame.
struct Canvas {
    static constexpr int32_t kMargin = 2;
    int32_t scale, width, height;
    std::vector<uint32_t> pixels;
    explicit Canvas(int32_t s)
        : scale(s), width(kScreenWidth * s + 2 * kMargin), height(kScreenHeight * s + 2 * kMargin),
          pixels(static_cast<size_t>(width) * height, kGuard) {}
    EnlargeTarget Target() {
        // The target starts past the top and left margins. The stride is in bytes, four per
        // uint32_t pixel.
        return EnlargeTarget{pixels.data() + kMargin * width + kMargin, static_cast<ptrdiff_t>(width) * 4, scale};
    }
    // Indexes the full canvas, margin included, so guard pixels can be read too.
    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct Frame {
    std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
    std::array<Rgb, 256> palette = BasePalette;
    Frame() {
        // Index x * 7 + y * 13, truncated to a byte, makes neighbours differ: (1,0) is 7 and (0,1)
        // is 13.
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < kScreenWidth; ++x) pixels[y * kScreenWidth + x] = static_cast<uint8_t>(x * 7 + y * 13);
    }
};

// Every target pixel is its frame pixel through the palette; the margin is untouched.
void ExpectShows(const Canvas& canvas, const Frame& frame) {
    const int32_t m = Canvas::kMargin;
    for (int32_t y = 0; y < canvas.height; ++y)
        for (int32_t x = 0; x < canvas.width; ++x) {
            bool inside = x >= m && y >= m && x < canvas.width - m && y < canvas.height - m;
            uint32_t want = kGuard;
            if (inside) {
                // Maps a canvas pixel back to its frame pixel by integer division. At scale 3,
                // canvas column m + 5 shows frame column 1.
                const Rgb& c = frame.palette[frame.pixels[(y - m) / canvas.scale * kScreenWidth + (x - m) / canvas.scale]];
                // Alpha is always 0xFF; red goes in bits 16 to 23, green in 8 to 15 and blue in
                // the low byte.
                want = 0xFF000000u | c.r << 16 | c.g << 8 | c.b;
            }
            ASSERT_EQ(canvas.At(x, y), want) << "at " << x << "," << y << " scale " << canvas.scale;
        }
}

TEST(Enlarge, EveryPixelIsItsFramePixelThroughThePalette) {
    for (int32_t scale : {1, 3}) {
        Canvas canvas(scale);
        Frame frame;
        FrameEnlarger enlarger;
        // A first draw on a new enlarger redraws everything as one run; each RowRun is a first row
        // and an end row one past the last.
        EXPECT_EQ(enlarger.Draw(frame.pixels, ArgbColours(frame.palette), canvas.Target()),
                  (std::vector<RowRun>{{0, kScreenHeight}}));
        ExpectShows(canvas, frame);
        // A second frame with a few rows changed shows whole as well.
        frame.pixels[5 * kScreenWidth + 319] ^= 1;
        frame.pixels[239 * kScreenWidth] ^= 1;
        enlarger.Draw(frame.pixels, ArgbColours(frame.palette), canvas.Target());
        ExpectShows(canvas, frame);
    }
}

TEST(Enlarge, OnlyChangedRowsAreDrawnAgain) {
    struct Case {
        const char* what;
        std::vector<int32_t> changedRows;
        bool paletteChanged, forget;
        std::vector<RowRun> drawn;
    } cases[] = {
        {"nothing changed", {}, false, false, {}},
        {"rows apart and together", {0, 5, 6, 7, 239}, false, false, {{0, 1}, {5, 8}, {239, 240}}},
        {"a colour changed", {}, true, false, {{0, kScreenHeight}}},
        {"the target was lost", {}, false, true, {{0, kScreenHeight}}},
    };
    for (const Case& c : cases) {
        Canvas canvas(2);
        Frame frame;
        FrameEnlarger enlarger;
        enlarger.Draw(frame.pixels, ArgbColours(frame.palette), canvas.Target());
        // Each listed row y flips the high bit of the pixel at column y, so every listed row
        // differs. Rows 5, 6 and 7 then merge into the single run {5, 8}.
        for (int32_t y : c.changedRows) frame.pixels[y * kScreenWidth + y % kScreenWidth] ^= 0x80;
        // This changes the colour of the entry used by pixel 0 without changing any index, and the
        // whole frame must be redrawn.
        if (c.paletteChanged) frame.palette[frame.pixels[0]].g ^= 1;
        // After Forget, the next Draw redraws every row as it would on a new enlarger.
        if (c.forget) enlarger.Forget();
        EXPECT_EQ(enlarger.Draw(frame.pixels, ArgbColours(frame.palette), canvas.Target()), c.drawn) << c.what;
        // Rows skipped by the second draw must still show the first draw's pixels, which the new
        // frame shares.
        ExpectShows(canvas, frame);
    }
}

TEST(Enlarge, WholeScaleIsTheLargestThatFits) {
    // The answer is bounded by the tighter of the two dimensions, as 1920 by 1080 shows, and is
    // never below 1, as 100 by 100 shows.
    EXPECT_EQ(WholeScale(1280, 960), 4);
    EXPECT_EQ(WholeScale(1920, 1080), 4);
    EXPECT_EQ(WholeScale(1279, 2000), 3);
    EXPECT_EQ(WholeScale(100, 100), 1);
}

}  // namespace
}  // namespace orvel
