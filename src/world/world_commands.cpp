#include "world/world_commands.h"

#include <algorithm>

#include "app/clock.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "audio/captions.h"
#include "audio/samples.h"
#include "world/actors.h"
#include "world/map.h"

namespace orvel {

namespace {

constexpr uint8_t kBeamBit = 0x40;
constexpr int32_t kDeathMusic = 1;
constexpr uint32_t kEraseWord = 0x07000000;  // exchange R0 with R0: does nothing, runs on

bool DestroyedByExplosion(uint8_t t) {
    switch (t) {
    case 1: case 2: case 9: case 12: case 16: case 17: case 18: case 19: case 20: case 21:
    case 22: case 33: case 52: case 53: case 54: case 55: return true;
    default: return false;
    }
}

bool StopsBeams(uint8_t t) { return t == Cell::Wall || t == Cell::BeamPost || t == Cell::Rock || t == Cell::Outside; }

bool PlayerOn(const GameState& state, int32_t x, int32_t y) { return state.PlayerX == x && state.PlayerY == y; }

bool PlayerAtRest(const GameState& state) { return state.OffsetX == 0 && state.OffsetY == 0; }

}  // namespace

int32_t Explosion(GameState& state, int32_t x, int32_t y) {
    // Heard at full volume wherever it is; its caption still says how far it was.
    CaptionSound(state, Sample::Explosion, VolumeAtFor(state, x, y, kNearLoudness));
    StartSample(state, Sample::Explosion, kDefaultVolume);
    state.GameFlags |= Flag::Explosion;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            int32_t cx = Offset(x, dx), cy = Offset(y, dy);
            if (DestroyedByExplosion(GetCell(state, cx, cy))) SetCell(state, cx, cy, Cell::Floor);
        }
    Blast(state, x, y);
    BeamBitsAround(state, x, y);
    return -1;
}

// Each barrel is a pit before its neighbours are visited, so the recursion
// reaches every barrel of a connected group exactly once.
int32_t BarrelChain(GameState& state, int32_t x, int32_t y) {
    if (GetCell(state, x, y) != Cell::Barrel) return -1;
    SetCell(state, x, y, Cell::Pit);
    state.GameFlags |= Flag::Explosion;
    BarrelChain(state, x - 1, y);
    BarrelChain(state, x + 1, y);
    BarrelChain(state, x, y - 1);
    BarrelChain(state, x, y + 1);
    Blast(state, x, y);
    return -1;
}

int32_t PlacePlayer(GameState& state, int32_t cellType) {
    int32_t found = (cellType >= 0 && cellType <= 255) ? FindCell(state, static_cast<uint8_t>(cellType), 1) : -1;
    if (found < 0) {
        state.GameFlags |= Flag::SadFace;
        return -1;
    }
    state.PlayerX = static_cast<uint8_t>(found & 0xFFFF);
    state.PlayerY = static_cast<uint8_t>(found >> 16);
    return -1;
}

int32_t ChangeHealth(GameState& state, int32_t amount) {
    if (state.Health <= 0) return -1;
    int64_t health = int64_t{state.Health} + amount;
    if (health < 0) {
        state.Health = 0;
        MusicPosition(state, kDeathMusic);
        return -1;
    }
    state.Health = static_cast<int32_t>(std::min<int64_t>(health, 250));
    return -1;
}

int32_t ChangeEnergy(GameState& state, int32_t amount) {
    if (state.Energy <= 0) return -1;
    int64_t energy = int64_t{state.Energy} + amount;
    if (energy > 0) {
        state.Energy = static_cast<int32_t>(std::min<int64_t>(energy, 250));
        return -1;
    }
    state.Health = 0;
    MusicPosition(state, kDeathMusic);
    state.CountdownTimers[Slot::EndOfLevel] = MsToTicks(state, 4000);
    return -1;
}

// The rows run from h, not from y0: the shipped puzzle levels are built on that
// window, so it stays.
int32_t CountCoveredTargets(GameState& state, int32_t corner, int32_t size) {
    int32_t x0 = corner & 31, y0 = (corner >> 8) & 31, w = size & 31, h = (size >> 8) & 31;
    int32_t count = 0;
    for (const ActorRecord& a : state.Actor) {
        if ((a.State & (ActorBit::Alive | ActorBit::Type)) != (ActorBit::Alive | ActorType::Target)) continue;
        if (a.X < x0 || a.X > x0 + w || a.Y < h || a.Y > y0 + h) continue;
        if (GetCell(state, a.X, a.Y) == Cell::Crate) ++count;
    }
    return count;
}

// Only cells on the grid can hold a switch, so the visited rectangle is clipped
// to it: a huge row count from a negative argument then costs nothing.
int32_t ReadSwitchRow(GameState& state, int32_t corner, int32_t size) {
    int64_t x0 = corner & 31, w = size & 31;
    int64_t y0 = static_cast<uint32_t>(corner) >> 8;
    int64_t h = static_cast<uint32_t>(int32_t{static_cast<int16_t>(size)}) >> 8;
    int64_t yEnd = std::min<int64_t>(y0 + h, kGridSize), xEnd = std::min<int64_t>(x0 + w, kGridSize);
    uint32_t result = 0, bit = 1;
    for (int64_t y = y0; y < yEnd; ++y)
        for (int64_t x = x0; x < xEnd; ++x) {
            uint8_t c = GetCell(state, static_cast<int32_t>(x), static_cast<int32_t>(y));
            if (c == Cell::SwitchOn) result |= bit;
            if (c == Cell::SwitchOn || c == Cell::SwitchOff) bit <<= 1;
        }
    return static_cast<int32_t>(result);
}

int32_t BeamBitsAround(GameState& state, int32_t x, int32_t y) {
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx) BeamBit(state, Offset(x, dx), Offset(y, dy));
    return -1;
}

int32_t BeamBit(GameState& state, int32_t x, int32_t y) {
    SetCellFlags(state, x, y, GetCellFlags(state, x, y) & ~kBeamBit);
    if (StopsBeams(GetCell(state, x, y))) return -1;  // also every cell outside the grid
    bool across = GetCell(state, x - 1, y) == Cell::BeamPost && GetCell(state, x + 1, y) == Cell::BeamPost;
    bool down = GetCell(state, x, y - 1) == Cell::BeamPost && GetCell(state, x, y + 1) == Cell::BeamPost;
    if (across || down) OrCellFlags(state, x, y, kBeamBit);
    return -1;
}

// Worked in 64 bits: in 32 bits the square of a far-off column (a monster lost
// at 65535, a script's argument) wraps round and the sound would play loud.
int32_t VolumeAt(GameState& state, int32_t x, int32_t y) { return VolumeAtFor(state, x, y, state.SoundVolume); }

int32_t VolumeAtFor(const GameState& state, int32_t x, int32_t y, int32_t full) {
    int64_t dx = int64_t{state.PlayerX} - x, dy = int64_t{state.PlayerY} - y;
    int64_t distance2 = std::min<int64_t>(dx * dx + dy * dy, int64_t{1} << 31);
    int64_t volume = full - distance2 * full / 168;
    return static_cast<int32_t>(std::clamp<int64_t>(volume, INT32_MIN, INT32_MAX));
}

// The caption goes by the distance alone, so that it also shows with the sound
// turned down or off; a sound too far to be played at all gets none.
void PlaySampleAt(GameState& state, int32_t n, int32_t x, int32_t y) {
    int32_t loudness = VolumeAtFor(state, x, y, kNearLoudness);
    if (loudness > 0) CaptionSound(state, n, loudness);
    StartSample(state, n, VolumeAt(state, x, y));
}

int32_t SwitchCell(GameState& state, int32_t packed, int32_t types) {
    uint32_t p = static_cast<uint32_t>(packed);
    int32_t targetX = p & 31, targetY = (p >> 8) & 31;
    int32_t triggerX = (p >> 16) & 31, triggerY = (p >> 24) & 31;
    uint8_t low = types & 0xFF, high = (types >> 8) & 0xFF;
    // 1. Only with the player on the trigger (or anywhere) and a fresh arrival (or always).
    bool where = (p & 0x80) || PlayerOn(state, triggerX, triggerY);
    bool when = (p & 0x40) || (state.GameFlags & Flag::AtRest);
    if (!where || !when) return -1;
    // 2.-4. Follow the trigger switch, or toggle the target on it.
    uint8_t trigger = GetCell(state, triggerX, triggerY);
    if (p & 0x8000) {
        if (trigger == Cell::SwitchOn) SetCell(state, targetX, targetY, high);
        else if (trigger == Cell::SwitchOff) SetCell(state, targetX, targetY, low);
        else return -1;
    } else if (PlayerAtRest(state) && (trigger == Cell::SwitchOn || trigger == Cell::SwitchOff)) {
        SetCell(state, targetX, targetY, GetCell(state, targetX, targetY) == low ? high : low);
    }
    // 5. One arrival acts once.
    if (!(p & 0x4000)) state.GameFlags &= ~Flag::AtRest;
    return -1;
}

int32_t EraseScriptLines(GameState& state, int32_t count) {
    if (count < 0 || count > 1023) return -1;
    int64_t first = std::max<int64_t>(int64_t{state.ScriptPC} - count, 0);
    int64_t last = std::min<int64_t>(state.ScriptPC, 1022);
    for (int64_t i = first; i <= last; ++i) state.ScriptCode[static_cast<size_t>(i)] = kEraseWord;
    return -1;
}

}  // namespace orvel
