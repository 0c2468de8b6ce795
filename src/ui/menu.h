// The menu renderer: every screen other than play.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

// Draws the frame of the current screen; nothing when Screen is 0.
void DrawMenuScreen(GameState& state);
int32_t MenuItemY(GameState& state, int32_t item);                  // command 27: pixel row
int32_t MoveMenuCursor(GameState& state, int32_t key, int32_t last); // command 28
}  // namespace orvel
