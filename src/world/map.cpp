/*
 * Stores the cell-type grid and the cell-flag grid as flat row-major arrays indexed x + kGridSize
 * * y, and refuses any coordinate off the grid: reads answer a fixed value and writes are dropped.
 * Offset and Times do 32-bit arithmetic through unsigned values, so overflow wraps instead of
 * being undefined. FindCell scans the type grid from the last cell backwards, the Is...Cell
 * functions classify type bytes, and IsTrapActive decides a trap's firing from its position and
 * TickCounter.
 */
#include "world/map.h"

#include "app/game_state.h"

namespace orvel {

namespace {
// Every accessor shares this check; testing both bounds also rejects negative and wrapped
// coordinates before they index the arrays.
bool OnGrid(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < kGridSize && y < kGridSize; }
}  // namespace

int32_t Offset(int32_t v, int32_t d) {
    // Unsigned addition wraps modulo 2^32 where signed overflow would be undefined; on
    // two's-complement targets Offset(INT32_MAX, 1) gives INT32_MIN, still off the grid.
    return static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(d));
}

int32_t Times(int32_t v, int32_t f) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) * static_cast<uint32_t>(f));
}

uint8_t GetCell(const GameState& state, int32_t x, int32_t y) {
    // 255 is Cell::Outside, which IsBlockingCell counts as blocking, so the grid's edge acts as a
    // wall.
    return OnGrid(x, y) ? state.CellTypes[x + kGridSize * y] : Cell::Outside;
}

void SetCell(GameState& state, int32_t x, int32_t y, uint8_t type) {
    if (OnGrid(x, y)) state.CellTypes[x + kGridSize * y] = type;
}

uint8_t GetCellFlags(const GameState& state, int32_t x, int32_t y) {
    return OnGrid(x, y) ? state.CellFlags[x + kGridSize * y] : 0;
}

void SetCellFlags(GameState& state, int32_t x, int32_t y, uint8_t flags) {
    if (OnGrid(x, y)) state.CellFlags[x + kGridSize * y] = flags;
}

void OrCellFlags(GameState& state, int32_t x, int32_t y, uint8_t bits) {
    if (OnGrid(x, y)) state.CellFlags[x + kGridSize * y] |= bits;
}

// n is decremented only on matches, so n = 2 skips the first match in scan order. Both coordinates
// stay below kGridSize, so the packed result is never negative and -1 cannot collide with a cell:
// (3, 5) packs to 0x50003.
int32_t FindCell(const GameState& state, uint8_t type, int32_t n) {
    if (n <= 0) return -1;
    for (int32_t y = kGridSize - 1; y >= 0; --y)
        for (int32_t x = kGridSize - 1; x >= 0; --x)
            if (state.CellTypes[x + kGridSize * y] == type && --n == 0) return (y << 16) | x;
    return -1;
}

bool IsBlockingCell(uint8_t t) {
    switch (t) {
    case 1: case 2: case 16: case 17: case 18: case 19: case 20: case 21:
    case 45: case 57: case 58: case 59: case 60: case 255: return true;
    default: return false;
    }
}

bool IsPushableCell(uint8_t t) {
    return t == 33 || t == 48 || (t >= 52 && t <= 55);
}

bool IsInputCell(uint8_t t) {
    return t == 0 || t == 3 || t == 7 || t == 12 || (t >= 24 && t <= 30) || t == 56;
}

bool IsTeleportCell(uint8_t t) { return (t >= 65 && t <= 90) || (t >= 97 && t <= 122); }

bool IsTrapActive(const GameState& state, int32_t x, int32_t y) {
    // The sum wraps at 32 bits; % on the signed result truncates, so only exact multiples of the
    // period fire. Example: SpeedIndex 2 gives period 13; x 4, y 5, TickCounter 4 sum to 13,
    // remainder 0, so the trap is deadly this tick.
    uint32_t sum = static_cast<uint32_t>(x) + static_cast<uint32_t>(y) + static_cast<uint32_t>(state.TickCounter);
    int32_t period = TrapPeriod[state.SpeedIndex < 4 ? state.SpeedIndex : 4];
    return static_cast<int32_t>(sum) % period == 0;
}

}  // namespace orvel
