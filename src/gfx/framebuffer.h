// The 320x240 frame buffer of palette indices, the palette and its fades, the
// shared drawing primitives and the zoom that fixes the size of a map cell.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "app/game_state.h"

namespace orvel {

// The colours at full brightness: 16 ramps of 16 entries, dark to light.
extern const std::array<Rgb, 256> BasePalette;

// Window creation: fill colour black, Palette = BasePalette, SetZoom(LevelZoom).
void InitPalette(GameState& state);

// One fade step of FadeState (called by the clock once per unpaused tick).
void FadeStep(GameState& state);

// The BasePalette index nearest to `colour` by squared RGB distance (lowest index
// on ties). Cached in GameState::ColourCache.
uint8_t MatchColour(GameState& state, Rgb colour);

// Current fill colour; setting it makes the fill mode solid.
void SetFillColour(GameState& state, Rgb colour);
void SetPenColour(GameState& state, Rgb colour);
void SetFillMode(GameState& state, FillMode mode);

// Fills x..x+w-1 by y..y+h-1 with the current fill colour, clipped to the frame.
// During play with the round lens running (slot 5), half the calls (Random(2) = 0)
// draw the inscribed ellipse instead.
void FillBox(GameState& state, int32_t x, int32_t y, int32_t w, int32_t h);
// The same with `colour` made the current fill colour first.
void FillBox(GameState& state, int32_t x, int32_t y, int32_t w, int32_t h, Rgb colour);
// FillBox(x, y, w, h) for each origin in turn: the same pixels and the same Random
// draws as that many calls, with the colour matched once (sprites draw thousands).
struct BoxOrigin {
    int32_t x, y;
};
void FillBoxes(GameState& state, std::span<const BoxOrigin> origins, int32_t w, int32_t h);
// A plain rectangle fill in the current fill colour: never a disc, no Random draw.
void FillRect(GameState& state, int32_t x, int32_t y, int32_t w, int32_t h);
// Box x1..x2-1 by y1..y2-1: filled with the fill colour unless the fill mode is
// clear, outlined with the pen colour.
void OutlinedBox(GameState& state, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// A one-pixel line in the pen colour from (x0, y0) up to but not including (x1, y1).
void DrawLine(GameState& state, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// One pixel in palette index `index`, ignored outside the frame.
void PutPixel(GameState& state, int32_t x, int32_t y, uint8_t index);

// Game command 59: grey noise in 2x2 blocks over rows 0..19 and 220..239,
// brightest at the screen edge. Result -1.
int32_t NoiseBorder(GameState& state);

// Turns the finished frame upside down, or rotates it by 180 degrees when mirrored.
void ScreenFlip(GameState& state, bool mirrored);

// Sets Zoom (0 counts as 1), CellWidth 8z, CellHeight 10z and the view radii;
// a change rescales the actors' pixel offsets (game command 24).
void SetZoom(GameState& state, uint8_t zoom);

}  // namespace orvel
