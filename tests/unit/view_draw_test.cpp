/*
 * Tests for drawing the play view: clearing it, choosing and drawing the hero, DrawMap's cells
 * around the centred hero, the trap marker, the closing beam and the frame's end. ViewWorld puts
 * the hero at cell (14, 14) of a floor level, so a cell under test is usually one step from the
 * centre. LitInCell reads back only the pixels inside one cell's screen rectangle, including the
 * glide offsets. Colours and seeds are checked as in the sprite tests, with Draws predicting each
 * random value and a stepped GameState checking how many were made.
 */
#include <gtest/gtest.h>

#include <functional>

#include "gfx/sprites.h"
#include "gfx/view_draw.h"
#include "picture_support.h"
#include "world/map.h"

namespace orvel {
namespace {

using test::Draws;
using test::Pixels;

constexpr Rgb kWhite{255, 255, 255};

// A level of plain floor with the hero resting in the middle of it.
struct ViewWorld : test::PictureWorld {
    // Health and Energy are non-zero so HeroSpriteCode does not choose the skull, 93; SpeedIndex 1
    // gives the trap period of 16 used below.
    explicit ViewWorld(uint8_t zoom = 1) {
        s.Screen = 0;
        SetZoom(s, zoom);
        s.PlayerX = 14;
        s.PlayerY = 14;
        s.Health = 100;
        s.Energy = 100;
        s.BombX = 255;
        s.SpeedIndex = 1;
    }
    // Cx and Cy give the hero cell's screen corner without the glide offsets.
    int Cx() const { return CentreCellX(s); }
    int Cy() const { return CentreCellY(s); }
    // The lit pixels inside the screen rectangle of cell (PlayerX + i, PlayerY + j).
    std::set<std::pair<int, int>> LitInCell(int i, int j) const {
        std::set<std::pair<int, int>> out;
        // The rectangle is the centre cell moved by i and j cell sizes plus the glide; at zoom 1
        // with OffsetX 5, cell (1, 0) starts at Cx() + 13.
        int x0 = Cx() + i * s.CellWidth + s.OffsetX, y0 = Cy() + j * s.CellHeight + s.OffsetY;
        for (auto [x, y] : Lit())
            if (x >= x0 && x < x0 + s.CellWidth && y >= y0 && y < y0 + s.CellHeight) out.insert({x, y});
        return out;
    }
};

TEST(ViewDraw, ClearViewIsAPlainBlackFill) {
    ViewWorld w;
    w.s.FrameBuffer.fill(9);
    // The buffer is filled with 9 and the lens timer set, so the test checks both that everything
    // is cleared and that no disc is drawn.
    w.s.CountdownTimers[Slot::RoundLens] = 50;
    // A non-default value, so the reset to -1 can be seen.
    w.s.TextBackColor = 0xFF;
    uint32_t seed = w.s.RandomSeed;
    ClearView(w.s);
    EXPECT_TRUE(w.Lit().empty());
    EXPECT_EQ(w.s.TextBackColor, -1);
    EXPECT_EQ(w.s.FillColour, (Rgb{0, 0, 0}));
    EXPECT_EQ(w.s.RandomSeed, seed);  // no disc draw
}

// From the cases: zero health or zero energy gives 93 over everything. Level done gives 3 and a
// HitFlash or Bump timer gives 4, both ahead of walking. A non-zero glide gives 1 on even ticks
// and 2 on odd ones. Being still for more than 15000 ms gives 5 on odd ticks. Otherwise the code
// is 0.
TEST(ViewDraw, HeroChoice) {
    struct Case {
        const char* name;
        std::function<void(GameState&, HeadlessHost&)> setup;
        int32_t code;
    };
    // The host clock is set to 50000 ms and the last key ms before it, so the hero has been still
    // for exactly ms.
    auto idle = [](int32_t ms, int32_t t) {
        return [ms, t](GameState& s, HeadlessHost& h) { h.clockMs = 50000; s.LastKeyTime = 50000 - ms; s.TickCounter = t; };
    };
    const std::vector<Case> cases = {
        {"walking even", [](GameState& s, HeadlessHost&) { s.OffsetX = 8; s.TickCounter = 4; }, 1},
        {"walking odd", [](GameState& s, HeadlessHost&) { s.OffsetY = -5; s.TickCounter = 5; }, 2},
        {"rest", idle(1000, 5), 0},
        {"idle odd", idle(15001, 5), 5},
        {"idle even", idle(15001, 6), 0},
        {"idle just not", idle(15000, 5), 0},
        {"hurt", [](GameState& s, HeadlessHost&) { s.CountdownTimers[Slot::HitFlash] = 3; s.OffsetX = 8; }, 4},
        {"bumped", [](GameState& s, HeadlessHost&) { s.CountdownTimers[Slot::Bump] = 3; }, 4},
        {"done", [](GameState& s, HeadlessHost&) { s.GameFlags = Flag::LevelDone; s.OffsetX = 8; }, 3},
        {"dead beats all", [](GameState& s, HeadlessHost&) {
             s.Health = 0; s.GameFlags = Flag::LevelDone; s.CountdownTimers[Slot::HitFlash] = 3; }, 93},
        {"starved", [](GameState& s, HeadlessHost&) { s.Energy = 0; }, 93},
    };
    for (const Case& c : cases) {
        ViewWorld w;
        c.setup(w.s, w.host);
        EXPECT_EQ(HeroSpriteCode(w.s), c.code) << c.name;
    }
}

TEST(ViewDraw, HeroStaysInTheCentreAndTheSkullIsWhite) {
    ViewWorld w;
    w.s.OffsetX = 6;  // the map glides, the hero does not
    w.s.Health = 0;
    DrawHero(w.s);
    // Image 93, the skull: 7C D6 92 FE 7C 54 00 82 7C 82.
    EXPECT_EQ(w.Lit(), Pixels({".#####..", "##.#.##.", "#..#..#.", "#######.", ".#####..", ".#.#.#..",
                               "........", "#.....#.", ".#####..", "#.....#."},
                              w.Cx(), w.Cy()));
    // Pixel 1 of the skull's top row is lit and must be white.
    EXPECT_TRUE(w.Is(w.Cx() + 1, w.Cy(), kWhite));
}

TEST(ViewDraw, AHeroHoldingABombIsDrawnOverTheBombFrame) {
    ViewWorld w;
    w.s.GameFlags = Flag::Bomb;
    uint32_t seed = w.s.RandomSeed;
    DrawHero(w.s);
    // Frames 5 and 0 differ only in their last two rows: 25 E6 and 24 E7.
    auto lit = w.Lit();
    EXPECT_TRUE(lit.count({w.Cx() + 7, w.Cy() + 8}));  // from frame 5 only
    EXPECT_TRUE(lit.count({w.Cx() + 7, w.Cy() + 9}));  // from frame 0 only
    // The two frames are drawn as two sprites, each making one Random(256), so the seed moves by
    // exactly two draws.
    GameState two;
    two.RandomSeed = seed;
    Random(two, 256);
    Random(two, 256);
    EXPECT_EQ(w.s.RandomSeed, two.RandomSeed);
}

TEST(ViewDraw, CellsSitAroundTheHeroShiftedByTheGlide) {
    ViewWorld w;
    SetCell(w.s, 15, 14, Cell::Food);  // sprite 31, the bolt
    w.s.OffsetX = 5;
    DrawMap(w.s);
    // The bolt sits one cell (8 pixels at zoom 1) plus the 5-pixel glide right of the centre.
    EXPECT_EQ(w.LitInCell(1, 0), Pixels({"........", ".....#..", "....#...", "...#....", "..#####.", ".#####..",
                                         "....#...", "...#....", "..#.....", "........"},
                                        w.Cx() + 8 + 5, w.Cy()));
    // The hero's own cell is plain floor, which DrawMap leaves unlit.
    EXPECT_TRUE(w.LitInCell(0, 0).empty());
}

TEST(ViewDraw, OutsideTheGridIsLightGreyNoise) {
    ViewWorld w;
    // With the hero in the corner, every cell above or left of it lies outside the grid.
    w.s.PlayerX = 0;
    w.s.PlayerY = 0;
    DrawMap(w.s);
    // Sampled: the screen's top-left pixel, the pixel diagonally above-left of the hero's cell,
    // and the right edge on that row; each channel must fall in 190 to 225.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{w.Cx() - 1, w.Cy() - 1}, std::pair{319, w.Cy() - 1}}) {
        Rgb c = w.s.Palette[w.At(x, y)];
        for (uint8_t v : {c.r, c.g, c.b}) {
            EXPECT_GE(v, 190) << x << "," << y;
            EXPECT_LE(v, 225) << x << "," << y;
        }
    }
    EXPECT_TRUE(w.LitInCell(0, 0).empty());  // the hero's own floor cell stays black
}

TEST(ViewDraw, TheExitDrawsBlueThenGreenThenRed) {
    ViewWorld w(8);  // every visible cell is inside the grid, all floor but the exit
    SetCell(w.s, 15, 14, Cell::Exit);
    w.s.RandomSeed = 4242;
    // The first three draws give blue, green and red in that order, with 128 forced into blue and
    // 64 into green; a blue draw of 5 gives 133. A fourth draw is still expected.
    auto r = Draws(4242, {256, 256, 256, 256});
    DrawMap(w.s);
    EXPECT_EQ(w.s.FillColour, (Rgb{static_cast<uint8_t>(r[2]), static_cast<uint8_t>(r[1] | 64),
                                   static_cast<uint8_t>(r[0] | 128)}));
    GameState after;
    after.RandomSeed = 4242;
    for (int i = 0; i < 4; ++i) Random(after, 256);
    EXPECT_EQ(w.s.RandomSeed, after.RandomSeed);
}

TEST(ViewDraw, TrapsShowWhenTheyAreDeadly) {
    // Period 16 at SpeedIndex 1: the trap at (14, 15) is active when 29 + T is a multiple of 16.
    for (auto [t, active] : {std::pair{3, true}, std::pair{4, false}, std::pair{-29, true}, std::pair{-30, false}}) {
        ViewWorld w;
        SetCell(w.s, 14, 15, Cell::Trap);
        w.s.TickCounter = t;
        DrawMap(w.s);
        // Row 2 is FF in the active trap and 81 in the resting one.
        EXPECT_EQ(w.LitInCell(0, 1).count({w.Cx() + 2, w.Cy() + 10 + 2}) == 1, active) << t;
    }
}

TEST(ViewDraw, TeleportsShareOneFrameAndLateLettersNeedTheLamp) {
    ViewWorld w;
    w.s.TickCounter = 2;  // (14 + 14 + 2) mod 3 = 0: image 40
    SetCell(w.s, 13, 14, 'A');
    SetCell(w.s, 15, 14, 'p');
    SetCell(w.s, 14, 13, 'R');
    SetCell(w.s, 14, 15, 'Q');
    DrawMap(w.s);
    const std::vector<std::string> frame = {".#....#.", "###.....", ".#...#..", "....###.", "#....#..",
                                            "...#....", "...#..#.", "..###...", "#..#....", "...#...#"};
    // Cells (13, 14) and (15, 14) differ in position yet get the same frame, so one frame is
    // shared by every teleport on a given tick.
    EXPECT_EQ(w.LitInCell(-1, 0), Pixels(frame, w.Cx() - 8, w.Cy()));
    EXPECT_EQ(w.LitInCell(1, 0), Pixels(frame, w.Cx() + 8, w.Cy()));
    EXPECT_TRUE(w.LitInCell(0, -1).empty());  // R..Z are black without the lamp
    EXPECT_TRUE(w.LitInCell(0, 1).empty());   // Q is never drawn

    ViewWorld lamp;
    lamp.s.TickCounter = 2;
    // 30000 / 64 ticks, the same lamp value that the hidden-floor case below treats as a full
    // lamp.
    lamp.s.CountdownTimers[Slot::Lamp] = 30000 / 64;
    SetCell(lamp.s, 14, 13, 'R');
    DrawMap(lamp.s);
    EXPECT_EQ(lamp.LitInCell(0, -1), Pixels(frame, lamp.Cx(), lamp.Cy() - 10));
    // By lamplight the late letter's frame is drawn in dark blue instead of being left black.
    EXPECT_TRUE(lamp.Is(lamp.Cx() + 1, lamp.Cy() - 10, Rgb{0, 0, 64}));
}

TEST(ViewDraw, FloorAndHiddenFloorColours) {
    struct Case {
        const char* name;
        uint8_t zoom;
        uint8_t cell;
        std::function<void(GameState&)> setup;
        int dx, dy;  // the pixel checked, inside the cell right of the hero
        Rgb colour;
    };
    // Explosion is set together with Teleported and still gives white; PowerPill floors alternate
    // with tick parity, red 16 on odd ticks and 32 on even ones.
    const std::vector<Case> cases = {
        {"explosion", 1, Cell::Floor, [](GameState& s) { s.GameFlags = Flag::Explosion | Flag::Teleported; }, 0, 0, kWhite},
        {"teleported", 1, Cell::Floor, [](GameState& s) { s.GameFlags = Flag::Teleported; }, 7, 9, {0, 0, 128}},
        {"power odd", 1, Cell::Floor, [](GameState& s) { s.CountdownTimers[Slot::PowerPill] = 9; s.TickCounter = 1; }, 3, 3, {16, 0, 0}},
        {"power even", 1, Cell::Floor, [](GameState& s) { s.CountdownTimers[Slot::PowerPill] = 9; s.TickCounter = 2; }, 3, 3, {32, 0, 0}},
        {"beam by lamplight", 1, Cell::Floor,
         [](GameState& s) { s.CountdownTimers[Slot::Lamp] = 100; s.TickCounter = 0; s.CellFlags[15 + 29 * 14] = 0x40; },
         1, 0, {34, 34, 34}},  // min(50, 96) xor 16
        {"hidden at zoom 2", 2, Cell::HiddenFloor, [](GameState&) {}, 5, 5, {192, 192, 192}},
        {"hidden by full lamp", 1, Cell::HiddenFloor, [](GameState& s) { s.CountdownTimers[Slot::Lamp] = 30000 / 64; }, 5, 5,
         {128, 128, 128}},
    };
    for (const Case& c : cases) {
        ViewWorld w(c.zoom);
        SetCell(w.s, 15, 14, c.cell);
        c.setup(w.s);
        DrawMap(w.s);
        // CellWidth grows with the zoom, so the checked pixel stays inside the cell to the right
        // of the hero at zoom 2 as well.
        EXPECT_TRUE(w.Is(w.Cx() + w.s.CellWidth + c.dx, w.Cy() + c.dy, c.colour)) << c.name;
    }

    ViewWorld dark;  // a beam floor without the lamp, and plain floor, stay black
    // CellFlags is indexed x + 29 * y, so this is the cell right of the hero, given the same 0x40
    // as the beam case above.
    dark.s.CellFlags[15 + 29 * 14] = 0x40;
    DrawMap(dark.s);
    EXPECT_TRUE(dark.LitInCell(1, 0).empty());
}

TEST(ViewDraw, TrapMarkerMovesWithTheMap) {
    ViewWorld w;
    // OffsetY 4 must move the marker 4 pixels down along with the map.
    w.s.OffsetY = 4;
    DrawTrapMarker(w.s);
    // Without TrapKilled the marker draws nothing.
    EXPECT_TRUE(w.Lit().empty());
    w.s.GameFlags = Flag::TrapKilled;
    DrawTrapMarker(w.s);
    EXPECT_EQ(w.Lit(), Pixels({".##..##.", ".##..##.", "########", "########", ".##..##.", ".##..##.",
                               "########", "########", ".##..##.", ".##..##."},
                              w.Cx(), w.Cy() + 4));
}

TEST(ViewDraw, TheBeamClosesInFromThePostsSides) {
    const Rgb green{0, 176, 0};
    ViewWorld across(6);  // posts left and right: bars from the left and the right
    SetCell(across.s, 13, 14, Cell::BeamPost);
    SetCell(across.s, 15, 14, Cell::BeamPost);
    // Flags 0x40 with 5 in the low bits; at zoom 6 each bar is then 5 pixels thick, covering
    // columns 0 to 4 and 43 to 47 of the 48-wide cell.
    across.s.CellFlags[14 + 29 * 14] = 0x40 | 5;
    DrawClosingBeam(across.s);
    int cx = across.Cx(), cy = across.Cy();  // 136, 90; the cell is 48 by 60
    EXPECT_TRUE(across.Is(cx, cy, green));
    EXPECT_TRUE(across.Is(cx + 4, cy + 59, green));
    EXPECT_FALSE(across.Is(cx + 5, cy, green));
    EXPECT_TRUE(across.Is(cx + 43, cy, green));
    EXPECT_TRUE(across.Is(cx + 47, cy + 59, green));
    EXPECT_FALSE(across.Is(cx + 42, cy, green));
    // Row 60 belongs to the next cell, so the bars stop at the cell's bottom edge.
    EXPECT_FALSE(across.Is(cx, cy + 60, green));

    ViewWorld upright(6);  // posts above and below: bars from the top and the bottom
    SetCell(upright.s, 14, 13, Cell::BeamPost);
    SetCell(upright.s, 14, 15, Cell::BeamPost);
    upright.s.CellFlags[14 + 29 * 14] = 0x40 | 5;
    // The glide moves the whole beam 2 pixels right, which is why the checks below use cx + 2 and
    // cx + 49.
    upright.s.OffsetX = 2;
    DrawClosingBeam(upright.s);
    EXPECT_TRUE(upright.Is(cx + 2, cy, green));
    EXPECT_TRUE(upright.Is(cx + 49, cy + 4, green));
    EXPECT_FALSE(upright.Is(cx + 2, cy + 5, green));
    EXPECT_TRUE(upright.Is(cx + 2, cy + 55, green));
    EXPECT_TRUE(upright.Is(cx + 49, cy + 59, green));
    EXPECT_FALSE(upright.Is(cx + 2, cy + 54, green));

    ViewWorld closed(6);  // counter 0: nothing to see
    closed.s.CellFlags[14 + 29 * 14] = 0x40;
    DrawClosingBeam(closed.s);
    EXPECT_TRUE(closed.Lit().empty());
}

TEST(ViewDraw, TheFrameEndClearsTheFacesAndMarksTheFrame) {
    ViewWorld w;
    w.s.GameFlags = Flag::HappyFace | Flag::SadFace | Flag::Gun;
    // Both face flags are cleared and FrameDone set, while other flags such as Gun stay as they
    // were.
    EndViewFrame(w.s);
    EXPECT_EQ(w.s.GameFlags, Flag::Gun | Flag::FrameDone);
}

}  // namespace
}  // namespace orvel
