// All keyboard input: the global key, the menu branch and the play branch.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

namespace Mod {
constexpr uint8_t Shift = 1, Alt = 2, Ctrl = 4;
}

namespace Vk {
constexpr uint16_t Backspace = 8, Enter = 13, Pause = 19, Escape = 27, Space = 32, PageUp = 33,
                   PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
                   B = 66, L = 76, M = 77, P = 80, R = 82, F1 = 112, F9 = 120, Comma = 188, Minus = 189,
                   Slash = 191, Quote = 222;
}

// One key-down: `key` is the virtual-key code (rewritten while handled),
// `shift` the held modifiers (Mod bits).
void HandleKeyDown(GameState& state, uint16_t& key, uint8_t shift);

// The branch for the play screen (Screen 0).
void PlayKeyDown(GameState& state, uint16_t& key, uint8_t shift);
// The branch for every other screen; ends by redrawing the menu screen.
void MenuKeyDown(GameState& state, uint16_t& key, uint8_t shift);
}  // namespace orvel
