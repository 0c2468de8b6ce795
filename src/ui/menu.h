// The menu renderer: every screen other than play, drawn as one complete frame
// (background, noise border, header, the screen's content), and the menu lists.
#pragma once
#include <cstdint>
#include <string>

#include "app/game_state.h"

namespace orvel {

// The colours of the menu screens.
namespace Colour {
constexpr Rgb Yellow{255, 255, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb LightGrey{192, 192, 192};
constexpr Rgb Grey{128, 128, 128};
constexpr Rgb Magenta{255, 0, 255};
constexpr Rgb Red{255, 0, 0};
}  // namespace Colour

// Draws the frame of the current screen; nothing when Screen is 0. It may switch
// screens itself (the level intro once its time is up, the intro at its end).
void DrawMenuScreen(GameState& state);

// Command 27: the pixel row of menu item `item` on the current screen.
int32_t MenuItemY(GameState& state, int32_t item);
// Command 28: Up (38) or Down (40) on a menu screen, `last` the last item index.
// The title skips to the main menu; the high-score screen leafs through levels
// 0..15; every other screen moves MenuCursor with wrap-around and starts the
// selection bar's slide (OffsetY). Result -1.
int32_t MoveMenuCursor(GameState& state, int32_t key, int32_t last);

// One menu item: on screens 1, 3 and 5 the selection bar under the highlighted
// item (its slide decays by a quarter per frame), the zoom-in while slot 10 runs,
// then the label at x 10 and the value at x 140.
void DrawMenuItem(GameState& state, int32_t item, const std::string& label, const std::string& value = "");

// Texts of the main menu (items 0..6) and of the new-game menu (items 0..1).
std::string MainMenuLabel(const GameState& state, int32_t item);
std::string NewGameLabel(const GameState& state, int32_t item);
// ASCII letters a..z made upper case (the stroke font has no lower case).
std::string UpperCase(std::string text);
// The grey caption at the top right: the level shown, or the screen's name.
std::string HeaderCaption(const GameState& state);
}  // namespace orvel
