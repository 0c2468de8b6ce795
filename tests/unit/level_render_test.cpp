/*
 * Renders a small hand-built level with RenderLevel and checks, pixel by pixel, that each chosen
 * cell shows the expected picture. TinyLevel places one cell or actor of each kind worth checking.
 * Cases gives, for each checked cell, the images layered onto it and the packed colours each
 * layer's pixels may take, built by Shown. The test runs at zoom 1 and 3. Each screen pixel of a
 * case's 8 by 10 cell maps back to one bit of each layer, and the last layer with that bit set
 * decides the allowed colours. A pixel that no layer sets must be black.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gfx/framebuffer.h"
#include "gfx/sprites.h"
#include "level/render.h"
#include "world/map.h"

namespace orvel {
namespace {

using Image = std::array<uint8_t, 10>;

constexpr Image kWholeCell = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Image kArrowRight = {0x00, 0x00, 0x00, 0x08, 0x0C, 0x7E, 0x0C, 0x08, 0x00, 0x00};

// Packs a colour as 0xRRGGBB so that colours compare as one number and fit in a std::set; black
// packs to 0.
uint32_t Pack(Rgb c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

// What the frame shows for each of the given colours: their nearest palette entries.
std::set<uint32_t> Shown(const std::vector<Rgb>& colours) {
    // Uses a fresh state with the base palette, so MatchColour picks the entry the frame would
    // show; several colours can land on one entry, and the set keeps it once.
    GameState s;
    s.Palette = BasePalette;
    std::set<uint32_t> out;
    for (Rgb c : colours) out.insert(Pack(s.Palette[MatchColour(s, c)]));
    return out;
}

// One layer of a cell's expected picture: the image's set pixels in one of the colours.
struct Layer {
    // Ten rows of 8 bits, with the leftmost pixel in bit 7.
    Image image;
    std::set<uint32_t> colours;
};

struct Expected {
    const char* name;
    int x, y;
    std::vector<Layer> layers;  // later layers cover earlier ones; uncovered pixels are black
};

// A small level with one thing of each kind worth looking at. The boss stands
// where its 2 by 2 square is cut by the frame-sized blocks the map is drawn in.
LevelRecord TinyLevel() {
    LevelRecord r;
    r.Health = r.Energy = 100;
    r.Zoom = 6;
    auto cell = [&](int x, int y, uint8_t type) { r.Cells[x + kGridSize * y] = type; };
    cell(1, 1, Cell::Wall);
    cell(3, 1, Cell::Heart);
    cell(5, 1, Cell::Start);
    cell(7, 1, Cell::HiddenFloor);
    cell(3, 27, Cell::Heart);
    cell(9, 3, Cell::Bush);
    cell(11, 3, 'q');
    // Two beam posts with one cell between them; the case at (2, 26) looks at that cell.
    cell(1, 26, Cell::BeamPost);
    cell(3, 26, Cell::BeamPost);
    r.Actors = {
        {ActorBit::Alive | ActorType::Marker | 1, 9, 1, 0, 0},
        {ActorBit::Alive | ActorType::Roamer, 13, 1, 2, 0},
        {ActorBit::Alive | ActorType::Boss, 12, 23, 1, 0},
    };
    return r;
}

std::vector<Expected> Cases() {
    std::vector<Rgb> wallNoise, roamer;
    // All 512 colours with each channel in 192..199; the wall's pixels may show any of them.
    for (int r = 192; r < 200; ++r)
        for (int g = 192; g < 200; ++g)
            for (int b = 192; b < 200; ++b) wallNoise.push_back(Rgb{uint8_t(r), uint8_t(g), uint8_t(b)});
    for (int v = 0; v < 128; ++v) roamer.push_back(Rgb{255, 0, uint8_t(v)});
    // Bit 2 of kRenderTickCounter, so 0 or 4; the heart's green and blue and the start cell's grey
    // or black follow it.
    const uint8_t t4 = kRenderTickCounter & 4;
    const std::set<uint32_t> bossRed = Shown({{224, 0, 0}});  // an even tick
    return {
        {"wall", 1, 1, {{kWholeCell, Shown(wallNoise)}}},
        {"heart", 3, 1, {{SpriteTable[30], Shown({{255, t4, t4}})}}},
        {"heart in the last block", 3, 27, {{SpriteTable[30], Shown({{255, t4, t4}})}}},
        {"hero on the start", 5, 1,
         {{SpriteTable[38], Shown({t4 ? Rgb{128, 128, 128} : Rgb{0, 0, 0}})}, {SpriteTable[0], Shown({{0, 0, 224}})}}},
        {"hidden floor by a new lamp", 7, 1, {{kWholeCell, Shown({{128, 128, 128}})}}},
        {"beam over floor", 2, 26, {{SpriteTable[93], Shown({{96, 96, 96}})}}},
        {"bush", 9, 3, {{SpriteTable[79], Shown({{0, 112, 0}})}}},
        {"teleport heard only", 11, 3, {{SpriteTable[40], Shown({{64, 64, 128}})}}},
        {"marker", 9, 1, {{kArrowRight, Shown({{255, 160, 0}})}}},
        {"roamer", 13, 1, {{SpriteTable[13], Shown(roamer)}}},
        {"boss", 12, 23, {{SpriteTable[84], bossRed}}},
        {"boss right", 13, 23, {{SpriteTable[85], bossRed}}},
        {"boss below", 12, 24, {{SpriteTable[86], bossRed}}},
        {"boss below right", 13, 24, {{SpriteTable[87], bossRed}}},
    };
}

TEST(LevelRender, CellsAndActorsInTheGamesPictures) {
    const LevelRecord level = TinyLevel();
    const std::set<uint32_t> black = {0};
    for (int zoom : {1, 3}) {
        RgbImage image = RenderLevel(level, zoom);
        // 29 cells of 8 by 10 pixels, times the zoom: 232 by 290 at zoom 1.
        ASSERT_EQ(image.Width, 232 * zoom);
        ASSERT_EQ(image.Height, 290 * zoom);
        ASSERT_EQ(image.Pixels.size(), size_t(image.Width) * image.Height * 3);
        for (const Expected& e : Cases()) {
            int wrong = 0;
            for (int py = 0; py < 10 * zoom; ++py)
                for (int px = 0; px < 8 * zoom; ++px) {
                    const std::set<uint32_t>* want = &black;
                    for (const Layer& l : e.layers)
                        if ((l.image[py / zoom] >> (7 - px / zoom)) & 1) want = &l.colours;
                    // Three bytes per pixel, in rows of image.Width pixels; for the heart at (3,
                    // 1) at zoom 1, the first pixel starts at (10 × 232 + 24) × 3 = 7032.
                    size_t at = (size_t(e.y * 10 * zoom + py) * image.Width + e.x * 8 * zoom + px) * 3;
                    uint32_t got = Pack({image.Pixels[at], image.Pixels[at + 1], image.Pixels[at + 2]});
                    // Mismatches are counted rather than asserted, so each case reports once per
                    // zoom.
                    if (!want->count(got)) ++wrong;
                }
            EXPECT_EQ(wrong, 0) << e.name << " at zoom " << zoom;
        }
    }
}

}  // namespace
}  // namespace orvel
