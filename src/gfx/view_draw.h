// The drawing steps of the play frame. The game view runs them in its fixed
// order, between the play rules; none of them runs a rule itself.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

// The top-left pixel of the hero's cell, which is always in the middle of the
// frame: ((320 - CellWidth) / 2, (240 - CellHeight) / 2).
int32_t CentreCellX(const GameState& state);
int32_t CentreCellY(const GameState& state);

// A black frame from a plain fill (never a disc; the fill colour becomes black)
// and no box behind text (TextBackColor -1).
void ClearView(GameState& state);

// One cell of `type` by the game's cell table, its picture's top-left pixel at
// (left + OffsetX, top + OffsetY). (x, y) is the cell's place in the grid, which
// traps (their phase), the bomb (BombX, BombY) and the floor (its beam bit) look
// at; it need not hold `type`. Makes the cell type's Random draws and no others.
void DrawCell(GameState& state, uint8_t type, int32_t x, int32_t y, int32_t left, int32_t top);

// The cells around the hero, row -ViewRadiusY..ViewRadiusY, and within a row
// column -ViewRadiusX..ViewRadiusX, each drawn at its place shifted by the glide
// offsets; cells outside the grid show as light grey noise. The Random draws of
// walls, noise, pits, the exit and the teleports are made in that cell order.
void DrawMap(GameState& state);

// The hero's sprite code for this frame: 1 and 2 alternate while the map glides,
// 5 (foot tapping) on odd ticks after more than 15 s without a key, else 0; a
// dead hero (Health or Energy below 1) is the skull 93, a hurt one 4 (slots 11
// or 14 running), and 3 once the level is completed.
int32_t HeroSpriteCode(GameState& state);

// The hero in the centre cell (the glide offsets do not move him). The skull is
// white; a hero holding a bomb is drawn over the bomb-holding frame 5.
void DrawHero(GameState& state);

// The sprung trap over the hero's cell while GameFlags bit 10 is set; it moves
// with the map. Call after the trap rule.
void DrawTrapMarker(GameState& state);

// The beam closing in on a hero standing in a beam cell: two green bars of the
// beam counter's width, from above and below when the posts stand above and
// below him, else from the left and the right. Call after the beam rule.
void DrawClosingBeam(GameState& state);

// The frame's end: the face requests are cleared and GameFlags bit 9 is set.
void EndViewFrame(GameState& state);

}  // namespace orvel
