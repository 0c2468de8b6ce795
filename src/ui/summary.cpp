#include "ui/summary.h"

#include <algorithm>
#include <cstdlib>

#include "app/game_state.h"
#include "app/screens.h"
#include "gfx/font.h"
#include "replay/session.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/scores.h"

namespace orvel {

namespace {

constexpr int32_t kCountSteps = 64;
constexpr int32_t kValueX = 188;

// v * k / 64 without overflow for long play times.
int32_t Counted(int32_t v, int32_t k) { return static_cast<int32_t>(int64_t{v} * k / kCountSteps); }

Rgb BlinkColour(const GameState& state) { return (state.TickCounter & 2) ? Colour::White : Colour::Magenta; }

void DrawCountedLine(GameState& state, int32_t y, const char* label, const std::string& value) {
    DrawText(state, 10, y, label);
    DrawText(state, kValueX, y, value);
}

}  // namespace

namespace {

SummaryValues CountSummaryAt(const GameState& state, int32_t k) {
    SummaryValues v;
    // 1. Time, and the bonus for every second under par.
    v.timeMs = Counted(state.LevelTime, k);
    int32_t score = std::max(0, state.ParTime - v.timeMs / 1000) * 300;
    // 3-8. What is left and what was done.
    v.energy = Counted(state.Energy, k);
    v.health = Counted(state.Health, k);
    v.steps = Counted(state.StepCount, k);
    v.fights = Counted(state.FightCount, k);
    v.items = Counted(state.ItemCount, k);
    v.teleports = Counted(state.TeleportCount, k);
    score += 50 * v.energy + 40 * v.health + 10 * v.steps + 90 * v.fights + 30 * v.items + 5 * v.teleports;
    // 9. Weighted by the speed, as an unsigned 32-bit product.
    uint32_t factor = SpeedFactors[std::min<uint32_t>(state.SpeedIndex, 4)];
    v.score = static_cast<int32_t>(static_cast<uint32_t>(score) * factor >> 8);
    return v;
}

}  // namespace

SummaryValues CountSummary(const GameState& state) {
    return CountSummaryAt(state, std::clamp(kCountSteps - state.CountdownTimers[Slot::EndOfLevel], 0, kCountSteps));
}

int32_t LevelScore(const GameState& state) { return CountSummaryAt(state, kCountSteps).score; }

std::string RankMessage(int32_t rank) {
    int32_t place = rank + 1;
    if (place < 1 || place > 9) return "";
    const char* suffix = place == 1 ? "ST" : place == 2 ? "ND" : place == 3 ? "RD" : "TH";
    return std::to_string(place) + suffix + " IN HIGH SCORES!";
}

void DrawSummary(GameState& state) {
    SummaryValues v = CountSummary(state);
    // 2-8. The counted lines, in light grey.
    std::string time = std::to_string(v.timeMs / 1000) + "." + std::to_string(std::abs(v.timeMs / 100 % 10)) + " S";
    DrawText(state, 10, 80, "TOTAL TIME:", Colour::LightGrey, 176, 176);
    DrawText(state, kValueX, 80, time);
    DrawCountedLine(state, 96, "REMAINING ENERGY:", std::to_string(v.energy));
    DrawCountedLine(state, 112, "REMAINING HEALTH:", std::to_string(v.health));
    std::string steps = std::to_string(v.steps);
    if (state.HiddenCount > 0) steps += " (" + std::to_string(state.HiddenCount) + " HIDDEN)";
    DrawCountedLine(state, 128, "TOTAL STEPS:", steps);
    DrawCountedLine(state, 144, "TOTAL FIGHTS:", std::to_string(v.fights));
    DrawCountedLine(state, 160, "PICKED ITEMS:", std::to_string(v.items));
    DrawCountedLine(state, 176, "TELEPORT TRANSFERS:", std::to_string(v.teleports));
    // 9-10. The score, blinking.
    state.PageIndex = v.score;
    DrawText(state, 10, 192, "TOTAL SCORE:", Colour::Yellow, 192, 176);
    DrawText(state, kValueX, 192, std::to_string(v.score), BlinkColour(state));
    // 11-12. Its place in the level's table; a rewound run takes none.
    state.HighScoreRank = RankForScore(state, v.score);
    if (AttemptAssisted(state)) state.HighScoreRank = 10;
    std::string message = AttemptAssisted(state) ? "ASSISTED" : RankMessage(state.HighScoreRank);
    if (!message.empty()) DrawText(state, kValueX, 206, message, BlinkColour(state), 128, 128);
}

void SummaryKeyDown(GameState& state, uint16_t key) {
    if (key != Vk::Enter && key != Vk::Space) return;
    if (state.CountdownTimers[Slot::EndOfLevel] != 0) {
        state.CountdownTimers[Slot::EndOfLevel] = 0;
    } else if (state.HighScoreRank > 9) {
        // No place: the finished level is given up and the next one waits behind
        // "START GAME" (a finished level must not be offered for resuming).
        if (state.LevelNumber < 15) state.LevelNumber += 1;
        state.Health = 0;
        state.GameFlags &= ~Flag::LevelDone;
        SetScreen(state, ScreenId::MainMenu);
    } else {
        SetScreen(state, ScreenId::Initials);
    }
}

}  // namespace orvel
