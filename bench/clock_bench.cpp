// Figures for the clock: one tick on a menu screen and one palette fade step.
#include <benchmark/benchmark.h>

#include "app/clock.h"
#include "app/main_window.h"
#include "gfx/framebuffer.h"
#include "host/headless_host.h"

namespace {

void BM_MenuTick(benchmark::State& st) {
    orvel::HeadlessHost host;
    orvel::TfrmMain window(host);
    window.FormCreate();
    for (auto _ : st) {
        window.TimerTimer();
        host.events.clear();
    }
    benchmark::DoNotOptimize(window.State.FrameBuffer.data());
}
BENCHMARK(BM_MenuTick);

void BM_FadeStep(benchmark::State& st) {
    orvel::HeadlessHost host;
    orvel::GameState state;
    state.host = &host;
    for (auto _ : st) {
        state.FadeState = 0x120;  // full brightness on the next step: one palette rewrite
        orvel::FadeStep(state);
        benchmark::DoNotOptimize(state.Palette.data());
    }
}
BENCHMARK(BM_FadeStep);

}  // namespace
