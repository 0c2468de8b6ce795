// Figures for the menu renderer, which draws a whole frame on every menu tick
// (50 ms) and after every key: the main menu with its zoom-in, the summary with
// its ranking, the high-score table, the saying entry and the closing scroll.
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_state.h"
#include "app/screens.h"
#include "gfx/framebuffer.h"
#include "host/headless_host.h"
#include "ui/menu.h"

namespace {

void BM_MenuFrame(benchmark::State& st) {
    orvel::HeadlessHost host;
    host.interval = 50;
    orvel::GameState state;
    state.host = &host;
    orvel::InitPalette(state);
    state.Screen = static_cast<uint8_t>(st.range(0));
    state.LevelNumber = 3;
    state.HighScoreRank = 2;
    state.CountdownTimers[orvel::Slot::Menu] = 20;
    state.EntryText = "HELLO THERE";
    state.Energy = 120;
    state.StepCount = 300;
    state.LevelTime = 90000;
    state.ParTime = 120;
    for (int r = 0; r < 10; ++r) {
        state.HighScoreList.push_back("level3_P" + std::to_string(r) + "=ABC");
        state.HighScoreList.push_back("level3_S" + std::to_string(r) + "=" + std::to_string(10000 - r * 500));
    }
    if (state.Screen == orvel::ScreenId::Ending) {
        state.PageIndex = 8;
        state.MenuCursor = 100;
        state.LevelTime = 400;  // the scroll runs; fade-out and close lie ahead
    }
    for (auto _ : st) {
        orvel::DrawMenuScreen(state);
        benchmark::DoNotOptimize(state.FrameBuffer.data());
    }
}
BENCHMARK(BM_MenuFrame)
    ->ArgName("screen")
    ->Arg(orvel::ScreenId::MainMenu)
    ->Arg(orvel::ScreenId::Summary)
    ->Arg(orvel::ScreenId::HighScores)
    ->Arg(orvel::ScreenId::Saying)
    ->Arg(orvel::ScreenId::Ending);

}  // namespace
