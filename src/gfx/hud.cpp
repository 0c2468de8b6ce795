#include "gfx/hud.h"

#include <algorithm>
#include <string>

#include "app/clock.h"
#include "app/game_state.h"
#include "app/random.h"
#include "gfx/font.h"
#include "gfx/framebuffer.h"
#include "gfx/sprites.h"
#include "gfx/view_draw.h"
#include "host/host.h"
#include "world/play_rules.h"

namespace orvel {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};

bool Odd(int32_t t) { return (t & 1) != 0; }

// Elapsed ms since `since`, right across a wrap of the millisecond clock.
int32_t MsSince(GameState& state, int32_t since) {
    return static_cast<int32_t>(static_cast<uint32_t>(ClockMs(state)) - static_cast<uint32_t>(since));
}

// A bar of one pixel per point that blinks while the value is low.
void DrawBar(GameState& state, int32_t y, int32_t value, Rgb colour) {
    if (value < 32 && !Odd(state.TickCounter)) colour = kBlack;
    FillBox(state, 2, y, value, 2, colour);
}

// Shown on every tick while the effect has more than 20 ticks left, then only
// on odd ticks.
bool Blinks(const GameState& state, int slot) {
    int32_t left = state.CountdownTimers[slot];
    return left > 20 || (left > 0 && Odd(state.TickCounter));
}

void Symbol(GameState& state, int32_t x, int32_t code) {
    DrawSprite(state, x - state.OffsetX, 228 - state.OffsetY, code);
}

void KeySymbol(GameState& state, int32_t x, Rgb colour) {
    SetFillColour(state, colour);
    Symbol(state, x, 33);
}

// Later symbols cover earlier ones: the bomb covers the magnifier.
void DrawStatusSymbols(GameState& state) {
    const uint8_t zoom = state.Zoom;
    SetZoom(state, 1);
    SetFillMode(state, FillMode::Clear);
    if (Blinks(state, Slot::Confusion)) Symbol(state, 248, 72);
    if (Blinks(state, Slot::Boots)) Symbol(state, 264, 66);
    if (Blinks(state, Slot::Lamp)) Symbol(state, 272, 127);
    if (Blinks(state, Slot::Magnifier)) Symbol(state, 240, 125);
    if (Blinks(state, Slot::Poison)) Symbol(state, 312, Odd(state.TickCounter) ? 20 : 19);
    if (state.GameFlags & Flag::Gun) Symbol(state, 270, 56);
    if (state.GameFlags & Flag::CyanKey) KeySymbol(state, 288, Rgb{0, 255, 255});
    if (state.GameFlags & Flag::MagentaKey) KeySymbol(state, 296, Rgb{255, 0, 255});
    if (state.GameFlags & Flag::YellowKey) KeySymbol(state, 304, Rgb{255, 255, 0});
    if (state.GameFlags & Flag::Dynamite) Symbol(state, 310, 36);
    if (state.BombX != 255) Symbol(state, 240, 74);
    SetZoom(state, zoom);
    SetFillMode(state, FillMode::Clear);
}

void DrawFaces(GameState& state) {
    if (!(state.GameFlags & (Flag::HappyFace | Flag::SadFace))) return;
    DrawText(state, 140, 110, (state.GameFlags & Flag::SadFace) ? ":-(" : ":-)", kWhite);
}

// The level's code, for the first 7 seconds of a pack level; it blinks off one
// tick in eight.
void DrawLevelCodeBox(GameState& state) {
    if (MsSince(state, state.LevelTime) >= 7000 || (state.TickCounter & 7) == 0 || state.LevelNumber == 0 ||
        (state.GameFlags & Flag::LevelDone))
        return;
    const int32_t cy = CentreCellY(state);
    FillBox(state, 120, cy - 34, 80, 26, Rgb{180, 160, 140});
    SetFillMode(state, FillMode::Clear);
    DrawText(state, 126, cy - 34, "LEVEL CODE:", kBlack, 136, 136);
    for (size_t i = 0; i < 4; ++i) {
        // A code shorter than four characters leaves its missing places empty.
        std::string letter = i < state.EntryText.size() ? std::string(1, state.EntryText[i]) : std::string();
        DrawText(state, 124 + 20 * static_cast<int32_t>(i), cy - 24, letter, kBlack, 256, 256);
    }
}

// The sign's text in the system font, one centred line per piece between
// characters 13, starting one line below the hero's cell, black on a box that
// darkens during its last 7 ticks.
void DrawLevelTextBox(GameState& state) {
    const int32_t left = state.CountdownTimers[Slot::Message];
    if (static_cast<uint32_t>(state.MessageNo) >= 16 || left <= 0) return;
    const int32_t a = left <= 7 ? 8 * (8 - left) : 0;
    SetFillColour(state, Rgb{static_cast<uint8_t>(180 - a), static_cast<uint8_t>(160 - a), static_cast<uint8_t>(140 - a)});
    state.TextScaleX = 64;
    state.TextScaleY = 64;
    SetPenColour(state, kBlack);
    const uint8_t ink = MatchColour(state, kBlack);
    const std::string& text = state.LevelTexts[state.MessageNo];
    Host& host = *state.host;
    const int32_t lineHeight = host.SystemTextHeight("J");
    const int32_t top = (kScreenHeight + state.CellHeight) / 2 + state.Zoom;
    size_t pos = 0;
    int32_t k = 0;
    do {
        k += 1;
        size_t end = std::min(text.find('\r', pos), text.size());
        std::string line = text.substr(pos, end - pos);
        int32_t width = host.SystemTextWidth(line);
        int32_t x = (kScreenWidth - width) / 2, y = k * lineHeight + top;
        // Opaque text: the line's own cell in the fill colour, then the ink.
        FillRect(state, x, y, width, host.SystemTextHeight(line));
        host.DrawSystemText(state, x, y, line, ink);
        pos = end + 1;
    } while (pos < text.size());
    state.TextBackColor = -1;
}

// The time left as minutes:seconds, growing and turning red as it runs out; then
// the time-limit rule. At the end "TIME OVER" and the time-over rule.
void DrawTimeDisplay(GameState& state) {
    if (!(state.GameFlags & Flag::TimeLimit) || (state.GameFlags & Flag::LevelDone)) return;
    if (state.TickCounter > 0) {
        int64_t s = int64_t{ClockInterval(state)} * state.TickCounter / 1000;
        auto c = static_cast<uint8_t>(s < 60 ? 3 * s + 60 : 240);
        auto scale = static_cast<uint16_t>(std::max<int64_t>(12000 / (s + 16), 128));
        std::string text = std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
        DrawText(state, kCentreX, 10, text, Rgb{240, c, c}, scale, scale);
        TimeLeftRule(state);
    } else {
        DrawText(state, kCentreX, 10, "TIME OVER", kWhite, 288, 288);
        TimeOverRule(state);
    }
}

// Every letter jitters and changes colour on every frame.
void DrawLevelDoneBanner(GameState& state) {
    if (!(state.GameFlags & Flag::LevelDone)) return;
    constexpr char kBanner[] = "LEVEL DONE!";
    state.TextScaleX = 288;
    state.TextScaleY = 320;
    const int32_t cy = CentreCellY(state);
    for (int32_t n = 11; n >= 1; --n) {
        auto b = static_cast<uint8_t>(Random(state, 256));
        auto g = static_cast<uint8_t>(Random(state, 256));
        auto r = static_cast<uint8_t>(Random(state, 256));
        int32_t y = cy - 24 + static_cast<int32_t>(Random(state, 4));
        DrawText(state, 72 + 16 * (n - 1), y, std::string(1, kBanner[n - 1]), Rgb{r, g, b});
    }
}

// The distortion turns the frame by 180 degrees in its first half and only
// upside down in its second.
void DrawDistortion(GameState& state) {
    const int32_t left = state.CountdownTimers[Slot::Distortion];
    if (left <= 0) return;
    ScreenFlip(state, left > MsToTicks(state, 45000) / 2);
}

}  // namespace

void DrawHud(GameState& state) {
    // 1. Health and energy bars.
    DrawBar(state, 232, state.Health, kRed);
    DrawBar(state, 236, state.Energy, kBlue);
    // 2. Rule 12: the low health or energy warning.
    WarningRule(state);
    // 3-9.
    DrawStatusSymbols(state);
    DrawFaces(state);
    DrawLevelCodeBox(state);
    DrawLevelTextBox(state);
    DrawTimeDisplay(state);
    DrawLevelDoneBanner(state);
    DrawDistortion(state);
}

void DrawPauseMenu(GameState& state) {
    constexpr const char* kItems[3] = {"QUIT GAME", "RESTART LEVEL", "RESUME GAME"};
    // 1. Line spacing from the item height.
    state.TextScaleY = 192;
    int32_t l = LineHeight(state);
    l += l / 4;
    // 2. A black box with a blue outline.
    SetPenColour(state, kBlue);
    SetFillMode(state, FillMode::Solid);
    FillBox(state, 20, 40, 280, 3 * l + 40, kBlack);
    OutlinedBox(state, 20, 40, 300, 3 * l + 80);
    // 3-4. Title and items.
    SetFillMode(state, FillMode::Clear);
    DrawText(state, kCentreX, 44, "GAME PAUSED", kRed, 256, 256);
    for (int32_t i = 0; i < 3; ++i)
        DrawText(state, kCentreX, 76 + i * l, kItems[i], i == state.MenuCursor ? kYellow : kWhite, 160, 192);
}

}  // namespace orvel
