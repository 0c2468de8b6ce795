// Figure for the actors: one update (game command 1) of a full level whose 255
// actors all move on every tick.
#include <benchmark/benchmark.h>

#include "app/game_state.h"
#include "gfx/framebuffer.h"
#include "host/headless_host.h"
#include "world/actors.h"
#include "world/map.h"

namespace {

using namespace orvel;

// A walled level with scattered rock and pits and 255 monsters and givers of
// every moving kind, each fast enough to step on every tick.
void BuildLevel(GameState& s) {
    s.LevelZoom = 6;
    SetZoom(s, 6);
    s.Health = 250;
    s.Energy = 250;
    s.PlayerX = 14;
    s.PlayerY = 14;
    for (int y = 0; y < kGridSize; ++y)
        for (int x = 0; x < kGridSize; ++x) {
            bool border = x == 0 || y == 0 || x == kGridSize - 1 || y == kGridSize - 1;
            uint8_t c = border ? Cell::Wall : (x * 7 + y * 13) % 23 == 0 ? Cell::Rock
                                            : (x * 5 + y * 3) % 31 == 0  ? Cell::Pit
                                                                         : Cell::Floor;
            SetCell(s, x, y, c);
        }
    const uint16_t kinds[] = {ActorType::Hunter,  ActorType::Drainer,     ActorType::Roamer,
                              ActorType::Gunner,  ActorType::Patroller,   ActorType::HealthGiver,
                              ActorType::EnergyGiver};
    for (int i = 0; i < 255; ++i) {
        ActorRecord& a = s.Actor[i];
        a.State = static_cast<uint16_t>(ActorBit::Alive | kinds[i % 7] | (i & 3));
        a.X = 1 + i % 27;
        a.Y = 1 + (i / 27) * 3 % 27;
        a.Speed = 48;
        a.Counter = kinds[i % 7] == ActorType::Gunner ? 0 : 3;  // gunners hold fire: the table is full
    }
}

void BM_UpdateFullLevel(benchmark::State& st) {
    HeadlessHost host;
    host.interval = 64;
    GameState s;
    s.host = &host;
    BuildLevel(s);
    for (auto _ : st) {
        UpdateActors(s);
        --s.TickCounter;
        benchmark::DoNotOptimize(s.Actor.data());
    }
    int moving = 0;
    for (const ActorRecord& a : s.Actor) moving += (a.State & ActorBit::Alive) && a.Speed != 0;
    st.counters["actors"] = moving;
}
BENCHMARK(BM_UpdateFullLevel);

}  // namespace
