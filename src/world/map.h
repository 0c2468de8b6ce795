// The map model: the two 29x29 grids and their accessors, the cell search and
// the named cell and actor types.
#pragma once
#include <cstdint>

namespace orvel {
struct GameState;

namespace Cell {
constexpr uint8_t Floor = 0, Wall = 1, BeamPost = 2, Trap = 3, Medikit = 4, Bomb = 5, Dynamite = 6,
                  Start = 7, Exit = 8, Heart = 9, Pit = 10, Clock = 11, HiddenFloor = 12, CyanKey = 13,
                  MagentaKey = 14, YellowKey = 15, CyanDoor = 16, CyanDoor2 = 17, MagentaDoor = 18,
                  MagentaDoor2 = 19, YellowDoor = 20, YellowDoor2 = 21, Food = 22, SmartBomb = 23,
                  MapSpot = 24, PipeH = 25, PipeV = 26, PipeUR = 27, PipeDR = 28, PipeDL = 29,
                  PipeUL = 30, RoundLens = 31, PowerPill = 32, Crate = 33, Hideout = 34,
                  SwitchOn = 35, SwitchOff = 36, Potion = 37, Gun = 38, Lamp = 40, ConveyorUp = 41,
                  ConveyorRight = 42, ConveyorDown = 43, ConveyorLeft = 44, Rock = 45, Boots = 46,
                  Calm = 47, Barrel = 48, Confusion = 49, Distortion = 50, Magnifier = 51,
                  MirrorA = 52, MirrorB = 53, MirrorC = 54, MirrorD = 55, Bush = 56, TurretUp = 57,
                  TurretRight = 58, TurretDown = 59, TurretLeft = 60, Outside = 255;
}

namespace ActorType {
constexpr uint16_t Hunter = 0, Drainer = 4, Roamer = 8, Gunner = 12, Patroller = 16, Dying = 20,
                   Shot = 24, Marker = 28, Target = 32, Sign = 36, EnemyShot = 40, HealthGiver = 44,
                   EnergyGiver = 48, Inert = 52, Figure = 56, Boss = 60;
}

namespace ActorBit {
constexpr uint16_t Dir = 0x0003, Type = 0x003C, Teleported = 0x0040, NearOnly = 0x0080,
                   Tracker = 0x0100, NoReverse = 0x0200, Fragile = 0x0400, Alive = 0x0800;
}

// Unit steps of directions 0 up, 1 right, 2 down, 3 left.
constexpr int32_t DirX[4] = {0, 1, 0, -1};
constexpr int32_t DirY[4] = {-1, 0, 1, 0};

// Coordinates come from level files and scripts as any 32-bit value. Stepping and
// scaling them wraps at 32 bits as the game's integers do: a neighbour of the
// last column lands far on the negative side, just as far outside the grid.
int32_t Offset(int32_t v, int32_t d);  // v + d
int32_t Times(int32_t v, int32_t f);   // v * f

// Cell type at (x, y); 255 outside the grid.
uint8_t GetCell(const GameState& state, int32_t x, int32_t y);
// Ignored outside the grid.
void SetCell(GameState& state, int32_t x, int32_t y, uint8_t type);
// Cell flags at (x, y); 0 outside the grid.
uint8_t GetCellFlags(const GameState& state, int32_t x, int32_t y);
void SetCellFlags(GameState& state, int32_t x, int32_t y, uint8_t flags);
void OrCellFlags(GameState& state, int32_t x, int32_t y, uint8_t bits);

// The n-th cell (n from 1) of `type`, searching row 28 up to 0 and within a row
// column 28 down to 0: (y << 16) | x, or -1 when there are fewer than n or n <= 0.
int32_t FindCell(const GameState& state, uint8_t type, int32_t n);

// The named cell sets.
bool IsBlockingCell(uint8_t type);  // never entered by the player
bool IsPushableCell(uint8_t type);
bool IsInputCell(uint8_t type);     // a movement key is accepted while settling
// Teleport letters "A".."Z" and "a".."z" (65..90, 97..122); a letter leads to
// the first cell, in FindCell order, of the same letter in the other case.
bool IsTeleportCell(uint8_t type);

// Ticks between two firings of a trap, by SpeedIndex 0..4.
constexpr int32_t TrapPeriod[5] = {22, 16, 13, 10, 8};
// Whether a trap at (x, y) is deadly this tick: (x + y + TickCounter) mod the trap
// period is 0 (32-bit wrap-around sum, truncating mod; a SpeedIndex above 4 counts as 4).
bool IsTrapActive(const GameState& state, int32_t x, int32_t y);
}  // namespace orvel
