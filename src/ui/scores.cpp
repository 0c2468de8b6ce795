/*
 * Keeps the per-level high-score tables as named values: <key>_S<r> holds a score, <key>_P<r>
 * holds initials, and <key>_SAYING holds the saying. RankForScore and CommitInitials set
 * HighScoreKey, which MakeScoreRoom and CommitSaying then use, so a rank or commit must come
 * before those. CommitInitials shifts the lower rows, writes the new row, keeps the run and saves
 * the file. It then hands on either to the saying entry or to the table, which DrawHighScoreTable
 * renders for the level in MenuCursor.
 */
#include "ui/scores.h"

#include "app/game_state.h"
#include "app/screens.h"
#include "data/highscores.h"
#include "gfx/font.h"
#include "gfx/framebuffer.h"
#include "replay/session.h"
#include "ui/menu.h"

namespace orvel {

namespace {
constexpr int32_t kPlaces = 10;

std::string PlaceName(const std::string& key, const char* field, int32_t place) {
    // For example, key "level3", field "_S" and place 2 give "level3_S2".
    return key + field + std::to_string(place);
}
}  // namespace

std::string ScoreTableKey(const GameState& state, int32_t level) {
    // While a user level is played, `level` is ignored and every call names the same table.
    return state.LevelNumber > 15 ? state.UserLevelName : "level" + std::to_string(level);
}

int32_t RankForScore(GameState& state, int32_t score) {
    state.HighScoreKey = ScoreTableKey(state, state.LevelNumber);
    for (int32_t r = 0; r < kPlaces; ++r)
        if (score >= ReadScoreValue(state, PlaceName(state.HighScoreKey, "_S", r))) return r;
    return kPlaces;
}

int32_t MakeScoreRoom(GameState& state, int32_t place) {
    const std::string& key = state.HighScoreKey;
    // Rows are copied from the bottom up (8 to 9 first), so each row is copied before it is
    // overwritten. For place 9 or above the loop does not run.
    for (int32_t r = kPlaces - 2; r >= place && r >= 0; --r) {
        SetHighScoreValue(state, PlaceName(key, "_S", r + 1), HighScoreValue(state, PlaceName(key, "_S", r)));
        SetHighScoreValue(state, PlaceName(key, "_P", r + 1), HighScoreValue(state, PlaceName(key, "_P", r)));
    }
    return -1;
}

void CommitInitials(GameState& state) {
    int32_t rank = state.HighScoreRank;
    // A rank of 10 or more, meaning not in the table, writes nothing and goes straight to the
    // table.
    if (rank >= 0 && rank < kPlaces) {
        state.HighScoreKey = ScoreTableKey(state, state.LevelNumber);
        MakeScoreRoom(state, rank);
        SetHighScoreValue(state, PlaceName(state.HighScoreKey, "_P", rank), state.EntryText);
        SetHighScoreValue(state, PlaceName(state.HighScoreKey, "_S", rank), std::to_string(state.PageIndex));
        KeepRunOfTable(state, state.HighScoreKey, rank);
        // Saved at once, also for a first place, so that leaving the saying entry
        // cannot lose a score that already shows in the table.
        SaveHighScores(state);
    }
    SetScreen(state, rank == 0 ? ScreenId::Saying : ScreenId::HighScores);
}

void CommitSaying(GameState& state) {
    SetHighScoreValue(state, state.HighScoreKey + "_SAYING", state.EntryText);
    SaveHighScores(state);
    SetScreen(state, ScreenId::HighScores);
}

void DrawHighScoreTable(GameState& state) {
    std::string key = ScoreTableKey(state, state.MenuCursor);
    for (int32_t i = 0; i < kPlaces; ++i) {
        // 1. Rows shrink and darken down the table.
        int32_t y = 15 * i + 72;
        // The scale uses integer division: row 0 gives 320/10*7 = 224, and row 9 gives 320/19*7 =
        // 16*7 = 112.
        uint16_t scale = static_cast<uint16_t>(320 / (i + 10) * 7);
        state.TextScaleX = scale;
        state.TextScaleY = scale;
        // The grey goes from 255 on row 0 down to 111 on row 9.
        uint8_t g = static_cast<uint8_t>(255 - 16 * i);
        Rgb grey{g, g, g};
        // 2. A dotted rule under the row.
        uint8_t ink = MatchColour(state, grey);
        int32_t ruleY = y + LineHeight(state) - 4;
        for (int32_t x = 10; x < 310; x += 8) PutPixel(state, x, ruleY, ink);
        // 3. The new entry cycles through warm colours every 8 ticks.
        Rgb colour = grey;
        if (i == state.HighScoreRank) {
            int32_t c = state.TickCounter & 7;
            // For c from 0 to 7, green runs from 127 to 239 and blue from 0 to 224, with red fixed
            // at 255.
            colour = Rgb{255, static_cast<uint8_t>(127 + 16 * c), static_cast<uint8_t>(32 * c)};
        }
        // 4. Initials left, score right-aligned at 310.
        std::string initials = HighScoreValue(state, PlaceName(key, "_P", i));
        std::string score = HighScoreValue(state, PlaceName(key, "_S", i));
        if (!initials.empty()) DrawText(state, 10, y, initials, colour);
        if (!score.empty()) DrawText(state, 310 - TextWidth(state, score), y, score, colour);
    }
    std::string saying = HighScoreValue(state, key + "_SAYING");
    DrawText(state, 10, 56, saying.empty() ? "(NO COMMENT)" : "\"" + saying + "\"", Colour::White, 144, 128);
}

}  // namespace orvel
