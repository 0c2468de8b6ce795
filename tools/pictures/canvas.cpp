/*
 * Rasterises shapes into the canvas's buffer of palette indices. Nearly every shape reduces to
 * Fill, which clips its box to the canvas, so shapes may run past the edges: Line stamps a square
 * Fill at each step, Ellipse fills one span per row, and Frame, Block and Gradient are short
 * sequences of Fills. Text turns each stroke-font glyph into pixel outlines, can fill their
 * insides row by row, and then strokes them with Line. After each glyph, the pen moves right by
 * that glyph's width byte.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "tables.h"

namespace orvel::pictures {

namespace {

struct Point {
    int32_t x, y;
};

// The glyph of character c, or empty when the font has none.
std::string_view Glyph(unsigned char c) {
    // Only characters 32..96 have glyphs, so the table is indexed from the space character; any
    // other character draws and measures as nothing.
    return c >= 32 && c <= 96 ? StrokeGlyphs[c - 32] : std::string_view();
}

// The first glyph byte is the glyph's width; 3 units of spacing are added and the sum is scaled by
// sx/256, e.g. width 9 at sx 512 advances (9+3)*512>>8 = 24 pixels.
int32_t Advance(std::string_view glyph, int32_t sx) { return (static_cast<uint8_t>(glyph[0]) + 3) * sx >> 8; }

// The glyph's outlines at pen position (x, y), each a list of pixel points: a
// point byte equal to the one before it lifts the pen.
std::vector<std::vector<Point>> Outlines(std::string_view glyph, int32_t x, int32_t y, int32_t sx, int32_t sy) {
    std::vector<std::vector<Point>> outlines;
    // Seeding previous with a value the first point byte cannot equal makes that byte start an
    // outline instead of being read as a pen lift.
    int previous = glyph.size() > 1 ? static_cast<uint8_t>(glyph[1]) + 1 : -1;
    bool lifted = true;
    for (size_t i = 1; i < glyph.size(); ++i) {
        int b = static_cast<uint8_t>(glyph[i]);
        if (b == previous) {
            lifted = true;
            continue;
        }
        previous = b;
        if (lifted) outlines.emplace_back();
        lifted = false;
        // A point byte holds x in its high nibble and y in its low nibble, each 0..15 scaled by
        // 1/256: byte 0x4A at sx = sy = 256 lands at (x+4, y+10).
        outlines.back().push_back(Point{x + ((b >> 4) * sx >> 8), y + ((b & 15) * sy >> 8)});
    }
    return outlines;
}

}  // namespace

Canvas::Canvas(int32_t width, int32_t height, uint8_t background) : width_(width), height_(height) {
    if (width < 1 || height < 1 || width > 2048 || height > 2048)
        throw std::invalid_argument("canvas size out of range");
    // The product is taken in size_t; the range check above keeps it at most 2048*2048.
    pixels_.assign(static_cast<size_t>(width) * height, background);
}

void Canvas::Plot(int32_t x, int32_t y, uint8_t colour) {
    // Points off the canvas are dropped without error.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = colour;
}

void Canvas::Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour) {
    // Clipping can leave x1 below x0 (off-canvas or non-positive w); the max(..., 0) below then
    // makes each row write nothing.
    int32_t x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    int32_t y0 = std::max(y, 0), y1 = std::min(y + h, height_);
    for (int32_t yy = y0; yy < y1; ++yy)
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(yy) * width_ + x0, std::max(x1 - x0, 0), colour);
}

void Canvas::Ellipse(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour) {
    if (w <= 0 || h <= 0) return;
    double rx = w / 2.0, ry = h / 2.0;
    for (int32_t j = 0; j < h; ++j) {
        // Each row is sampled at its centre (j+0.5) and filled between the rounded edge points:
        // for w 4, h 2 both rows get |dy| 0.5, half 1.73, span lround(0.27)=0 to lround(3.73)=4,
        // so all four pixels.
        double dy = (j + 0.5 - ry) / ry;
        double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        int32_t from = static_cast<int32_t>(std::lround(rx - half));
        int32_t to = static_cast<int32_t>(std::lround(rx + half));
        Fill(x + from, y + j, to - from, 1, colour);
    }
}

void Canvas::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour, int32_t pen) {
    // Bresenham's integer error term decides whether x, y or both step; the brush is stamped
    // before the end test, so both end points are drawn.
    int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int32_t stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int32_t error = dx + dy;
    // back centres the brush: pen 3 covers -1..+1 around each point, while an even pen reaches one
    // pixel further right and down, e.g. pen 4 covers -1..+2.
    int32_t back = (pen - 1) / 2;
    for (;;) {
        Fill(x0 - back, y0 - back, pen, pen, colour);
        if (x0 == x1 && y0 == y1) return;
        int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

void Canvas::Frame(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour, int32_t pen) {
    // The four edges overlap at the corners and all lie inside the box.
    Fill(x, y, w, pen, colour);
    Fill(x, y + h - pen, w, pen, colour);
    Fill(x, y, pen, h, colour);
    Fill(x + w - pen, y, pen, h, colour);
}

void Canvas::Block(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t face, uint8_t light, uint8_t dark) {
    // The dark edges are drawn last, so the top-right and bottom-left corner pixels end up dark
    // and only the top-left corner stays light.
    Fill(x, y, w, h, face);
    Fill(x, y, w, 1, light);
    Fill(x, y, 1, h, light);
    Fill(x, y + h - 1, w, 1, dark);
    Fill(x + w - 1, y, 1, h, dark);
}

void Canvas::Gradient(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t from, uint8_t to, bool vertical,
                      int32_t bands) {
    int32_t length = vertical ? h : w;
    // Clamping to the length keeps every band at least one pixel wide.
    bands = std::clamp(bands, 1, std::max(length, 1));
    for (int32_t band = 0; band < bands; ++band) {
        int32_t start = length * band / bands, end = length * (band + 1) / bands;
        // Steps spread from..to evenly over the bands: length 10, 4 bands, from 16, to 19 give
        // pixels 0..1 colour 16, 2..4 colour 17, 5..6 colour 18, 7..9 colour 19.
        long step = bands == 1 ? 0 : std::lround(static_cast<double>(to - from) * band / (bands - 1));
        auto colour = static_cast<uint8_t>(from + step);
        if (vertical)
            Fill(x, y + start, w, end - start, colour);
        else
            Fill(x + start, y, end - start, h, colour);
    }
}

void Canvas::Sprite(int32_t image, int32_t x, int32_t y, int32_t scale, uint8_t colour) {
    if (image < 0 || image >= static_cast<int32_t>(SpriteImages.size())) throw std::invalid_argument("no such sprite");
    const auto& rows = SpriteImages[static_cast<size_t>(image)];
    // Each image is 10 rows of one byte each; the high bit is the leftmost pixel.
    for (int32_t r = 0; r < 10; ++r)
        for (int32_t c = 0; c < 8; ++c)
            if (rows[static_cast<size_t>(r)] & (0x80 >> c)) Fill(x + c * scale, y + r * scale, scale, scale, colour);
}

int32_t Canvas::TextWidth(const std::string& text, int32_t sx) {
    int32_t width = 0;
    for (unsigned char c : text)
        if (std::string_view glyph = Glyph(c); !glyph.empty()) width += Advance(glyph, sx);
    // The last glyph's 3 units of trailing spacing are not part of the text's width.
    if (!text.empty()) width -= 3 * sx >> 8;
    return width;
}

void Canvas::Text(int32_t x, int32_t y, const std::string& text, int32_t sx, int32_t sy, uint8_t colour,
                  int32_t pen, int32_t inside) {
    int32_t penX = x;
    for (unsigned char c : text) {
        std::string_view glyph = Glyph(c);
        if (glyph.empty()) continue;
        std::vector<std::vector<Point>> outlines = Outlines(glyph, penX, y, sx, sy);
        if (inside >= 0) {
            // Even-odd fill at pixel centres: the outlines are closed, holes stay open.
            for (int32_t row = y; row <= y + (15 * sy >> 8); ++row) {
                std::vector<double> crossings;
                for (const auto& outline : outlines)
                    for (size_t i = 0; i < outline.size(); ++i) {
                        Point a = outline[i], b = outline[(i + 1) % outline.size()];
                        // The half-open test counts a shared vertex once and skips horizontal
                        // edges, keeping crossings paired.
                        if ((a.y <= row) == (b.y <= row)) continue;
                        crossings.push_back(a.x + static_cast<double>(row - a.y) * (b.x - a.x) / (b.y - a.y));
                    }
                std::sort(crossings.begin(), crossings.end());
                // Crossings pair up as enter/leave; ceil and floor keep only pixel centres inside,
                // so a span narrower than a pixel centre fills nothing.
                for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                    auto from = static_cast<int32_t>(std::ceil(crossings[i]));
                    auto to = static_cast<int32_t>(std::floor(crossings[i + 1]));
                    Fill(from, row, to - from + 1, 1, static_cast<uint8_t>(inside));
                }
            }
        }
        // Strokes are drawn after the fill so the outline lies on top; only consecutive points are
        // joined.
        for (const auto& outline : outlines)
            for (size_t i = 0; i + 1 < outline.size(); ++i)
                Line(outline[i].x, outline[i].y, outline[i + 1].x, outline[i + 1].y, colour, pen);
        penX += Advance(glyph, sx);
    }
}

}  // namespace orvel::pictures
