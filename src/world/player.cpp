#include "world/player.h"

#include <cstdlib>

#include "app/clock.h"
#include "app/game_state.h"
#include "app/random.h"
#include "audio/audio.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/world_commands.h"

namespace orvel {

namespace {

// The pipe cells the hero may not enter (entry) or leave (exit) in each direction.
bool InSet(uint8_t c, uint8_t a, uint8_t b, uint8_t d) { return c == a || c == b || c == d; }

bool PipeRefusesEntry(uint8_t target, int32_t d) {
    switch (d) {
    case 0: return InSet(target, 25, 27, 30);
    case 1: return InSet(target, 26, 27, 28);
    case 2: return InSet(target, 25, 28, 29);
    default: return InSet(target, 26, 29, 30);
    }
}

bool PipeRefusesExit(uint8_t current, int32_t d) {
    switch (d) {
    case 0: return InSet(current, 25, 28, 29);
    case 1: return InSet(current, 26, 29, 30);
    case 2: return InSet(current, 25, 27, 30);
    default: return InSet(current, 26, 27, 28);
    }
}

// The sound a blocked push, a locked door or a cooling turret makes at most
// once per 500 ms.
bool CooledDown(const GameState& state) { return state.CountdownTimers[Slot::Bump] == 0; }
void StartCooldown(GameState& state) { state.CountdownTimers[Slot::Bump] = MsToTicks(state, 500); }

// What a pushed block does where it lands.
void LandBlock(GameState& state, uint8_t block, uint8_t landing, int32_t x, int32_t y, int32_t dx, int32_t dy) {
    if (landing == Cell::Pit) {
        if (block == Cell::Barrel) {
            PlaySample(state, 12, kDefaultVolume);
            BarrelChain(state, x, y);
            ChangeHealth(state, -static_cast<int32_t>(Random(state, 64)));
        } else {
            PlaySample(state, 13, kDefaultVolume);
        }
        SetCell(state, x, y, Cell::Pit);
        return;
    }
    PlaySample(state, 14, kDefaultVolume);
    if (block == Cell::Barrel && GetCell(state, x + dx, y + dy) == Cell::Barrel)
        BarrelChain(state, x, y);
    else
        Crush(state, x, y);
}

// Conveyors carry the hero on without looking where; a switch toggles; any
// other cell ends the step's locks and records its direction.
void StepLandsOn(GameState& state, uint8_t c, int32_t d) {
    switch (c) {
    case Cell::SwitchOn:
    case Cell::SwitchOff:
        PlaySample(state, 26, kDefaultVolume);
        SetCell(state, state.PlayerX, state.PlayerY, c == Cell::SwitchOn ? Cell::SwitchOff : Cell::SwitchOn);
        break;
    case Cell::ConveyorUp:
        state.PlayerY -= 1;
        state.OffsetY = -state.CellHeight;
        break;
    case Cell::ConveyorRight:
        state.PlayerX += 1;
        state.OffsetX = state.CellWidth;
        break;
    case Cell::ConveyorDown:
        state.PlayerY += 1;
        state.OffsetY = state.CellHeight;
        break;
    case Cell::ConveyorLeft:
        state.PlayerX -= 1;
        state.OffsetX = -state.CellWidth;
        break;
    default: state.GameFlags = (state.GameFlags & 0xEF4FFFFCu) | static_cast<uint32_t>(d); break;
    }
}

void StepSound(GameState& state, uint8_t c) {
    if (c >= Cell::ConveyorUp && c <= Cell::ConveyorLeft) {
        PlaySample(state, 15, kDefaultVolume);
        state.GameFlags &= ~Flag::TeleportLock;
    } else if (c == Cell::MapSpot) {
        PlaySample(state, 29, kDefaultVolume);
    } else if (c == Cell::Hideout) {
        PlaySample(state, 17, kDefaultVolume);
    }
}

void Footstep(GameState& state) {
    int32_t sound = state.CountdownTimers[Slot::Boots] > 0 ? 41 : 2;
    if ((state.PlayerX + state.PlayerY) & 1) sound += 1;
    PlaySample(state, state.Energy > 5 ? sound : 53, kDefaultVolume);
}

}  // namespace

void StepRequest(GameState& state, int32_t d) {
    uint8_t here = GetCell(state, state.PlayerX, state.PlayerY);
    uint8_t ahead = GetCell(state, state.PlayerX + DirX[d], state.PlayerY + DirY[d]);
    if (IsBlockingCell(ahead) || PipeRefusesEntry(ahead, d) || PipeRefusesExit(here, d))
        Bump(state, DirX[d], DirY[d]);
    else
        PlainStep(state, d);
}

void PlainStep(GameState& state, int32_t d) {
    // 1. Only once the last glide is at least half done.
    if (std::abs(state.OffsetX) >= state.CellWidth / 2 || std::abs(state.OffsetY) >= state.CellHeight / 2) return;
    // 2. Move, pushing what stands ahead.
    if (MovePlayer(state, DirX[d], static_cast<int16_t>(DirY[d])) == -1) return;
    // 3-4. The cell stepped on.
    uint8_t c = GetCell(state, state.PlayerX, state.PlayerY);
    StepLandsOn(state, c, d);
    StepSound(state, c);
    // 5-6. A cyan door next to the new cell, the footstep.
    OpenCyanDoor(state);
    Footstep(state);
    // 7-9. Statistics, energy, the trail the trackers follow.
    state.StepCount += 1;
    if (GetCell(state, state.PlayerX, state.PlayerY) == Cell::HiddenFloor) state.HiddenCount += 1;
    ChangeEnergy(state, -1);
    state.PlayerTrail[state.TrailHead] = static_cast<uint16_t>((state.PlayerY << 8) | state.PlayerX);
    state.TrailHead = (state.TrailHead + 1) % kTrailLength;
}

int32_t MovePlayer(GameState& state, int32_t dx, int16_t dy) {
    // 1. The cell ahead and the one behind it (a script's dx may be any 32-bit value).
    int32_t x1 = Offset(state.PlayerX, dx), y1 = state.PlayerY + dy;
    int32_t x2 = Offset(x1, dx), y2 = y1 + dy;
    uint8_t c1 = GetCell(state, x1, y1), c2 = GetCell(state, x2, y2);
    // 2. A block ahead moves onto floor or into a pit, or the push fails.
    if (IsPushableCell(c1)) {
        if (c2 != Cell::Floor && c2 != Cell::Pit) {
            if (CooledDown(state)) {
                PlaySample(state, 43, kDefaultVolume);
                StartCooldown(state);
            }
            return -1;
        }
        SetCell(state, x2, y2, c1);
        SetCell(state, x1, y1, Cell::Floor);
        LandBlock(state, c1, c2, x2, y2, dx, dy);
    }
    // 3. The hero moves; the view glides in from one cell back.
    state.PlayerX = static_cast<uint8_t>(Offset(state.PlayerX, dx));
    state.PlayerY = static_cast<uint8_t>(state.PlayerY + dy);
    state.OffsetX = Times(dx, state.CellWidth);
    state.OffsetY = Times(dy, state.CellHeight);
    return 1;
}

void Bump(GameState& state, int32_t dx, int32_t dy) {
    int32_t x = state.PlayerX + dx, y = state.PlayerY + dy;
    uint8_t c = GetCell(state, x, y);
    // 1. The key this door needs, if the hero holds it.
    uint32_t key = 0;
    if ((c == 16 || c == 17) && (state.GameFlags & Flag::CyanKey)) key = Flag::CyanKey;
    if ((c == 18 || c == 19) && (state.GameFlags & Flag::MagentaKey)) key = Flag::MagentaKey;
    if ((c == 20 || c == 21) && (state.GameFlags & Flag::YellowKey)) key = Flag::YellowKey;
    // 2. A turret fires along its own direction.
    if (c >= Cell::TurretUp && c <= Cell::TurretLeft && CooledDown(state)) {
        int32_t slot = FreeActorSlot(state);
        if (slot >= 0) {
            PlaySample(state, 9, kDefaultVolume);
            state.Actor[slot] = ActorRecord{static_cast<uint16_t>((c - Cell::TurretUp) | 0x0E18), x, y, 0, 0, 10, 0};
            StartCooldown(state);
        }
    }
    // 3-4. The door opens, or it stays locked.
    if (key != 0) {
        PlaySample(state, 11, kDefaultVolume);
        state.GameFlags &= ~key;
        SetCell(state, x, y, Cell::Floor);
    } else if (CooledDown(state)) {
        PlaySample(state, 25, kDefaultVolume);
        StartCooldown(state);
    }
}

int32_t OpenCyanDoor(GameState& state) {
    if (!(state.GameFlags & Flag::CyanKey)) return -1;
    for (int32_t d = 0; d < 4; ++d) {
        int32_t x = state.PlayerX + DirX[d], y = state.PlayerY + DirY[d];
        uint8_t c = GetCell(state, x, y);
        if (c != Cell::CyanDoor && c != Cell::CyanDoor2) continue;
        PlaySample(state, 11, kDefaultVolume);
        state.GameFlags &= ~Flag::CyanKey;
        SetCell(state, x, y, Cell::Floor);
        break;
    }
    return -1;
}

void FireGun(GameState& state, int32_t d) {
    if (!(state.GameFlags & Flag::Gun)) return;
    int32_t slot = FreeActorSlot(state);
    if (slot < 0) return;
    PlaySample(state, 9, kDefaultVolume);
    ActorRecord& shot = state.Actor[slot];
    shot.State = static_cast<uint16_t>(d | 0x0C18);
    shot.X = state.PlayerX;
    shot.Y = state.PlayerY;
    shot.SubX = 0;
    shot.SubY = 0;
    shot.Speed = 16;
    state.GameFlags &= ~Flag::Gun;
}

void BombKey(GameState& state) {
    // 1. Place the held bomb.
    if (state.GameFlags & Flag::Bomb) {
        SetCell(state, state.PlayerX, state.PlayerY, Cell::Bomb);
        state.BombX = state.PlayerX;
        state.BombY = state.PlayerY;
        state.GameFlags = (state.GameFlags & ~Flag::Bomb) | Flag::BombPlaced;
        PlaySample(state, 28, kDefaultVolume);
        return;
    }
    // 2. Fire the placed bomb; standing next to it is fatal.
    if (GetCell(state, state.BombX, state.BombY) == Cell::Bomb) {
        if (std::abs(state.PlayerX - state.BombX) <= 1 && std::abs(state.PlayerY - state.BombY) <= 1)
            state.Health = 0;
        Explosion(state, state.BombX, state.BombY);
        SetCell(state, state.BombX, state.BombY, Cell::Floor);
        state.BombX = 255;
        return;
    }
    // 3. The dynamite goes off where the hero stands, harmless to him.
    if (state.GameFlags & Flag::Dynamite) {
        state.GameFlags &= ~Flag::Dynamite;
        Explosion(state, state.PlayerX, state.PlayerY);
    }
}

}  // namespace orvel
