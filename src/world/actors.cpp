#include "world/actors.h"

#include "app/game_state.h"
#include "world/map.h"

namespace orvel {

namespace {
bool IsAlive(const ActorRecord& a) { return (a.State & ActorBit::Alive) != 0; }
}  // namespace

// The rules of the actors arrive with the world; until then they do nothing.
int32_t UpdateActors(GameState&) { return -1; }
int32_t DrawActors(GameState&) { return -1; }
int32_t SmartBomb(GameState&) { return -1; }
int32_t ShotHits(GameState&) { return -1; }
int32_t Blast(GameState&, int32_t, int32_t) { return -1; }
int32_t Crush(GameState&, int32_t, int32_t) { return -1; }
int32_t BossThrow(GameState&, int32_t, int32_t) { return -1; }
int32_t ShiftAllActors(GameState&, int32_t, int32_t) { return -1; }
int32_t ActorTypeSound(int32_t) { return -1; }

int32_t FreeActorSlot(const GameState& state) {
    for (int32_t i = kActorCount - 1; i >= 0; --i)
        if (!IsAlive(state.Actor[i])) return i;
    return -1;
}

int32_t ActorAtPlayer(const GameState& state) {
    for (int32_t i = 0; i < kActorCount; ++i) {
        const ActorRecord& a = state.Actor[i];
        if (IsAlive(a) && a.X == state.PlayerX && a.Y == state.PlayerY) return i;
    }
    return -1;
}

int32_t RescaleActors(GameState& state, int32_t oldZoom, int32_t newZoom) {
    if (oldZoom == 0) return -1;
    for (ActorRecord& a : state.Actor) {
        if (!IsAlive(a)) continue;
        a.SubX = static_cast<int32_t>(int64_t{a.SubX} * newZoom / oldZoom);
        a.SubY = static_cast<int32_t>(int64_t{a.SubY} * newZoom / oldZoom);
    }
    return -1;
}

}  // namespace orvel
