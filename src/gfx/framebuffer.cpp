/*
 * Holds the 320x240 frame of palette indices and every primitive that writes to it: clipped fills,
 * ellipses, lines, single pixels, the noise border and the flip. Colours come in as RGB and are
 * turned into a BasePalette index by MatchColour, which a cache in GameState::ColourCache keeps
 * cheap. Fading rewrites only GameState::Palette, so indices already in the frame stay valid. Fill
 * and pen colours live in GameState and are set by the Set functions before the shapes read them.
 * SetZoom keeps the cell size and view radii in step with the zoom.
 */
#include "gfx/framebuffer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "app/random.h"
#include "app/screens.h"
#include "world/actors.h"

namespace orvel {

namespace {
// Each entry is 0xRRGGBB, split into channels by MakeBasePalette.
constexpr std::array<uint32_t, 256> kBaseColours = {
    0x000000, 0x101010, 0x202020, 0x343434, 0x444444, 0x545454, 0x646464, 0x747474, 0x888888, 0x989898, 0xA8A8A8, 0xB8B8B8, 0xC8C8C8, 0xDCDCDC, 0xECECEC, 0xFCFCFC,
    0x000028, 0x101038, 0x1C1C44, 0x2C2C54, 0x383860, 0x484870, 0x58587C, 0x64648C, 0x747498, 0x8080A8, 0x9090B4, 0xA0A0C4, 0xACACD0, 0xBCBCE0, 0xD0D0F0, 0xE8E8FC,
    0x002800, 0x0C380C, 0x184418, 0x245424, 0x306030, 0x3C703C, 0x487C48, 0x548C54, 0x5C9860, 0x68A86C, 0x74B478, 0x80C484, 0x90D498, 0xA0E4A4, 0xBCF4C0, 0xDCFCDC,
    0x002828, 0x103838, 0x1C4444, 0x2C5454, 0x3C6060, 0x487070, 0x587C7C, 0x688C8C, 0x749898, 0x84A8A8, 0x94B4B4, 0xA0C4C4, 0xB0D0D0, 0xC0E0E0, 0xD0F0F0, 0xECFCFC,
    0x280000, 0x381010, 0x441C1C, 0x542C2C, 0x603838, 0x704848, 0x7C5858, 0x8C6464, 0x987474, 0xA88080, 0xB49090, 0xC4A0A0, 0xD0ACAC, 0xE0BCBC, 0xECC8C8, 0xFCD8D8,
    0x24082C, 0x341838, 0x402448, 0x503454, 0x5C4064, 0x6C5070, 0x785C80, 0x886C8C, 0x94789C, 0xA488A8, 0xB094B8, 0xC0A4C4, 0xD0B4D8, 0xE0C8E4, 0xF0DCF4, 0xFCECFC,
    0x201800, 0x302810, 0x3C341C, 0x4C442C, 0x5C543C, 0x686048, 0x787058, 0x888068, 0x948C74, 0xA49C84, 0xB4AC94, 0xC0B8A0, 0xD0C8B0, 0xE0D8C0, 0xECE4CC, 0xFCF4DC,
    0x281400, 0x342408, 0x482C10, 0x503818, 0x604820, 0x785430, 0x846038, 0x947048, 0xA07C50, 0xAC885C, 0xB49468, 0xC8A074, 0xCCB084, 0xDCBC90, 0xE4CCAC, 0xF0DCC0,
    0x242800, 0x303400, 0x3C4400, 0x485000, 0x585C00, 0x646800, 0x707800, 0x7C8400, 0x888C00, 0x989C1C, 0xA8AC3C, 0xB8BC58, 0xCCCC78, 0xDCDC94, 0xECECB4, 0xFCFCD0,
    0x1C1C20, 0x24282C, 0x2C3438, 0x344044, 0x404C4C, 0x485858, 0x506464, 0x587070, 0x607478, 0x708484, 0x7C9094, 0x8CA0A0, 0x9CACAC, 0xACBCB8, 0xB8C8C8, 0xC8D8D4,
    0x302C28, 0x403C38, 0x4C4844, 0x5C5854, 0x6C6860, 0x7C7870, 0x88847C, 0x98948C, 0xA09890, 0xA8A098, 0xB0A8A4, 0xB8B4B0, 0xC4C0B8, 0xD0CCC8, 0xE0DCD8, 0xECECE8,
    0x1C2020, 0x283030, 0x383C40, 0x444C50, 0x50585C, 0x5C686C, 0x6C747C, 0x78848C, 0x7C8890, 0x88949C, 0x949CA4, 0xA0A8B0, 0xA8B4BC, 0xB4C0C8, 0xC0C8D0, 0xD0D8E0,
    0x501410, 0x68201C, 0x7C3028, 0x943C34, 0xA84840, 0xC0544C, 0xD46458, 0xEC7064, 0xF07464, 0xF08074, 0xF49080, 0xF49C90, 0xF8A8A0, 0xF8B4B0, 0xFCC4BC, 0xFCD0CC,
    0x202420, 0x2C342C, 0x3C443C, 0x4C544C, 0x606460, 0x6C706C, 0x788078, 0x808C84, 0x8C988C, 0x98A498, 0xA4ACA4, 0xB0B8B0, 0xB8C4B8, 0xC4D0C4, 0xD0D8D0, 0xDCE4DC,
    0x3C1000, 0x582400, 0x743800, 0x904C00, 0xA86400, 0xC47800, 0xE08C00, 0xFCA000, 0xFCAC00, 0xFCB81C, 0xFCC434, 0xFCD050, 0xFCD86C, 0xFCE488, 0xFCF0A0, 0xFCFCBC,
    0x0C2430, 0x102C3C, 0x143848, 0x184058, 0x1C4864, 0x205470, 0x245C7C, 0x28648C, 0x2C7098, 0x3078A4, 0x4888B0, 0x6098BC, 0x78ACC8, 0x90BCD4, 0xA8CCE0, 0xC8E0EC,
};

constexpr std::array<Rgb, 256> MakeBasePalette() {
    std::array<Rgb, 256> p{};
    for (size_t i = 0; i < p.size(); ++i) {
        uint32_t c = kBaseColours[i];
        p[i] = Rgb{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
    }
    return p;
}

// Uses the same layout as kBaseColours, giving a 24-bit key with a zero top byte; MatchColour
// shifts it left by 8 to make room for the index.
uint32_t Pack(Rgb c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

// Searches all 256 base entries in turn. The largest squared distance, 3 * 255 * 255 = 195075,
// fits int32_t. Matching always uses BasePalette, never the faded Palette, so a colour maps to the
// same index at any brightness.
uint8_t NearestBaseIndex(Rgb c) {
    int best = 0;
    int32_t bestDistance = INT32_MAX;
    for (int i = 0; i < 256; ++i) {
        const Rgb& p = BasePalette[i];
        int32_t dr = int32_t{c.r} - p.r, dg = int32_t{c.g} - p.g, db = int32_t{c.b} - p.b;
        int32_t d = dr * dr + dg * dg + db * db;
        // Strict less-than keeps the first of equally near entries.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

// Edges are computed in 64 bits so that x + w cannot overflow. A box that is empty or fully
// outside gives y1 <= y0 or x1 <= x0, and nothing is filled.
void FillClipped(GameState& state, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t index) {
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t x1 = std::min<int64_t>(int64_t{x} + w, kScreenWidth);
    int64_t y1 = std::min<int64_t>(int64_t{y} + h, kScreenHeight);
    for (int64_t row = y0; row < y1; ++row)
        std::fill_n(state.FrameBuffer.begin() + row * kScreenWidth + x0, x1 - x0, index);
}

// The ellipse inscribed in the box, as the round-pixel effect draws it.
void FillEllipse(GameState& state, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t index) {
    if (w <= 0 || h <= 0) return;
    double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
    // Each row is sampled at its centre. Example for a 6 by 4 box at (0, 0): row 0 has dy -0.75
    // and half about 1.98, filling columns 1 to 4. Row 1 has dy -0.25 and half about 2.90, filling
    // columns 0 to 5.
    for (int32_t row = 0; row < h; ++row) {
        double dy = (y + row + 0.5 - cy) / ry;
        double span = 1.0 - dy * dy;
        if (span < 0) continue;
        double half = rx * std::sqrt(span);
        // Both ends are rounded to the nearest pixel and right - left is passed as the width, so
        // each span is symmetric about cx.
        int32_t left = static_cast<int32_t>(std::lround(cx - half));
        int32_t right = static_cast<int32_t>(std::lround(cx + half));
        FillClipped(state, left, y + row, right - left, 1, index);
    }
}

}  // namespace

const std::array<Rgb, 256> BasePalette = MakeBasePalette();

// SetFillColour runs first, so the fill mode is solid afterwards. SetZoom skips the actor rescale
// while Zoom is still 0.
void InitPalette(GameState& state) {
    SetFillColour(state, Rgb{0, 0, 0});
    state.Palette = BasePalette;
    SetZoom(state, state.LevelZoom);
}

// FadeState packs the fade into fields. Bits 12-15 hold a tick counter and bits 8-11 the period.
// Bit 7 reverses the brightness, and bit 6 makes the level step 4 instead of 1. Bits 0-5 hold the
// level, and 0 means no fade.
void FadeStep(GameState& state) {
    // 1-3. Count ticks until the period is reached.
    if (state.FadeState == 0) return;
    // Adding 0x1000 bumps the counter, and the uint16_t cast lets it wrap from 15 to 0. A period
    // of 0 therefore matches only after the counter wraps.
    state.FadeState = static_cast<uint16_t>(state.FadeState + 0x1000);
    uint32_t counter = state.FadeState >> 12, period = (state.FadeState >> 8) & 15;
    if (counter != period) return;
    // 4. Counter back to 0, level advanced.
    state.FadeState = static_cast<uint16_t>((state.FadeState & 0x0FFF) + ((state.FadeState & 0x40) ? 4 : 1));
    // 5. Brightness from the level.
    int32_t level = state.FadeState & 0x3F;
    int32_t brightness = std::min(level, 32);
    // With bit 7 set the ramp runs the other way: level 1 gives 30, and level 31 or more gives 0.
    if (state.FadeState & 0x80) brightness = std::max(31 - brightness, 0);
    // 6. The last step ends the fade.
    if (level >= 32 || period == 0) state.FadeState = 0;
    // 7-8. New palette; the indices in the frame stay.
    for (int i = 0; i < 256; ++i) {
        // Brightness 32 reproduces BasePalette exactly, since x * 32 >> 5 = x. Brightness 16
        // halves each channel, rounding down.
        state.Palette[i] = Rgb{static_cast<uint8_t>(BasePalette[i].r * brightness >> 5),
                               static_cast<uint8_t>(BasePalette[i].g * brightness >> 5),
                               static_cast<uint8_t>(BasePalette[i].b * brightness >> 5)};
    }
}

// Caches one colour per slot. The slot is bits 20 to 31 of the key times a fixed constant. The
// entry holds key << 8 | index, so a hit needs the whole 24-bit key to match. A different colour
// that lands in the same slot overwrites it.
uint8_t MatchColour(GameState& state, Rgb colour) {
    uint32_t key = Pack(colour);
    uint32_t slot = ((key * 2654435761u) >> 20) & 4095;
    uint32_t entry = state.ColourCache[slot];
    if ((entry >> 8) == key) return static_cast<uint8_t>(entry);
    uint8_t index = NearestBaseIndex(colour);
    state.ColourCache[slot] = (key << 8) | index;
    return index;
}

// Setting a fill colour always returns to solid fill, so a clear mode set by SetFillMode must be
// set again after it.
void SetFillColour(GameState& state, Rgb colour) {
    state.FillColour = colour;
    state.FillStyle = FillMode::Solid;
}

void SetPenColour(GameState& state, Rgb colour) { state.PenColour = colour; }

void SetFillMode(GameState& state, FillMode mode) { state.FillStyle = mode; }

void FillBox(GameState& state, int32_t x, int32_t y, int32_t w, int32_t h) {
    const BoxOrigin origin{x, y};
    FillBoxes(state, std::span(&origin, 1), w, h);
}

// The colour is matched once for the whole batch. The disc effect applies only while the screen is
// Play and the RoundLens countdown is above 0.
void FillBoxes(GameState& state, std::span<const BoxOrigin> origins, int32_t w, int32_t h) {
    uint8_t index = MatchColour(state, state.FillColour);
    bool discs = state.Screen == ScreenId::Play && state.CountdownTimers[Slot::RoundLens] > 0;
    if (!discs) {
        for (const BoxOrigin& o : origins) FillClipped(state, o.x, o.y, w, h, index);
    } else if (w <= 2 && h <= 2) {
        // Up to 2 by 2 pixels the ellipse covers the whole box, so the sprite pixels
        // of zoom 1 and 2 only make their draw.
        for (const BoxOrigin& o : origins) {
            // The result is unused, but the draw is kept. Each origin thus consumes exactly one
            // Random(2) whatever the box size, and the random sequence matches the one for larger
            // boxes.
            Random(state, 2);
            FillClipped(state, o.x, o.y, w, h, index);
        }
    } else {
        for (const BoxOrigin& o : origins) {
            // Random(2) = 0 picks the ellipse and any other result the plain box, with one draw
            // per origin, in order.
            if (Random(state, 2) == 0)
                FillEllipse(state, o.x, o.y, w, h, index);
            else
                FillClipped(state, o.x, o.y, w, h, index);
        }
    }
}

void FillBox(GameState& state, int32_t x, int32_t y, int32_t w, int32_t h, Rgb colour) {
    SetFillColour(state, colour);
    FillBox(state, x, y, w, h);
}

void FillRect(GameState& state, int32_t x, int32_t y, int32_t w, int32_t h) {
    FillClipped(state, x, y, w, h, MatchColour(state, state.FillColour));
}

// Uses FillRect, so the lens effect never rounds it. Each edge starts where the previous one
// stopped, and DrawLine leaves out its end point. For a box at least 2 by 2, each corner pixel is
// plotted exactly once.
void OutlinedBox(GameState& state, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (state.FillStyle == FillMode::Solid) FillRect(state, x1, y1, x2 - x1, y2 - y1);
    DrawLine(state, x1, y1, x2 - 1, y1);
    DrawLine(state, x2 - 1, y1, x2 - 1, y2 - 1);
    DrawLine(state, x2 - 1, y2 - 1, x1, y2 - 1);
    DrawLine(state, x1, y2 - 1, x1, y1);
}

void PutPixel(GameState& state, int32_t x, int32_t y, uint8_t index) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
    state.FrameBuffer[y * kScreenWidth + x] = index;
}

// A Bresenham line with err = dx + dy, where dy is kept negative. It runs in 64 bits so that
// differences between far-apart 32-bit ends cannot overflow. Off-frame points are still stepped
// through one by one and dropped by PutPixel.
void DrawLine(GameState& state, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    uint8_t index = MatchColour(state, state.PenColour);
    int64_t dx = std::abs(int64_t{x1} - x0), dy = -std::abs(int64_t{y1} - y0);
    int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int64_t err = dx + dy;
    int64_t x = x0, y = y0;
    while (x != x1 || y != y1) {
        PutPixel(state, static_cast<int32_t>(x), static_cast<int32_t>(y), index);
        // Both tests can pass in one step, which makes a diagonal move.
        int64_t e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
}

// Blocks go from the innermost strip (n = 9, rows 18 and 220) out to the edge (n = 0, rows 0 and
// 238). Within a strip they run right to left, one top and one bottom block per column. The bound
// passed to Random is 255 - n * 512 / 20: 255 at the edge and 25 at n = 9.
int32_t NoiseBorder(GameState& state) {
    for (int32_t n = 9; n >= 0; --n) {
        for (int32_t column = 159; column >= 0; --column) {
            uint8_t v = static_cast<uint8_t>(Random(state, static_cast<uint32_t>(255 - (n * 512) / 20)));
            Rgb grey{v, v, v};
            // FillBox with a colour leaves this grey as the fill colour. During play with the
            // round lens running, it may draw discs and take its own Random draws between these.
            FillBox(state, 2 * column, 2 * n, 2, 2, grey);
            FillBox(state, 2 * column, 238 - 2 * n, 2, 2, grey);
        }
    }
    return -1;
}

// Only rows 0 to 119 are visited, and each swaps with its partner row 239 - y, so every pixel
// moves exactly once. When mirrored, column 319 - i pairs with column i, so (0, 0) trades with
// (319, 239). Otherwise the columns stay and only the rows swap.
void ScreenFlip(GameState& state, bool mirrored) {
    auto& fb = state.FrameBuffer;
    for (int32_t y = 119; y >= 0; --y) {
        for (int32_t i = 319; i >= 0; --i) {
            int32_t column = mirrored ? 319 - i : i;
            std::swap(fb[y * kScreenWidth + column], fb[(239 - y) * kScreenWidth + i]);
        }
    }
}

// Example for zoom 2: CellWidth 16 and CellHeight 20. ViewRadiusX is ((16 + 320) / 2) / 16 + 2 =
// 12, and ViewRadiusY is ((20 + 240) / 2) / 20 + 1 = 7.
void SetZoom(GameState& state, uint8_t zoom) {
    if (zoom == 0) zoom = 1;
    // An unchanged zoom returns before anything happens, so actors are never rescaled for a no-op.
    // While Zoom is still 0 the rescale is skipped and only the sizes are set.
    if (zoom == state.Zoom) return;
    if (state.Zoom != 0) RescaleActors(state, state.Zoom, zoom);
    state.Zoom = zoom;
    state.CellWidth = 8 * zoom;
    state.CellHeight = 10 * zoom;
    state.ViewRadiusX = ((state.CellWidth + 320) / 2) / state.CellWidth + 2;
    state.ViewRadiusY = ((state.CellHeight + 240) / 2) / state.CellHeight + 1;
}

}  // namespace orvel
