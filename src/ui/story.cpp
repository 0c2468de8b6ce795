#include "ui/story.h"

#include "app/clock.h"
#include "app/game_state.h"
#include "app/screens.h"
#include "audio/audio.h"
#include "gfx/font.h"
#include "gfx/framebuffer.h"
#include "gfx/sprites.h"
#include "host/host.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/texts.h"

namespace orvel {

namespace {

constexpr size_t kOneLine = 45;       // characters that fit on one page line
constexpr int32_t kLastStoryPage = 12;
constexpr int32_t kLastStaticEndingPage = 6;
constexpr int32_t kLastEndingPage = 10;
constexpr int32_t kScrollStartPage = 7;

std::string TrimSpaces(const std::string& text) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

// Line 1 at y 190 over line 2 at 205; a one-line text sits at 205.
void DrawPageText(GameState& state, const std::string& text, bool firstLineOnly) {
    PageLines lines = SplitPageText(text);
    bool twoLines = text.size() > kOneLine;
    DrawText(state, kCentreX, twoLines ? 190 : 205, lines.first, Colour::White, 144, 144);
    if (twoLines && !firstLineOnly) DrawText(state, kCentreX, 205, lines.second, Colour::White);
}

// The boss: four sprites forming one 2 by 2 figure, its left or its right column
// drawn first (the order of the sprites' random draws).
void DrawBoss(GameState& state, int32_t left, int32_t top, bool rightColumnFirst) {
    int32_t w = 8 * state.Zoom, h = 10 * state.Zoom;
    if (rightColumnFirst) {
        DrawSprite(state, left + w, top, 85);
        DrawSprite(state, left, top, 84);
        DrawSprite(state, left + w, top + h, 87);
        DrawSprite(state, left, top + h, 86);
    } else {
        DrawSprite(state, left, top, 84);
        DrawSprite(state, left + w, top, 85);
        DrawSprite(state, left, top + h, 86);
        DrawSprite(state, left + w, top + h, 87);
    }
}

bool IsForwardKey(uint16_t key) {
    return key == Vk::Enter || key == Vk::Space || key == Vk::PageDown || key == Vk::Right || key == Vk::Down;
}

// The closing scroll, once its start mark has passed: the lines rise one pixel
// per frame; the picture, then the music fade out, and the program closes.
void RunClosingScroll(GameState& state) {
    // 1-2. The lines.
    state.MenuCursor += 1;
    for (size_t j = 0; j < ClosingLines.size(); ++j)
        DrawText(state, kCentreX, 240 - state.MenuCursor + 24 * static_cast<int32_t>(j),
                 std::string(ClosingLines[j]), Colour::White, 144, 144);
    // 3. The palette holds until the fade-out mark, then fades out undisturbed:
    // rewriting the holding value after the mark would cancel the fade at once.
    int32_t fadeMark = state.LevelTime - MsToTicks(state, 36000);
    if (state.TickCounter > fadeMark)
        state.FadeState = 655;
    else if (state.TickCounter == fadeMark)
        state.FadeState = 2191;
    // 4. The music fades out over 100 ticks.
    int32_t end = state.LevelTime - MsToTicks(state, 38000);
    if (state.TickCounter >= end && state.TickCounter < end + 100)
        SetMusicVolume(state, (state.TickCounter - end) * state.MusicVolume / 100);
    // 5. The end.
    if (state.TickCounter < end) state.host->RequestClose();
}

}  // namespace

PageLines SplitPageText(const std::string& text) {
    if (text.size() <= kOneLine) return {TrimSpaces(text), ""};
    return {TrimSpaces(text.substr(0, kOneLine)), TrimSpaces(text.substr(kOneLine - 1, kOneLine))};
}

void DrawIntro(GameState& state) {
    int32_t d = 2 * state.TickCounter / 3;
    // 2-3. The hero walking, the boss waiting further down.
    DrawSprite(state, 152, d + 214, (state.TickCounter & 8) ? 1 : 2);
    DrawBoss(state, 260, d + 380, false);
    // 4. The text lines that are on the screen.
    for (size_t i = 0; i < IntroLines.size(); ++i) {
        int32_t y = 24 * static_cast<int32_t>(i) + 220 + d;
        if (y > -20 && y < 240) DrawText(state, 10, y, std::string(IntroLines[i]), Colour::White, 192, 192);
    }
    // 5-6. The border over it all; the menu once the text has passed.
    NoiseBorder(state);
    if (state.TickCounter < -666) SetScreen(state, ScreenId::MainMenu);
}

void DrawStoryPage(GameState& state) {
    if (state.GameFlags & Flag::PageDrawn) return;
    SetZoom(state, 8);
    if (state.PageIndex % 2 != 0)
        DrawSprite(state, 10, 140, 0);
    else
        DrawBoss(state, 310 - 16 * state.Zoom, 60, true);
    state.GameFlags |= Flag::PageDrawn;
    if (state.PageIndex >= 0 && state.PageIndex <= kLastStoryPage)
        DrawPageText(state, std::string(StoryPages[state.PageIndex]), false);
}

void DrawEnding(GameState& state) {
    // 1. The opening pause of two seconds.
    if (state.MenuCursor == -1) {
        if (state.TickCounter < state.LevelTime) {
            state.MenuCursor = 0;
            state.GameFlags &= ~Flag::PageDrawn;
            state.FadeState = 288;
        }
        return;
    }
    // 2. A kept page.
    if (state.GameFlags & Flag::PageDrawn) return;
    SetZoom(state, 10);
    int32_t page = state.PageIndex;
    // 3. The hero and the figure he seeks, a little closer on every page.
    if (page <= kLastStaticEndingPage) {
        if (page % 2 != 0)
            DrawSprite(state, 10 + 10 * page, 100, 0);
        else
            DrawSprite(state, 310 - state.CellWidth - 10 * page, 100, 6);
        if (page >= 0) DrawPageText(state, std::string(EndingPages[page]), false);
        state.GameFlags |= Flag::PageDrawn;
        return;
    }
    // 4. The last pages are redrawn on every frame, under the closing scroll.
    DrawSprite(state, 60, 100, (state.TickCounter & 4) ? 91 : 90);
    DrawSprite(state, 140, 100, 92);
    if (page <= kLastEndingPage) DrawPageText(state, std::string(EndingPages[page]), true);
    if (state.TickCounter <= state.LevelTime) RunClosingScroll(state);
}

void StoryKeyDown(GameState& state, uint16_t key) {
    if (IsForwardKey(key)) {
        if (state.PageIndex >= kLastStoryPage) {
            SetScreen(state, ScreenId::Summary);
            return;
        }
        state.PageIndex += 1;
        state.GameFlags &= ~Flag::PageDrawn;
    } else if ((key == Vk::PageUp || key == Vk::Left) && state.PageIndex > 0) {
        state.PageIndex -= 1;
        state.GameFlags &= ~Flag::PageDrawn;
    }
}

void EndingKeyDown(GameState& state, uint16_t key) {
    if (!IsForwardKey(key)) return;
    if (state.PageIndex < kLastEndingPage) {
        state.PageIndex += 1;
        state.GameFlags &= ~Flag::PageDrawn;
        // The closing scroll starts 1.2 s after the first of the last pages, in a
        // slow fade.
        if (state.PageIndex == kScrollStartPage) {
            state.LevelTime = state.TickCounter - MsToTicks(state, 1200);
            state.FadeState = 0x480;
        }
    } else if (state.MenuCursor > 0 && state.LevelTime - MsToTicks(state, 36000) > state.TickCounter) {
        state.host->RequestClose();
    }
}

}  // namespace orvel
