// Replays: verifying a recorded run (ticks per second), and the memory the rewind
// snapshots of thirty seconds of play hold.
#include <benchmark/benchmark.h>

#include "replay/playback.h"
#include "replay/session.h"
#include "solution_driver.h"

namespace orvel {
namespace {

// Level 15's solution is the longest in ticks.
constexpr const char* kLongestSolution = "level15";

void BM_VerifyLongestSolution(benchmark::State& st) {
    test::GameDirCopy dir;
    test::SolutionGame game;
    game.Run(test::SolutionLines(kLongestSolution));
    std::optional<Replay> replay = CurrentOrLastReplay(game.s);
    if (!replay) {
        st.SkipWithError("no replay recorded");
        return;
    }
    HeadlessHost host;
    uint32_t hash = CurrentLevelHash(host, *replay);
    for (auto _ : st) {
        VerifyOutcome out = VerifyReplay(host, *replay, hash);
        if (out.status != 0) st.SkipWithError(out.message.c_str());
        benchmark::DoNotOptimize(out.score);
    }
    st.counters["ticks"] = replay->Ticks();
    st.counters["ticks_per_second"] =
        benchmark::Counter(static_cast<double>(replay->Ticks()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_VerifyLongestSolution)->Unit(benchmark::kMillisecond);

// Thirty seconds and more of play on the busiest level, so that the ring is full.
void BM_RewindBufferBytes(benchmark::State& st) {
    test::GameDirCopy dir;
    test::SolutionGame game;
    game.Run(test::SolutionLines("level05"));
    size_t bytes = 0;
    for (auto _ : st) {
        for (int i = 0; i < 16 && game.s.Screen == ScreenId::Play; ++i) game.Tick();
        bytes = std::max(bytes, RewindBytes(game.s));
    }
    st.counters["snapshots"] = static_cast<double>(game.window.Replay.rewind.size());
    st.counters["rewind_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RewindBufferBytes)->Iterations(1);

}  // namespace
}  // namespace orvel
