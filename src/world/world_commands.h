// The world's three-argument commands: explosions, beams, health and energy,
// switch puzzles, sound volume and script support. Every command answers -1
// unless its line says otherwise.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

// Command 3: sound 12, GameFlags bit 4, destroys walls, beam posts, doors, crates,
// mirrors and cells 9, 12, 22 in the 3x3 square around (x, y); then the blast
// (command 11) and the beam bits around the cell (command 42).
int32_t Explosion(GameState& state, int32_t x, int32_t y);
// Command 20: a barrel at (x, y) becomes a pit and sets its four neighbours off in
// the order left, right, up, down, then blasts its square. Any other cell: nothing.
int32_t BarrelChain(GameState& state, int32_t x, int32_t y);
// Command 22: the player onto the first cell (FindCell order) of `cellType`; none
// (or a type outside 0..255) sets the sad face, GameFlags bit 26.
int32_t PlacePlayer(GameState& state, int32_t cellType);
// Command 25: Health += amount, kept in 0..250; nothing while Health <= 0. Falling
// below 0 jumps the music to the death position 1.
int32_t ChangeHealth(GameState& state, int32_t amount);
// Command 26: Energy += amount, at most 250; nothing while Energy <= 0. A change
// that would bring it to 0 or below kills: Health 0 (Energy unchanged), death
// music and the end-of-level timer (4000 ms).
int32_t ChangeEnergy(GameState& state, int32_t amount);
// Command 30: alive targets on crates in the rectangle. corner = x0 | y0 << 8,
// size = w | h << 8, each 5 bits; the columns are x0..x0+w, the rows h..y0+h.
// Result: the count.
int32_t CountCoveredTargets(GameState& state, int32_t corner, int32_t size);
// Command 31: the switches (35 on = 1, 36 off = 0) of columns x0..x0+w-1 and rows
// y0..y0+h-1 read row by row as a binary number, first switch lowest.
// x0 = corner & 31, y0 = corner >> 8, w = size & 31, h = size >> 8 (logical shifts).
int32_t ReadSwitchRow(GameState& state, int32_t corner, int32_t size);
// Command 42: command 43 for the 5x5 square around (x, y), row by row.
int32_t BeamBitsAround(GameState& state, int32_t x, int32_t y);
// Command 43: recomputes flag bit 6 of (x, y): set when the cell is not a wall,
// beam post, rock or outside and lies between two beam posts.
int32_t BeamBit(GameState& state, int32_t x, int32_t y);
// Command 54: SoundVolume - d2 * SoundVolume / 168 for the squared distance d2
// from the player's cell; 0 or less (silent) from d2 = 168 on. Result: the volume.
int32_t VolumeAt(GameState& state, int32_t x, int32_t y);
// The same rule for a full volume of `full` in place of SoundVolume.
int32_t VolumeAtFor(const GameState& state, int32_t x, int32_t y, int32_t full);
// Plays sample n at the volume of command 54 for (x, y), with its caption.
void PlaySampleAt(GameState& state, int32_t n, int32_t x, int32_t y);
// Command 55: a switch that sets or toggles a target cell. packed: target column
// bits 0..4, row bits 8..12; bit 6 acts without a fresh arrival; bit 7 acts
// without the player on the trigger; bit 14 keeps the arrival (GameFlags bit 28);
// bit 15 follow mode; trigger column bits 16..20, row bits 24..28. types: the two
// cell types, low byte L (off) and high byte H (on).
int32_t SwitchCell(GameState& state, int32_t packed, int32_t types);
// Command 61: ScriptCode[ScriptPC - count .. ScriptPC] become 0x07000000 (a no-op),
// indices below 0 and from 1023 on untouched; count outside 0..1023 does nothing.
int32_t EraseScriptLines(GameState& state, int32_t count);
}  // namespace orvel
