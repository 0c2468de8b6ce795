// The map of a level as a picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/level_record.h"

namespace orvel {

struct RgbImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;  // RGB, top row first
};

// Cells as coloured boxes (walls light, items as smaller boxes, teleports with their
// letter), beams as lines between their posts, actors as discs with a tick towards
// their direction. `scale` multiplies the game's 8 by 10 cell.
RgbImage RenderLevel(const LevelRecord& record, int scale);

// PNG bytes of the image; empty on failure.
std::string EncodePng(const RgbImage& image);
}  // namespace orvel
