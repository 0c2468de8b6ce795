// save-writer: saves orvel.hs, orvel.ini and the latest replay (replays/last.orvrep)
// in DIR over and over, alternating between two versions of each (A and B), the
// way the game saves them. The kill test stops it with SIGKILL at random moments
// and checks that each file is then one version or the other, whole. With --once A
// or --once B it saves that version once and exits: the reference files.
//   save-writer DIR [--once A|B]
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/game_state.h"
#include "app/settings.h"
#include "data/highscores.h"
#include "host/headless_host.h"
#include "replay/replay_folder.h"
#include "replay/state_io.h"

namespace {

using namespace orvel;

// An attempt of some minutes, so that its file takes a while to write too.
Replay Attempt(const GameState& state, bool b) {
    Replay replay;
    replay.levelNumber = 3;
    replay.intervalMs = 64;
    replay.startState = SaveState(state);
    for (int32_t tick = 0; tick < 6000; ++tick) {
        ReplayEvent e;
        e.clock = {tick * 64, tick * 64 + (b ? 5 : 3)};
        e.check = static_cast<uint8_t>(tick * 7);
        replay.events.push_back(e);
    }
    replay.result = RunResult::Done;
    replay.score = b ? 7000 : 3000;
    return replay;
}

// A table long enough that a save takes a while: 10 places in 300 levels.
void Save(GameState& state, bool b) {
    state.HighScoreList.clear();
    for (int level = 0; level < 300; ++level)
        for (int place = 0; place < 10; ++place) {
            std::string key = "level" + std::to_string(level) + "_";
            state.HighScoreList.push_back(key + "P" + std::to_string(place) + (b ? "=BBB" : "=AAA"));
            state.HighScoreList.push_back(key + "S" + std::to_string(place) + "=" + std::to_string((b ? 7000 : 3000) - place));
        }
    SaveHighScores(state);
    state.SoundVolume = b ? 90 : 10;
    state.MusicVolume = b ? 20 : 80;
    state.SpeedIndex = b ? 4 : 1;
    SaveSettings(state);
    SaveLastReplay(state, Attempt(state, b));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: save-writer DIR [--once A|B]\n");
        return 2;
    }
    HeadlessHost host;
    GameState state;
    state.host = &host;
    if (argc == 4 && std::string(argv[2]) == "--once") {
        Save(state, std::string(argv[3]) == "B");
        return 0;
    }
    // "writing" tells the kill test that the saves have begun.
    if (std::FILE* f = std::fopen("writing", "w")) std::fclose(f);
    for (bool b = false;; b = !b) Save(state, b);
}
