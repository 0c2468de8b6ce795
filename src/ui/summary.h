// The level summary (Screen 9): the level's statistics count up from 0 while slot 0
// runs from 64 down to 0, and the level score is computed afresh from the shown values.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace orvel {
struct GameState;

// Score weight per SpeedIndex 0..4 in 1/256: the fastest speed earns 1.25 times.
constexpr std::array<uint32_t, 5> SpeedFactors = {320, 288, 272, 256, 224};

// The values shown at the count-up's current step k = 64 - slot 0, each v * k / 64.
struct SummaryValues {
    int32_t timeMs = 0;
    int32_t energy = 0;
    int32_t health = 0;
    int32_t steps = 0;
    int32_t fights = 0;
    int32_t items = 0;
    int32_t teleports = 0;
    int32_t score = 0;  // after the speed factor
};
SummaryValues CountSummary(const GameState& state);
// The score the summary ends its count-up with.
int32_t LevelScore(const GameState& state);

// "1ST IN HIGH SCORES!" .. "9TH IN HIGH SCORES!" for places 0..8; empty for place 9
// (a table entry without a message) and for no place.
std::string RankMessage(int32_t rank);

// Draws the summary, stores the score in PageIndex and its place in HighScoreRank.
void DrawSummary(GameState& state);
// Enter or Space: the first press finishes the count-up; then initials entry for a
// placed score, else the main menu with the next level chosen.
void SummaryKeyDown(GameState& state, uint16_t key);
}  // namespace orvel
