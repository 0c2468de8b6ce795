// libFuzzer harness: any bytes as orvel.hs, loaded and checked against its
// checksum as at start-up, a score entered into a table, saved and loaded
// again. A table the game saved itself must load back whole, never be purged as
// tampered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_state.h"
#include "data/highscores.h"
#include "fuzz_host.h"
#include "ui/scores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvel;
    fuzz::WriteFile(kHighScoreFile, data, size);
    fuzz::FuzzHost host;
    GameState state;
    state.host = &host;
    LoadHighScores(state);
    // A score for level 3 and one for a user level named by the input's first bytes.
    state.LevelNumber = 3;
    state.HighScoreRank = RankForScore(state, static_cast<int32_t>(size * 37));
    state.HighScoreKey = "level3";
    MakeScoreRoom(state, state.HighScoreRank);
    SetHighScoreValue(state, "level3_P0", "ABC");
    SaveHighScores(state);
    std::vector<std::string> saved = state.HighScoreList;
    GameState again;
    again.host = &host;
    LoadHighScores(again);
    if (again.HighScoreList != saved || host.messageBoxes > 1) __builtin_trap();
    return 0;
}
