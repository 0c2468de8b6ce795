// The map of a level as a picture, drawn with the game's own cell pictures and
// sprites.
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

// The moment of play a picture shows: hearts lit, the start cell, conveyors and
// the boss in their bright frames.
constexpr int32_t kRenderTickCounter = 6;

// The whole 29 by 29 map at game zoom `zoom` (1..16; cells of 8 zoom by 10 zoom
// pixels, so 232 zoom by 290 zoom in all), through the game's frame buffer and
// palette. The level is loaded as the game loads it (beam bits included) and drawn
// at TickCounter kRenderTickCounter with a freshly lit lamp, so hidden floor,
// hidden teleports and the beams over floor show as the lamp shows them. Bushes,
// all but black even by lamplight, and the teleports Q and q, never shown, get
// their image in a colour of their own (dark green, greyish blue). Every alive
// actor is drawn in its cell with its sprite; those the game never shows get a
// mark: a marker an arrow of its direction, an inert or spent dying actor a small
// cross, a target under a cover its sprite all the same. The hero's resting
// sprite stands on the start. The same record always gives the same pixels.
RgbImage RenderLevel(const LevelRecord& record, int zoom);

// PNG bytes of the image; empty on failure.
std::string EncodePng(const RgbImage& image);
}  // namespace orvel
