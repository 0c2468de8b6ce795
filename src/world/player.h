// The hero: step requests, pushing, doors and keys, turrets, the gun and bombs.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

// An arrow key in direction d (0 up, 1 right, 2 down, 3 left): a bump when the
// cell ahead blocks or a pipe forbids the way, else a plain step.
void StepRequest(GameState& state, int32_t d);
// Moves the hero one cell in direction d once the glide of the last step is
// at least half done; rides conveyors, toggles switches, spends one energy.
void PlainStep(GameState& state, int32_t d);
// Command 10: moves the player by (dx, dy), pushing a crate, barrel or mirror.
// 1 when the player moved, -1 when the block could not move. Walls are not tested.
// A script's dx may be any 32-bit value: position and glide wrap at 32 bits and
// the player's column keeps the low byte.
int32_t MovePlayer(GameState& state, int32_t dx, int16_t dy);
// Walking against a blocking cell: doors open with their key, turrets fire.
void Bump(GameState& state, int32_t dx, int32_t dy);
// Command 21: with the cyan key, opens the first cyan door next to the player
// (up, right, down, left). Result -1.
int32_t OpenCyanDoor(GameState& state);
// Shift+arrow with the gun: one shot in direction d.
void FireGun(GameState& state, int32_t d);
// The B key: place the held bomb, else fire the placed bomb, else the dynamite.
void BombKey(GameState& state);
}  // namespace orvel
