/*
 * Tests for DrawSprite and the box fills behind it. Each lit bit of a sprite image becomes a
 * zoom-by-zoom box, moved by OffsetX and OffsetY. A fill colour is chosen that may use Random
 * draws from the state's seed. Each test builds a fresh PictureWorld, sets zoom and state, draws,
 * then compares lit pixels, the fill colour and the seed. The seed checks pair Draws with a second
 * GameState stepped through the same Random bounds, so both the drawn values and their count are
 * pinned. On Screen 0 with the RoundLens timer running, each box turns into a disc and costs one
 * Random(2).
 */
#include <gtest/gtest.h>

#include <functional>

#include "gfx/sprites.h"
#include "picture_support.h"

namespace orvel {
namespace {

using test::Draws;
using test::PictureWorld;
using test::Pixels;

// Image 31 (a lightning bolt): rows 00 04 08 10 3E 7C 08 10 20 00, bit 7 leftmost.
const std::vector<std::string> kBolt = {"........", ".....#..", "....#...", "...#....", "..#####.",
                                        ".#####..", "....#...", "...#....", "..#.....", "........"};

// Zoom 1 and 2 both expect the bolt at (100 + 3, 50 - 2), since the offsets move the origin, and
// each lit bit must fill a zoom-sized box.
TEST(Sprites, RowsAreBytesWithBit7LeftAndEachPixelIsAZoomBox) {
    for (uint8_t zoom : {1, 2}) {
        PictureWorld w;
        SetZoom(w.s, zoom);
        w.s.OffsetX = 3;
        w.s.OffsetY = -2;
        DrawSprite(w.s, 100, 50, 31);
        EXPECT_EQ(w.Lit(), Pixels(kBolt, 103, 48, zoom)) << int(zoom);
        // Column 5 of row 1 is the bolt's first lit pixel; at zoom 2 it is checked at (113, 50)
        // and must carry the bolt's colour.
        EXPECT_TRUE(w.Is(103 + 5 * zoom, 48 + zoom, Rgb{64, 160, 255}));
    }
}

TEST(Sprites, ColourVariantsDrawTheirBorrowedImages) {
    PictureWorld w;
    SetZoom(w.s, 1);
    // An even tick; the colour table below uses tick 7 for the same code 126 and expects a
    // different colour.
    w.s.TickCounter = 2;
    DrawSprite(w.s, 10, 10, 126);  // image 74: rows ... 18 66 C3 66 18
    EXPECT_EQ(w.Lit(), Pixels({"........", "........", "........", "........", "........", "...##...",
                               ".##..##.", "##....##", ".##..##.", "...##..."},
                              10, 10));
    EXPECT_EQ(w.s.FillColour, (Rgb{214, 228, 244}));
}

TEST(Sprites, WithTheRoundLensPixelsAreDrawnColumnByColumnFromTheBottom) {
    PictureWorld w;
    SetZoom(w.s, 4);
    w.s.Screen = 0;
    // Screen 0 with a running RoundLens timer turns every box into a disc.
    w.s.CountdownTimers[Slot::RoundLens] = 100;
    w.s.RandomSeed = 12345;

    // The order the pixels must come in, each with its own Random(2).
    std::vector<std::pair<int, int>> order;
    // Expected order: columns left to right, and in each column rows from the bottom (9) up, lit
    // pixels only.
    for (int c = 0; c < 8; ++c)
        for (int r = 9; r >= 0; --r)
            if (kBolt[r][c] == '#') order.push_back({c, r});
    // One Random(256) comes before any pixel, then one Random(2) per lit pixel, so draws[i + 1]
    // belongs to order[i].
    std::vector<uint32_t> bounds = {256};
    bounds.insert(bounds.end(), order.size(), 2);
    std::vector<uint32_t> draws = Draws(12345, bounds);

    DrawSprite(w.s, 40, 40, 31);
    for (size_t i = 0; i < order.size(); ++i) {
        // A disc (draw 0) leaves the top-left corner of its 4x4 box empty.
        bool box = draws[i + 1] != 0;
        auto [c, r] = order[i];
        // Only the box's top-left pixel is sampled; for example, column 1, row 5 is checked at
        // (44, 60).
        EXPECT_EQ(w.At(40 + 4 * c, 40 + 4 * r) != 0, box) << c << "," << r;
    }
}

// FillBoxes over a list must leave the same frame buffer and seed as one FillBox call per origin,
// at sizes 1, 2, 3 and 6.
TEST(Sprites, BatchedBoxesEqualSingleBoxesUnderTheRoundLens) {
    for (int32_t size : {1, 2, 3, 6}) {
        test::PictureWorld one, many;
        for (test::PictureWorld* w : {&one, &many}) {
            w->s.Screen = 0;
            w->s.CountdownTimers[Slot::RoundLens] = 10;
            w->s.RandomSeed = 31337;
            SetFillColour(w->s, Rgb{255, 255, 255});
        }
        std::vector<BoxOrigin> origins;
        // Origins reach 4 pixels left of and 3 above the screen, so clipping at those edges is
        // exercised; i = 0 gives (-4, -3).
        for (int i = 0; i < 40; ++i) origins.push_back({(i * 13) % 300 - 4, (i * 7) % 220 - 3});
        for (BoxOrigin o : origins) FillBox(one.s, o.x, o.y, size, size);
        FillBoxes(many.s, origins, size, size);
        EXPECT_EQ(one.s.FrameBuffer, many.s.FrameBuffer) << size;
        EXPECT_EQ(one.s.RandomSeed, many.s.RandomSeed) << size;
        GameState forty;
        forty.RandomSeed = 31337;
        // Every box makes exactly one Random(2), whatever its size, so forty boxes move the seed
        // by forty such draws.
        for (int i = 0; i < 40; ++i) Random(forty, 2);
        EXPECT_EQ(many.s.RandomSeed, forty.RandomSeed) << size;
        // A disc of up to 2 by 2 pixels covers its whole box.
        if (size <= 2) {
            std::set<std::pair<int, int>> boxes;
            // The all-lit size-by-size image is placed at each origin and the sets merged;
            // overlapping boxes collapse to one pixel.
            for (BoxOrigin o : origins) boxes.merge(Pixels(std::vector<std::string>(size, std::string(size, '#')), o.x, o.y));
            // Pixels left of or above the screen are dropped before comparing with what is lit.
            std::erase_if(boxes, [](auto p) { return p.first < 0 || p.second < 0; });
            EXPECT_EQ(many.Lit(), boxes) << size;
        }
    }
}

// One colour rule: a sprite code, the state set before drawing, every Random bound the draw must
// make, and the colour worked out from the values those draws return.
struct ColourCase {
    const char* name;
    int32_t code;
    std::function<void(GameState&)> setup;
    std::vector<uint32_t> bounds;                         // every Random bound, in order
    std::function<Rgb(const std::vector<uint32_t>&)> colour;  // from those draws
};

// D gives draw i as a signed value, so the colour lambdas can subtract from it and shift it.
int32_t D(const std::vector<uint32_t>& r, size_t i) { return static_cast<int32_t>(r[i]); }
// Each channel is narrowed to a byte, so sums wrap: in the wrapping case a draw of 200 gives blue
// 360, stored as 104.
Rgb C(int32_t r, int32_t g, int32_t b) {
    return Rgb{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}
// Fixed ignores the draws; Timer, Flags and Ticks build setups that set a single state field;
// Nothing changes nothing.
auto Fixed(Rgb c) {
    return [c](const std::vector<uint32_t>&) { return c; };
}
auto Timer(int slot, int32_t value) {
    return [slot, value](GameState& s) { s.CountdownTimers[slot] = value; };
}
auto Flags(uint32_t flags) {
    return [flags](GameState& s) { s.GameFlags = flags; };
}
auto Ticks(int32_t t) {
    return [t](GameState& s) { s.TickCounter = t; };
}
auto Nothing() {
    return [](GameState&) {};
}

// Every case begins with a Random(256), so even fixed colours move the seed once.
TEST(Sprites, ColourRulesAndTheirRandomDraws) {
    const std::vector<ColourCase> cases = {
        {"hero plain", 0, Nothing(), {256}, Fixed({0, 0, 224})},
        {"hero hit", 1, Flags(Flag::Hit | Flag::HeldInBeam), {256}, Fixed({0, 0, 128})},
        {"hero held", 2, [](GameState& s) { s.GameFlags = Flag::HeldInBeam; s.CountdownTimers[Slot::Poison] = 5; },
         {256}, Fixed({64, 160, 0})},
        {"hero poisoned", 3, [](GameState& s) { s.CountdownTimers[Slot::Poison] = 5; s.CountdownTimers[Slot::HitFlash] = 5; },
         {256}, Fixed({32, 144, 112})},
        {"hero calm", 4, [](GameState& s) { s.GameFlags = Flag::TimerExpired; s.CountdownTimers[Slot::Calm] = 5; },
         {256}, Fixed({0, 0, 96})},
        {"hero expired", 5, Flags(Flag::TimerExpired), {256}, Fixed({96, 96, 128})},
        {"hero pill ending", 0, Timer(Slot::PowerPill, 3), {256, 1}, Fixed({0, 0, 224})},
        {"hero pill", 0, Timer(Slot::PowerPill, 1000), {256, 500},
         [](const std::vector<uint32_t>& r) { return r[1] == 0 ? C(0, 0, 224) : C(255, 255, 255); }},
        {"monster", 7, Nothing(), {256, 256, 256}, [](auto& r) { return C(255, D(r, 0), 0); }},
        {"monster in power", 8, Timer(Slot::PowerPill, 9), {256, 256, 256},
         [](auto& r) { return C(D(r, 0), D(r, 2), D(r, 1)); }},  // blue drawn first
        {"ghost", 19, Nothing(), {256, 256, 256}, [](auto& r) { int g = 240 - (D(r, 0) >> 4); return C(g, g, g); }},
        {"rock", 70, Nothing(), {256, 5, 5, 5},
         [](auto& r) { return C(192 - D(r, 3), 192 - D(r, 2), 192 - D(r, 1)); }},
        {"blinking lit", 38, Ticks(4), {256}, Fixed({128, 128, 128})},
        {"blinking dark", 38, Ticks(3), {256}, Fixed({0, 0, 0})},
        {"boss even", 84, Ticks(2), {256}, Fixed({224, 0, 0})},
        {"boss odd", 85, Ticks(-3), {256}, Fixed({192, 0, 0})},
        {"placed bomb odd", 126, Ticks(7), {256}, Fixed({114, 128, 144})},
        {"grey by tick", 28, Ticks(21), {256}, Fixed({187, 187, 187})},
        {"trap", 43, Ticks(6), {256}, Fixed({0, 255, 24})},
        {"pulse", 71, Ticks(8), {256}, Fixed({168, 247, 128})},
        {"wrapping", 54, Nothing(), {256}, [](auto& r) { return C(D(r, 0), D(r, 0) + 80, D(r, 0) + 160); }},
        {"magnifier", 125, Nothing(), {256}, [](auto& r) { return C(0, 176 - (D(r, 0) >> 3), 0); }},
        {"keeps", 33, [](GameState& s) { SetFillColour(s, Rgb{1, 2, 3}); }, {256}, Fixed({1, 2, 3})},
        {"no rule", 100, Nothing(), {256}, [](auto& r) { return C(D(r, 0), 0, 0); }},
    };
    for (const ColourCase& c : cases) {
        PictureWorld w;
        SetZoom(w.s, 1);
        c.setup(w.s);
        // The seed is fixed after setup, so the draws always start from 777 whatever the setup
        // did.
        w.s.RandomSeed = 777;
        std::vector<uint32_t> r = Draws(777, c.bounds);
        GameState after;
        after.RandomSeed = 777;
        // after only steps through the expected bounds; DrawSprite must leave exactly its seed.
        for (uint32_t b : c.bounds) Random(after, b);

        DrawSprite(w.s, 50, 50, c.code);
        EXPECT_EQ(w.s.FillColour, c.colour(r)) << c.name;
        EXPECT_EQ(w.s.RandomSeed, after.RandomSeed) << c.name << ": number of draws";
    }
}

TEST(Sprites, TheBushNeedsTheLamp) {
    PictureWorld w;
    SetZoom(w.s, 1);
    SetFillColour(w.s, Rgb{1, 2, 3});
    w.s.RandomSeed = 5;
    DrawSprite(w.s, 50, 50, 79);
    EXPECT_TRUE(w.Lit().empty());
    EXPECT_EQ(w.s.FillColour, (Rgb{1, 2, 3}));
    EXPECT_EQ(w.s.RandomSeed, 5u * 134775813u + 1u);  // its one draw is still made

    w.s.CountdownTimers[Slot::Lamp] = 10;
    w.s.RandomSeed = 5;
    // With the lamp the bush is grey, each channel the first draw shifted right by 4; a draw of
    // 200 gives 12.
    uint32_t d = Draws(5, {256})[0];
    DrawSprite(w.s, 50, 50, 79);
    EXPECT_EQ(w.s.FillColour, (Rgb{static_cast<uint8_t>(d >> 4), static_cast<uint8_t>(d >> 4), static_cast<uint8_t>(d >> 4)}));
}

TEST(Sprites, CodesWithoutAnImageDrawNothing) {
    for (int32_t code : {94, 124, 128, 200, -5}) {
        PictureWorld w;
        SetZoom(w.s, 1);
        SetFillColour(w.s, Rgb{1, 2, 3});
        uint32_t seed = w.s.RandomSeed;
        DrawSprite(w.s, 50, 50, code);
        EXPECT_TRUE(w.Lit().empty()) << code;
        // Even without an image the seed moves, so at least one draw is still made.
        EXPECT_NE(w.s.RandomSeed, seed) << code;
        // Only codes of 128 and above and negative codes are required to leave the fill colour
        // alone.
        if (code >= 128 || code < 0) {
            EXPECT_EQ(w.s.FillColour, (Rgb{1, 2, 3})) << code;
        }
    }
    // Positions and offsets at the int32 limits, at zoom 12, must leave the screen empty.
    PictureWorld far;
    SetZoom(far.s, 12);
    DrawSprite(far.s, INT32_MAX, INT32_MIN, 31);
    far.s.OffsetX = INT32_MAX;
    DrawSprite(far.s, INT32_MAX, 0, 31);
    EXPECT_TRUE(far.Lit().empty());
}

}  // namespace
}  // namespace orvel
