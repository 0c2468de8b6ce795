// Figures for the play frame's drawing at its worst: zoom 1, a sprite in every
// cell of the grid, 255 actor sprites, the full HUD, and the round lens turning
// every sprite pixel into its own disc-or-box draw.
#include <benchmark/benchmark.h>

#include "app/game_state.h"
#include "gfx/framebuffer.h"
#include "gfx/hud.h"
#include "gfx/sprites.h"
#include "gfx/view_draw.h"
#include "host/headless_host.h"
#include "world/map.h"

namespace {

using namespace orvel;

void SetUpWorstFrame(GameState& s) {
    InitPalette(s);
    s.Screen = 0;
    SetZoom(s, 1);
    s.CellTypes.fill(Cell::Rock);  // the densest image, with three noise draws for its colour
    s.PlayerX = 14;
    s.PlayerY = 14;
    s.Health = 20;
    s.Energy = 250;
    s.TickCounter = 3001;
    s.GameFlags = Flag::TimeLimit | Flag::CyanKey | Flag::YellowKey | Flag::Gun | Flag::Dynamite | Flag::HappyFace;
    s.CountdownTimers[Slot::RoundLens] = 1000;
    s.CountdownTimers[Slot::Lamp] = 300;
    s.CountdownTimers[Slot::Message] = 50;
    s.MessageNo = 0;
    s.LevelTexts[0] = "A sign with three lines\rof text in the system font\rbelow the hero.";
    s.LevelNumber = 3;
    s.EntryText = "KXQZ";
    s.BombX = 4;
}

void DrawWorstFrame(GameState& s) {
    ClearView(s);
    DrawMap(s);
    for (int32_t a = 0; a < 255; ++a) DrawSprite(s, (a * 37) % 312, (a * 53) % 230, 7 + a % 12);
    DrawHero(s);
    DrawTrapMarker(s);
    DrawClosingBeam(s);
    DrawHud(s);
    EndViewFrame(s);
}

// Draws with `draw` on the worst frame's state, again and again.
void BM_Draw(benchmark::State& st, void (*draw)(GameState&)) {
    HeadlessHost host;
    host.interval = 64;
    GameState s;
    s.host = &host;
    SetUpWorstFrame(s);
    for (auto _ : st) {
        draw(s);
        benchmark::DoNotOptimize(s.FrameBuffer.data());
    }
}
BENCHMARK_CAPTURE(BM_Draw, WorstPlayFrame, DrawWorstFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Draw, MapOnly, DrawMap)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Draw, HudOnly, DrawHud)->Unit(benchmark::kMicrosecond);

}  // namespace
