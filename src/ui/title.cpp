/*
 * Animates the title and draws the level intro from the game state each frame. Slot 10 serves as
 * the clock for both screens. While MenuCursor is 1 or more, the five letters of the title appear
 * one by one. Otherwise the whole word glides toward the top left corner. The level intro hands
 * over to play once slot 10 runs out.
 */
#include "ui/title.h"

#include <algorithm>
#include <string>

#include "app/game_state.h"
#include "app/screens.h"
#include "gfx/font.h"
#include "ui/menu.h"

namespace orvel {

namespace {

constexpr const char* kTitle = "ORVEL";
constexpr int32_t kLetterTicks = 7;  // ticks per letter of the letter phase

void DrawLetterPhase(GameState& state) {
    // v counts up from 0 as slot 10 falls from 35. For example, slot 28 gives v 7, so shown is 2,
    // and letter 2 starts at scale 1. When the slot reaches 0 or below, shown is 6 and all five
    // letters are at full size.
    int32_t v = std::max(0, 35 - state.CountdownTimers[Slot::Menu]);
    int32_t shown = v / kLetterTicks + 1;  // letters 1..shown are visible
    for (int32_t j = 1; j <= 5 && j <= shown; ++j) {
        if (j < shown) {
            state.TextScaleX = 1024;
            state.TextScaleY = 2048;
        } else {
            // r runs from 1 to 7 within a letter's seven ticks, so the scale goes from 7168/1 down
            // to 7168/7, which is 1024, the size of the letters already shown.
            int32_t r = v % kLetterTicks + 1;
            state.TextScaleX = static_cast<uint16_t>(7168 / r);
            state.TextScaleY = static_cast<uint16_t>(14336 / r);
        }
        std::string letter(1, kTitle[j - 1]);
        int32_t w = TextWidth(state, letter);
        int32_t h = LineHeight(state);
        // Letter j sits (j - 3) * 60 from the centre, so letter 1 is at -120 and letter 5 is at
        // +120.
        DrawText(state, (320 - w) / 2 + (j - 3) * 60, (240 - h) / 2, letter, Colour::Yellow);
    }
}

void DrawFlightPhase(GameState& state) {
    int32_t t = state.CountdownTimers[Slot::Menu];
    // Position and scale are interpolated linearly in t. At t 30 the word is at PlayerX, PlayerY
    // with scale 1024 by 2048, matching the letter phase's full size. At t 0 it is at 10, 20 with
    // scale 720 by 360.
    int32_t x = (state.PlayerX - 10) * t / 30 + 10;
    int32_t y = (state.PlayerY - 20) * t / 30 + 20;
    DrawText(state, x, y, kTitle, Colour::Yellow, static_cast<uint16_t>(720 + t * 304 / 30),
             static_cast<uint16_t>(360 + t * 1688 / 30));
}

}  // namespace

void DrawTitleScreen(GameState& state) {
    if (state.MenuCursor >= 1)
        DrawLetterPhase(state);
    else
        DrawFlightPhase(state);
}

void DrawLevelIntro(GameState& state) {
    // The Y scale is set before LineHeight so that the height used for centring is measured at
    // this scale.
    state.TextScaleY = 1600;
    int32_t h = LineHeight(state);
    int32_t y = (240 - h) / 2;
    if (state.LevelNumber >= 1 && state.LevelNumber <= 15) {
        DrawText(state, 10, y, "LEVEL", Colour::Yellow, 800, 1600);
        std::string number = std::to_string(state.LevelNumber);
        // The level number is right-aligned to x 310.
        DrawText(state, 310 - TextWidth(state, number), y, number, Colour::Yellow);
    } else {
        DrawText(state, kCentreX, y, state.LevelNumber == 0 ? "TUTORIAL" : "USER LVL", Colour::Yellow, 640, 1600);
    }
    DrawText(state, kCentreX, (h + 240) / 2 + 10, state.LevelTitle, Rgb{96, 96, 96}, 160, 160);
    // The intro's time is up: the level starts afresh.
    if (state.CountdownTimers[Slot::Menu] <= 0) {
        state.Health = 0;
        SetScreen(state, ScreenId::Play);
    }
}

}  // namespace orvel
