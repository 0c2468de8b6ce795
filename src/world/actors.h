// Actors: the per-tick update, shots, drawing and the small actor commands.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

int32_t UpdateActors(GameState& state);                  // command 1
int32_t DrawActors(GameState& state);                    // command 2: index touching the player or -1
int32_t SmartBomb(GameState& state);                     // command 4
int32_t FreeActorSlot(const GameState& state);           // command 5: highest free index or -1
int32_t ActorAtPlayer(const GameState& state);           // command 6: lowest index or -1
int32_t ShotHits(GameState& state);                      // command 9
int32_t Blast(GameState& state, int32_t x, int32_t y);   // command 11
int32_t Crush(GameState& state, int32_t x, int32_t y);   // command 12
int32_t RescaleActors(GameState& state, int32_t oldZoom, int32_t newZoom);  // command 24
int32_t BossThrow(GameState& state, int32_t boss, int32_t patternActor);    // command 29
int32_t ShiftAllActors(GameState& state, int32_t dx, int32_t dy);           // command 36
int32_t ActorTypeSound(int32_t type);                    // command 62
}  // namespace orvel
