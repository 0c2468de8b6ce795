#include "ui/menu.h"

#include <algorithm>
#include <cstdlib>

#include "app/screens.h"
#include "audio/audio.h"
#include "gfx/font.h"
#include "gfx/framebuffer.h"
#include "ui/credits.h"
#include "ui/entry.h"
#include "ui/scores.h"
#include "ui/settings_screen.h"
#include "ui/story.h"
#include "ui/summary.h"
#include "ui/title.h"

namespace orvel {

namespace {

constexpr int32_t kMainMenuLast = 6;
constexpr int32_t kNewGameLast = 1;

bool HasHeader(uint8_t screen) {
    return screen != ScreenId::Title && screen != ScreenId::LevelIntro && screen != ScreenId::Story &&
           screen != ScreenId::Ending;
}

void DrawHeader(GameState& state) {
    DrawText(state, 10, 20, "ORVEL", Colour::Yellow, 720, 360);
    if (state.Screen == ScreenId::HighScores || state.Screen == ScreenId::Initials)
        DrawText(state, 244, 44, "HIGH SCORES", Colour::Grey, 128, 128);
    DrawText(state, 244, 30, HeaderCaption(state), Colour::Grey, 160, 160);
}

void DrawMainMenu(GameState& state) {
    for (int32_t i = kMainMenuLast; i >= 0; --i) DrawMenuItem(state, i, MainMenuLabel(state, i));
}

void DrawNewGameMenu(GameState& state) {
    for (int32_t i = kNewGameLast; i >= 0; --i) DrawMenuItem(state, i, NewGameLabel(state, i));
}

void DrawContent(GameState& state) {
    switch (state.Screen) {
    case ScreenId::MainMenu: DrawMainMenu(state); break;
    case ScreenId::Title: DrawTitleScreen(state); break;
    case ScreenId::NewGame: DrawNewGameMenu(state); break;
    case ScreenId::CodeEntry:
    case ScreenId::Initials:
    case ScreenId::Saying: DrawEntryScreen(state); break;
    case ScreenId::Settings: DrawSettingsScreen(state); break;
    case ScreenId::Credits: DrawCreditsPage(state); break;
    case ScreenId::HighScores: DrawHighScoreTable(state); break;
    case ScreenId::Summary: DrawSummary(state); break;
    case ScreenId::LevelIntro: DrawLevelIntro(state); break;
    case ScreenId::Intro: DrawIntro(state); break;
    case ScreenId::Story: DrawStoryPage(state); break;
    case ScreenId::Ending: DrawEnding(state); break;
    default: break;
    }
}

}  // namespace

std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string MainMenuLabel(const GameState& state, int32_t item) {
    switch (item) {
    case 0:
        if (state.LevelNumber <= 1) return "INTRO";
        return std::string(state.Health > 0 ? "RESUME" : "START") + " GAME";
    case 1: return "NEW GAME";
    case 2: return "ENTER CODE";
    case 3: return "SETTINGS";
    case 4: return "CREDITS";
    case 5: return "HIGH SCORES";
    case 6: return "EXIT";
    default: return "";
    }
}

std::string NewGameLabel(const GameState& state, int32_t item) {
    if (item == 0) return "START NEW GAME";
    if (item != 1) return "";
    return state.LevelNumber <= 1 ? "TUTORIAL" : "RESTART LEVEL " + std::to_string(state.LevelNumber);
}

std::string HeaderCaption(const GameState& state) {
    switch (state.Screen) {
    case ScreenId::Settings: return "SETTINGS";
    case ScreenId::Credits: return " CREDITS";
    case ScreenId::Intro: return "INTRO";
    default: break;
    }
    int32_t shown = state.Screen == ScreenId::HighScores ? state.MenuCursor : state.LevelNumber;
    if (shown == 0) return "TUTORIAL";
    return state.LevelNumber < 16 ? "LEVEL " + std::to_string(shown) : UpperCase(state.UserLevelName);
}

void DrawMenuScreen(GameState& state) {
    if (state.Screen == ScreenId::Play) return;
    // 1-3. Background (a kept page stays), noise border, no text box.
    if (!(state.GameFlags & Flag::PageDrawn)) {
        SetFillColour(state, Rgb{0, 0, 0});
        FillRect(state, 0, 0, kScreenWidth, kScreenHeight);
    }
    if (state.Screen != ScreenId::Intro) NoiseBorder(state);
    state.TextBackColor = -1;
    // 4. Header.
    if (HasHeader(state.Screen)) DrawHeader(state);
    // 5-6. The screen's own content at the common scale.
    state.TextScaleX = 192;
    state.TextScaleY = 192;
    DrawContent(state);
    // 7. Face requests live for one frame.
    state.GameFlags &= ~(Flag::HappyFace | Flag::SadFace);
}

int32_t MenuItemY(GameState& state, int32_t item) {
    int32_t base = state.Screen == ScreenId::NewGame ? 110 : state.Screen == ScreenId::Settings ? 87 : 95;
    int32_t y = base + 16 * item;
    if (state.Screen == ScreenId::Settings && item >= 3) y += 8;
    return y;
}

int32_t MoveMenuCursor(GameState& state, int32_t key, int32_t last) {
    // 1. Where the bar starts its slide from.
    int32_t oldY = MenuItemY(state, state.MenuCursor);
    // 2. The title gives way to the main menu.
    if (state.Screen == ScreenId::Title) {
        SetScreen(state, ScreenId::MainMenu);
        return -1;
    }
    // 3. The high-score screen leafs through the levels without wrapping.
    if (state.Screen == ScreenId::HighScores) {
        if (key == 40) {
            bool atEnd = state.MenuCursor == 0;
            PlaySample(state, atEnd ? 45 : 29, kDefaultVolume);
            if (!atEnd) state.MenuCursor -= 1;
        } else if (key == 38) {
            bool atEnd = state.MenuCursor == 15;
            PlaySample(state, atEnd ? 45 : 29, kDefaultVolume);
            if (!atEnd) state.MenuCursor += 1;
        }
        return -1;
    }
    // 4. Menus wrap around; the bar slides from the old item to the new one.
    PlaySample(state, 44, kDefaultVolume);
    if (key == 38) state.MenuCursor = state.MenuCursor == 0 ? last : state.MenuCursor - 1;
    if (key == 40) state.MenuCursor = state.MenuCursor == last ? 0 : state.MenuCursor + 1;
    state.OffsetY = oldY - MenuItemY(state, state.MenuCursor);
    return -1;
}

void DrawMenuItem(GameState& state, int32_t item, const std::string& label, const std::string& value) {
    // 1. Row.
    int32_t y = MenuItemY(state, item);
    bool selected = item == state.MenuCursor;
    // 2. The selection bar, dark while a long jump is still far from its place.
    bool hasBar = state.Screen == ScreenId::MainMenu || state.Screen == ScreenId::NewGame ||
                  state.Screen == ScreenId::Settings;
    if (hasBar && selected) {
        state.OffsetX = state.OffsetX * 3 / 4;
        state.OffsetY = state.OffsetY * 3 / 4;
        int32_t blue = (std::max(std::abs(state.OffsetY), 63) + 192) % 256;
        FillBox(state, state.OffsetX + 10, y + state.OffsetY, 300, LineHeight(state),
                Rgb{0, 0, static_cast<uint8_t>(blue)});
    }
    // 3. Zoom-in: higher items settle first, item 0 last.
    int32_t zoom = state.CountdownTimers[Slot::Menu];
    if (zoom > 0) {
        int32_t scale = zoom > 4 * item ? 192 + 16 * (zoom - 4 * item) : 192;
        state.TextScaleX = static_cast<uint16_t>(scale);
        state.TextScaleY = static_cast<uint16_t>(scale);
    }
    // 4-5. Label and value.
    Rgb colour = selected ? Colour::LightGrey : Colour::White;
    DrawText(state, 10, y, label, colour);
    DrawText(state, 140, y, value, colour);
}

}  // namespace orvel
