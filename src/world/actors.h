// Actors: the per-tick update, shots, drawing and the small actor commands.
// Every command answers -1 unless its line says otherwise.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;
struct ActorRecord;

// Command 1: one tick of every actor, index 255 down to 0: slide the figure
// towards its cell, die in beams and traps, move by type (the Random draws in the
// documented order), teleport, gunner fire and trail following.
int32_t UpdateActors(GameState& state);
// Command 2: draws the actors in view (one DrawSprite, hence one Random draw, per
// sprite; dying actors count down their frames here). Result: the lowest index of
// an alive actor in view on the player's cell (a boss: anywhere in its 2x2
// square), or -1.
int32_t DrawActors(GameState& state);
// One alive actor's sprite by its type, the figure's top-left pixel at (left +
// OffsetX, top + OffsetY): what command 2 draws for it (a boss covers 2 by 2
// cells; markers, inert actors and targets off the floor show nothing). A dying
// actor counts down one of its frames, or its slot is freed when none is left.
void DrawActor(GameState& state, ActorRecord& actor, int64_t left, int64_t top);
// Command 4: every alive monster (types 0..16) within the view radius starts dying.
int32_t SmartBomb(GameState& state);
// Command 5: the highest index whose Alive bit is clear, or -1.
int32_t FreeActorSlot(const GameState& state);
// Command 6: the lowest index of an alive actor on the player's cell, or -1.
int32_t ActorAtPlayer(const GameState& state);
// Command 9: player shots (type 24) standing on monsters, givers or near the boss
// hit them.
int32_t ShotHits(GameState& state);
// Command 11: removes at once every alive monster (types 0..16) in the 3x3 square
// around (x, y), the square an explosion destroys.
int32_t Blast(GameState& state, int32_t x, int32_t y);
// Command 12: removes every alive hunter, drainer, roamer or giver on (x, y).
int32_t Crush(GameState& state, int32_t x, int32_t y);
// Command 24: scales every alive actor's SubX, SubY by newZoom / oldZoom (towards
// zero); nothing when oldZoom is 0.
int32_t RescaleActors(GameState& state, int32_t oldZoom, int32_t newZoom);
// Command 29: the boss `boss` throws four fragile enemy shots, one per direction,
// from the four cells of its square; `patternActor`'s row picks which cell each
// direction starts from. Nothing when either index is outside 0..255; stops at
// the first missing free slot.
int32_t BossThrow(GameState& state, int32_t boss, int32_t patternActor);
// Command 36: every alive actor moves by (dx, dy), wrapping with (v + d + 29) mod 29.
int32_t ShiftAllActors(GameState& state, int32_t dx, int32_t dy);
// Command 62: the sound of actor type `type`: 36 drainer, 37 gunner, 38 givers, else 35.
int32_t ActorTypeSound(int32_t type);
}  // namespace orvel
