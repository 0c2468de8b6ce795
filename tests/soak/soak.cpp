// orvel-soak: one level played headless for many ticks with random keys, to find
// faults no scripted test reaches. The keys come from a generator seeded by
// --seed (not the game's own), so a fault found once is found again with the
// same arguments. When the level ends (done, dead, out of time, a menu) play
// starts it again after a pause of random length.
//
//   orvel-soak --dir DIR --level N|FILE.map --seed S --ticks T
//
// Prints "LEVEL seed S: T ticks in M ms, R ticks/s". A fault of the sanitizers
// is preceded by "FAULT LEVEL seed S tick T"; a tick that takes more than a
// second is reported as "FAULT ... slow tick" and the run fails.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/game_state.h"
#include "app/main_window.h"
#include "app/screens.h"
#include "host/headless_host.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using namespace orvel;

std::string gLevel;
unsigned long gSeed = 0;
long gTick = 0;

void ReportFault() {
    std::fprintf(stderr, "FAULT %s seed %lu tick %ld\n", gLevel.c_str(), gSeed, gTick);
    std::fflush(stderr);
}

// Play keys, weighted towards walking: arrows, fire (Shift+arrow), bomb (B),
// pause (P), Enter, and now and then Escape into the in-game menu.
void PressRandomKey(TfrmMain& window, std::mt19937& random) {
    static constexpr uint16_t kKeys[] = {37, 38, 39, 40, 37, 38, 39, 40, 37, 38, 39, 40, 66, 80, 13, 27, 32};
    uint16_t key = kKeys[random() % std::size(kKeys)];
    uint8_t shift = (key >= 37 && key <= 40 && random() % 4 == 0) ? 1 : 0;
    window.FormKeyDown(key, shift);
}

void StartLevel(TfrmMain& window, const std::string& level) {
    GameState& s = window.State;
    if (level.find(".map") != std::string::npos) {
        s.LevelNumber = 16;
        s.UserLevelName = level;
    } else {
        s.LevelNumber = static_cast<uint8_t>(std::atoi(level.c_str()));
    }
    s.Health = 0;
    s.PauseState = 0;
    SetScreen(s, ScreenId::Play);
}

int Usage() {
    std::fprintf(stderr, "usage: orvel-soak --dir DIR --level N|FILE.map --seed S --ticks T\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ".";
    long ticks = 10000;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i], value = argv[i + 1];
        if (option == "--dir") dir = value;
        else if (option == "--level") gLevel = value;
        else if (option == "--seed") gSeed = std::strtoul(value.c_str(), nullptr, 10);
        else if (option == "--ticks") ticks = std::atol(value.c_str());
        else return Usage();
    }
    if (gLevel.empty() || argc % 2 == 0 || chdir(dir.c_str()) != 0) return Usage();
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(ReportFault);
#endif

    HeadlessHost host;
    TfrmMain window(host);
    window.FormCreate();
    StartLevel(window, gLevel);
    std::mt19937 random(static_cast<std::mt19937::result_type>(gSeed));
    long awayUntil = -1;  // while off the play screen: the tick play starts again
    auto start = std::chrono::steady_clock::now();
    for (gTick = 0; gTick < ticks; ++gTick) {
        GameState& s = window.State;
        if (host.closeRequested) {
            ReportFault();
            std::fprintf(stderr, "the game asked to close\n");
            return 1;
        }
        if (s.Screen != ScreenId::Play) {
            if (awayUntil < 0) awayUntil = gTick + 1 + static_cast<long>(random() % 100);
            if (gTick >= awayUntil) {
                StartLevel(window, gLevel);
                awayUntil = -1;
            }
        } else if (random() % 3 == 0) {
            PressRandomKey(window, random);
        }
        auto before = std::chrono::steady_clock::now();
        host.clockMs += static_cast<int32_t>(host.interval);
        if (host.timerEnabled) window.TimerTimer();
        if (std::chrono::steady_clock::now() - before > std::chrono::seconds(1)) {
            ReportFault();
            std::fprintf(stderr, "slow tick: more than a second\n");
            return 1;
        }
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s seed %lu: %ld ticks in %.0f ms, %.0f ticks/s\n", gLevel.c_str(), gSeed, ticks, ms,
                ms > 0 ? ticks * 1000.0 / ms : 0.0);
    return 0;
}
