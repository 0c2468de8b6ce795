// The high-score tables of the levels: ranking, making room, the entry commits and
// the table screen (Screen 7). Each level has ten places (0 the best) and a saying,
// stored in HighScoreList under its key: <key>_P<r> initials, <key>_S<r> score,
// <key>_SAYING.
#pragma once
#include <cstdint>
#include <string>

namespace orvel {
struct GameState;

// The table key of `level`: "level" and the number for the pack levels, the file
// name UserLevelName while a user level (LevelNumber above 15) is played.
std::string ScoreTableKey(const GameState& state, int32_t level);

// Sets HighScoreKey to the current level's key and answers the first place 0..9
// whose stored score is not above `score` (an empty place reads 0), or 10.
int32_t RankForScore(GameState& state, int32_t score);   // command 19
// Moves places `place`..8 of HighScoreKey one down (place 9 falls out); nothing for
// a place above 8. The saying stays. Result -1.
int32_t MakeScoreRoom(GameState& state, int32_t place);  // command 18

// The initials in EntryText are confirmed: the score in PageIndex enters the table
// at HighScoreRank, the file is saved, then the saying entry (first place) or the
// table follows.
void CommitInitials(GameState& state);
// The saying in EntryText is confirmed: stored, saved, and the table follows.
void CommitSaying(GameState& state);

// Screen 7 after its header: the ten places of the level in MenuCursor, the new
// row (HighScoreRank) blinking, and the saying.
void DrawHighScoreTable(GameState& state);
}  // namespace orvel
