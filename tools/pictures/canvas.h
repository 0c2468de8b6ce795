// The picture builder's drawing surface: pixels are indices of the game's palette,
// so every colour drawn shows on screen exactly as chosen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orvel::pictures {

class Canvas {
public:
    // A width x height canvas (each 1..2048) filled with `background`.
    Canvas(int32_t width, int32_t height, uint8_t background);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }  // top row first
    uint8_t At(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Every operation clips to the canvas. Boxes are x..x+w-1 by y..y+h-1.
    void Plot(int32_t x, int32_t y, uint8_t colour);
    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour);
    // The filled ellipse inscribed in the box.
    void Ellipse(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour);
    // A line with a pen x pen square brush, both end points included.
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour, int32_t pen);
    // The box's outline, `pen` pixels thick, inside the box.
    void Frame(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour, int32_t pen);
    // A raised block: `face` with a one-pixel `light` top and left edge and a
    // `dark` bottom and right edge.
    void Block(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t face, uint8_t light, uint8_t dark);
    // `bands` equal stripes stepping through the palette entries from..to (one
    // ramp of the palette runs dark to light); vertical: the colour changes downwards.
    void Gradient(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t from, uint8_t to, bool vertical,
                  int32_t bands);
    // Sprite image `image` (0..93), each of its pixels a scale x scale box.
    void Sprite(int32_t image, int32_t x, int32_t y, int32_t scale, uint8_t colour);
    // Width in pixels of `text` in the stroke font at horizontal scale sx (1/256 units).
    static int32_t TextWidth(const std::string& text, int32_t sx);
    // `text` in the stroke font with its top-left at (x, y), scales in 1/256 units:
    // the outlines drawn with the pen, after the insides are filled with `inside`
    // when it is not negative.
    void Text(int32_t x, int32_t y, const std::string& text, int32_t sx, int32_t sy, uint8_t colour,
              int32_t pen, int32_t inside);

private:
    int32_t width_;
    int32_t height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace orvel::pictures
