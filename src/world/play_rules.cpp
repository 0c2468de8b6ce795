/*
 * Applies the per-tick rules between the hero and the world. RulesBeforeDrawing runs the script,
 * then, unless the level is done, the actor update and shot hits, then picks up the item under a
 * resting hero and applies the pit, conveyor or teleport effect of that cell. PickUp maps each
 * collectable cell to its effect, and ContactRule turns touching an actor into reading a sign, a
 * power-pill kill or a fight. The remaining rules check beams, traps, low health or energy and the
 * time limit. Timed effects live in CountdownTimers slots set through MsToTicks, while GameFlags
 * bits such as LevelDone and SignRead latch so that effects do not repeat.
 */
#include "world/play_rules.h"

#include <algorithm>

#include "app/clock.h"
#include "app/game_state.h"
#include "app/random.h"
#include "audio/audio.h"
#include "gfx/framebuffer.h"
#include "script/machine.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/player.h"
#include "world/world_commands.h"

namespace orvel {

namespace {

// The hero is between cells while either pixel offset is non-zero; pickups, teleports and beam
// progress wait until both are 0.
bool AtRest(const GameState& state) { return state.OffsetX == 0 && state.OffsetY == 0; }
bool Running(const GameState& state, int slot) { return state.CountdownTimers[slot] > 0; }
void Play(GameState& state, int32_t sample) { PlaySample(state, sample, kDefaultVolume); }
void StartEndTimer(GameState& state) { state.CountdownTimers[Slot::EndOfLevel] = MsToTicks(state, 4000); }

// A timed effect that a second pickup cuts short on the next tick.
void StartOrEnd(GameState& state, int slot, uint32_t ms) {
    state.CountdownTimers[slot] = Running(state, slot) ? 1 : MsToTicks(state, ms);
}
// A timed effect that a second pickup switches off at once.
void Toggle(GameState& state, int slot, uint32_t ms) {
    state.CountdownTimers[slot] = Running(state, slot) ? 0 : MsToTicks(state, ms);
}

// Answers true only the first time the flag is set, so a key or gun already held leaves its cell
// in place because PickUp answers false.
bool TakeFlag(GameState& state, uint32_t flag) {
    if (state.GameFlags & flag) return false;
    state.GameFlags |= flag;
    return true;
}

void ReachExit(GameState& state) {
    // The LevelDone latch keeps a second exit visit from restarting the timing, the music and the
    // end timer.
    if (state.GameFlags & Flag::LevelDone) return;
    state.GameFlags |= Flag::LevelDone;
    if (state.Energy == 0) state.Energy = 1;
    // LevelTime is replaced by the milliseconds elapsed since the clock reading it held.
    state.LevelTime = ClockMs(state) - state.LevelTime;
    MusicPosition(state, 2);
    StartEndTimer(state);
}

void DrinkPotion(GameState& state) {
    if (Random(state, 3) > 0) {
        Play(state, 18);
        ChangeHealth(state, 64);
        ChangeEnergy(state, 64);
        state.CountdownTimers[Slot::Poison] = 0;
    } else {
        state.CountdownTimers[Slot::Poison] = MsToTicks(state, 16000);
    }
}

void Pit(GameState& state) {
    if ((state.TickCounter & 15) == 0) Play(state, 13);
    state.GameFlags |= Flag::InPit;
    // The draw is made before the health check, so a dead hero in the pit still uses one Random
    // value each tick.
    int32_t burn = static_cast<int32_t>(Random(state, 32));
    if (state.Health <= 0) return;
    // The end timer starts once, when the pit takes the last health; a hero
    // already lying dead in the pit does not restart it.
    if (state.Health - burn <= 0) {
        MusicPosition(state, 1);
        state.Health = 0;
        StartEndTimer(state);
    } else {
        // Health 40 with a burn of 25 leaves 15; health 20 with the same burn goes to 0 and starts
        // the end timer.
        state.Health -= burn;
    }
}

void Teleport(GameState& state, uint8_t c) {
    // Clearing bit 0x20 folds lower case to upper, so letters A..Q in either case play sound 5 and
    // the later letters are silent.
    if ((c & ~0x20) < 82) Play(state, 5);
    // These flags are set even when no partner cell exists.
    state.GameFlags |= Flag::Teleported | Flag::TeleportLock | Flag::AtRest;
    // Flipping bit 0x20 swaps case: 'A' (65) searches for the first 'a' (97) in FindCell order.
    int32_t found = FindCell(state, static_cast<uint8_t>(c ^ 0x20), 1);
    if (found < 0) {
        state.GameFlags |= Flag::SadFace;
        return;
    }
    // FindCell packs y in the high 16 bits and x in the low 16.
    state.PlayerX = static_cast<uint8_t>(found & 0xFFFF);
    state.PlayerY = static_cast<uint8_t>(found >> 16);
    state.TeleportCount += 1;
}

void CellEffect(GameState& state, uint8_t c) {
    if (c == Cell::Pit) {
        Pit(state);
    } else if (c >= Cell::ConveyorUp && c <= Cell::ConveyorLeft) {
        // Conveyors 41..44 become directions 0..3, matching the up, right, down, left order of
        // DirX and DirY.
        PlainStep(state, c - Cell::ConveyorUp);
    } else if (IsTeleportCell(c) && AtRest(state) && !(state.GameFlags & Flag::TeleportLock)) {
        Teleport(state, c);
    }
}

bool IsHostileOrGiving(uint16_t t) {
    switch (t) {
    // The five monster types, enemy shots, both givers and the boss; signs, markers, targets and
    // player shots never fight.
    case 0: case 4: case 8: case 12: case 16: case 40: case 44: case 48: case 60: return true;
    default: return false;
    }
}

void ReadSign(GameState& state, const ActorRecord& sign) {
    // Counter is used as the message number, and only 0..14 are shown. The SignRead latch shows
    // one sign until the flag is cleared.
    if ((state.GameFlags & Flag::SignRead) || sign.Counter >= 15) return;
    state.GameFlags |= Flag::SignRead;
    state.MessageNo = sign.Counter;
    Play(state, 24);
    state.CountdownTimers[Slot::Message] = MsToTicks(state, 4500);
}

void PowerPillContact(GameState& state, ActorRecord& a, uint16_t t) {
    if (t == ActorType::Boss) {
        // The boss kills the hero even while a power pill runs.
        state.Health = 0;
    } else if (t != ActorType::EnemyShot) {
        Play(state, 19);
        state.FightCount += 1;
    }
    // 0x0814 is the Alive bit with type 20 (Dying) and direction 0; every other bit is cleared.
    a.State = 0x0814;
}

// A fight: 1. the hit, 2. the damage, 3. what each type takes or gives,
// 4. the monster's fate, 5. death or the hurt and giving sounds.
void Fight(GameState& state, ActorRecord& a, uint16_t t) {
    bool giver = t == ActorType::HealthGiver || t == ActorType::EnergyGiver;
    bool wasAlive = state.Health > 0;
    if (wasAlive) state.GameFlags |= Flag::Hit;
    if (!giver) state.CountdownTimers[Slot::HitFlash] = 5;
    // One Random draw is made on every fight, giver or not.
    int32_t damage = static_cast<int32_t>(Random(state, 64)) + 96;
    switch (t) {
    case ActorType::Hunter:
    case ActorType::Roamer: ChangeHealth(state, -damage); break;
    case ActorType::Drainer: ChangeEnergy(state, -damage); break;
    case ActorType::Gunner:
        ChangeHealth(state, -damage);
        ChangeEnergy(state, -damage);
        break;
    case ActorType::Patroller:
        // Patrollers hit for a quarter of the roll, so a roll of 120 costs 30 health, and poison
        // restarts at 16 s.
        ChangeHealth(state, -damage / 4);
        state.CountdownTimers[Slot::Poison] = MsToTicks(state, 16000);
        break;
    case ActorType::EnemyShot:
        // Enemy shots deal a fixed 192, which is skipped once the exit has been reached.
        if (!(state.GameFlags & Flag::LevelDone)) ChangeHealth(state, -192);
        break;
    case ActorType::Boss: state.Health = 0; break;
    default: break;
    }
    // Types up to 12 are hunter, drainer, roamer and gunner. They and enemy shots count as a fight
    // and start dying unless the blow killed the hero; patrollers, givers and the boss stay alive.
    if (t <= ActorType::Gunner || t == ActorType::EnemyShot) {
        if (state.Health > 0) a.State = 0x0814;
        state.FightCount += 1;
    }
    if (state.Health <= 0) {
        // The death tune and the end timer start once, on the blow that kills: a
        // monster that stays on the dead hero must not hold the level open.
        if (wasAlive) {
            MusicPosition(state, 1);
            StartEndTimer(state);
        }
    } else if (giver) {
        // During the cooldown a giver neither sounds nor gives.
        if (state.CountdownTimers[Slot::GiverCooldown] != 0) return;
        Play(state, 31);
        // A giver gives half the roll: a roll of 130 gives 65.
        if (t == ActorType::HealthGiver)
            ChangeHealth(state, damage / 2);
        else
            ChangeEnergy(state, damage / 2);
        state.CountdownTimers[Slot::GiverCooldown] = MsToTicks(state, 2000);
    } else {
        Play(state, 4);
    }
}

}  // namespace

// Answers true when the item is consumed, and the caller then clears the cell to floor and counts
// it; false leaves the item on the map.
bool PickUp(GameState& state, uint8_t c) {
    switch (c) {
    case Cell::Medikit:
        Play(state, 18);
        ChangeHealth(state, 128);
        ChangeEnergy(state, 128);
        state.CountdownTimers[Slot::Poison] = 0;
        state.CountdownTimers[Slot::Confusion] = 0;
        state.CountdownTimers[Slot::Distortion] = 0;
        return true;
    case Cell::Bomb:
        // The bomb records where it was taken in BombX and BombY.
        if (state.GameFlags & (Flag::Dynamite | Flag::Bomb | Flag::BombPlaced)) return false;
        state.BombX = state.PlayerX;
        state.BombY = state.PlayerY;
        state.GameFlags |= Flag::Bomb;
        Play(state, 28);
        return true;
    case Cell::Dynamite:
        // Dynamite is refused only while dynamite or a bomb is carried.
        if (state.GameFlags & (Flag::Dynamite | Flag::Bomb)) return false;
        state.GameFlags |= Flag::Dynamite;
        Play(state, 28);
        return true;
    case Cell::Exit: ReachExit(state); return true;
    case Cell::Heart:
        ChangeHealth(state, 128);
        Play(state, 6);
        return true;
    case Cell::Clock:
        Play(state, 16);
        // Saturating: near the largest time left the sum would wrap to "TIME OVER".
        if (state.GameFlags & Flag::TimeLimit)
            state.TickCounter = static_cast<int32_t>(
                std::min<int64_t>(int64_t{state.TickCounter} + MsToTicks(state, 30000), INT32_MAX));
        return true;
    case Cell::CyanKey:
        if (!TakeFlag(state, Flag::CyanKey)) return false;
        // Only the cyan key acts at once; the magenta and yellow keys just set their flags.
        OpenCyanDoor(state);
        return true;
    case Cell::MagentaKey: return TakeFlag(state, Flag::MagentaKey);
    case Cell::YellowKey: return TakeFlag(state, Flag::YellowKey);
    case Cell::Food:
        ChangeEnergy(state, 128);
        Play(state, 7);
        return true;
    case Cell::SmartBomb:
        Play(state, 30);
        state.GameFlags |= Flag::Hit;
        SmartBomb(state);
        return true;
    case Cell::RoundLens:
        Play(state, 8);
        Toggle(state, Slot::RoundLens, 25000);
        return true;
    case Cell::PowerPill:
        StartOrEnd(state, Slot::PowerPill, 21500);
        MusicPosition(state, 4);
        return true;
    case Cell::Potion: DrinkPotion(state); return true;
    case Cell::Gun:
        if (!TakeFlag(state, Flag::Gun)) return false;
        Play(state, 27);
        return true;
    case Cell::Lamp:
        Play(state, 29);
        state.CountdownTimers[Slot::Lamp] = MsToTicks(state, 30000);
        return true;
    case Cell::Boots:
        // Boots already running leave the item on the map.
        if (Running(state, Slot::Boots)) return false;
        state.CountdownTimers[Slot::Boots] = 90000;  // ticks, deliberately not milliseconds
        Play(state, 8);
        return true;
    case Cell::Calm:
        Play(state, 17);
        Toggle(state, Slot::Calm, 12000);
        return true;
    case Cell::Confusion:
        Play(state, 32);
        StartOrEnd(state, Slot::Confusion, 35000);
        return true;
    case Cell::Distortion:
        Play(state, 33);
        StartOrEnd(state, Slot::Distortion, 45000);
        return true;
    case Cell::Magnifier:
        Play(state, 33);
        StartOrEnd(state, Slot::Magnifier, 20000);
        return true;
    default: return false;
    }
}

void RulesBeforeDrawing(GameState& state) {
    // 1-2. Script, actors and shots.
    RunScript(state);
    if (!(state.GameFlags & Flag::LevelDone)) {
        UpdateActors(state);
        ShotHits(state);
    }
    // 3-4. The item under a resting hero.
    uint8_t c = GetCell(state, state.PlayerX, state.PlayerY);
    if (AtRest(state) && PickUp(state, c)) {
        state.GameFlags |= Flag::ItemPicked;
        SetCell(state, state.PlayerX, state.PlayerY, Cell::Floor);
        state.ItemCount += 1;
        if (c >= Cell::CyanKey && c <= Cell::YellowKey) Play(state, 10);
    }
    // 5. Pits, conveyors, teleports.
    CellEffect(state, c);
}

void ChooseViewZoom(GameState& state) {
    bool magnifier = Running(state, Slot::Magnifier);
    uint8_t zoom = magnifier ? 12 : state.LevelZoom;
    if (AtRest(state) && GetCell(state, state.PlayerX, state.PlayerY) == Cell::MapSpot)
        zoom = magnifier ? state.LevelZoom : (state.LevelZoom == 2 ? 1 : 2);
    SetZoom(state, zoom);
}

void ContactRule(GameState& state, int32_t actor) {
    // actor is a slot index such as ActorAtPlayer's result; -1, other out-of-range values and free
    // slots are ignored.
    if (actor < 0 || actor >= kActorCount) return;
    ActorRecord& a = state.Actor[actor];
    if (!(a.State & ActorBit::Alive)) return;
    uint16_t t = a.State & ActorBit::Type;
    if (t == ActorType::Sign) {
        ReadSign(state, a);
    } else if (IsHostileOrGiving(t)) {
        if (state.CountdownTimers[Slot::PowerPill] != 0)
            PowerPillContact(state, a, t);
        else
            Fight(state, a, t);
    }
}

void TrapRule(GameState& state) {
    if (GetCell(state, state.PlayerX, state.PlayerY) != Cell::Trap) return;
    if (!IsTrapActive(state, state.PlayerX, state.PlayerY)) return;
    // Health is not changed here; the flag and the death music are set on every tick the trap
    // under the hero is active.
    state.GameFlags |= Flag::TrapKilled;
    MusicPosition(state, 1);
}

void BeamRule(GameState& state) {
    uint8_t flags = GetCellFlags(state, state.PlayerX, state.PlayerY);
    // Bit 0x40 marks a beam cell, and the low six bits hold the progress of the beam's grip.
    if (!(flags & 0x40)) return;
    state.GameFlags |= Flag::HeldInBeam;
    if (!AtRest(state)) return;
    int32_t cap = std::min(63, state.CellWidth);
    int32_t v = flags & 63;
    // Progress grows by half the zoom, at least 1, per resting tick. Example: Zoom 4 and CellWidth
    // 20 give a step of 2 and a cap of 20; going from 18 to 20 starts the end timer, and after
    // that v < cap fails, so it starts only once.
    int32_t s = std::max(state.Zoom / 2, 1);
    if (v == 0) MusicPosition(state, 1);
    if (v < cap && v + s >= cap) StartEndTimer(state);
    // Bits 0x40 and 0x80 are kept; only the progress changes.
    SetCellFlags(state, state.PlayerX, state.PlayerY, static_cast<uint8_t>((flags & ~63) | std::min(v + s, cap)));
}

void WarningRule(GameState& state) {
    // Zero health or energy does not warn; only values 1..32 do.
    bool low = (state.Health >= 1 && state.Health <= 32) || (state.Energy >= 1 && state.Energy <= 32);
    if (low && (state.TickCounter & 15) == 4 && !(state.GameFlags & Flag::LevelDone)) Play(state, 34);
}

void TimeLeftRule(GameState& state) {
    if (!(state.GameFlags & Flag::TimeLimit) || (state.GameFlags & Flag::LevelDone)) return;
    // Under a time limit TickCounter is the time left, so 0 or less belongs to TimeOverRule.
    if (state.TickCounter <= 0) return;
    // On the last tick the end timer gets one tick more than its usual 4000 ms.
    if (state.TickCounter == 1) state.CountdownTimers[Slot::EndOfLevel] = MsToTicks(state, 4000) + 1;
    // The product is taken in 64 bits so a large TickCounter cannot overflow; an interval of 20
    // with 1000 ticks gives 20.
    int64_t seconds = int64_t{ClockInterval(state)} * state.TickCounter / 1000;
    // Below 30 seconds a sound plays every 8 ticks, alternating 22 and 23 on bit 3 of TickCounter.
    if (seconds < 30 && (state.TickCounter & 7) == 0) Play(state, (state.TickCounter & 8) ? 22 : 23);
}

void TimeOverRule(GameState& state) {
    if (!(state.GameFlags & Flag::TimeLimit) || (state.GameFlags & Flag::LevelDone)) return;
    if (state.TickCounter > 0) return;
    // The end timer starts only while the hero is alive, so staying at zero time does not restart
    // it on each tick.
    if (state.Health > 0) StartEndTimer(state);
    state.Health = 0;
}

}  // namespace orvel
