#include "world/actors.h"

#include <algorithm>

#include "app/game_state.h"
#include "app/random.h"
#include "audio/audio.h"
#include "gfx/framebuffer.h"
#include "gfx/sprites.h"
#include "world/map.h"
#include "world/world_commands.h"

namespace orvel {

namespace {

constexpr uint16_t kDying = ActorBit::Alive | ActorType::Dying;  // 0x0814: dying, facing up
constexpr uint16_t kThrownShot = ActorBit::Alive | ActorBit::Fragile | ActorType::EnemyShot;  // 0x0C28
constexpr uint16_t kMarkerMask = ActorBit::Alive | ActorBit::Type;
constexpr uint16_t kMarker = ActorBit::Alive | ActorType::Marker;
constexpr uint8_t kDyingFrames = 7;
constexpr uint8_t kBeamBit = 0x40;
constexpr uint16_t kStepKeeps = 0xFFBC;  // a step rewrites Dir and clears Teleported

// Step options.
constexpr unsigned kAvoidBeams = 1, kClearNoReverse = 2;

// New direction of a shot entering mirror 52..55 while moving in direction d; -1 absorbs it.
constexpr int32_t kMirror[4][4] = {{-1, -1, 1, 0}, {-1, 0, 3, -1}, {1, -1, -1, 2}, {3, 2, -1, -1}};

bool IsAlive(const ActorRecord& a) { return (a.State & ActorBit::Alive) != 0; }
uint16_t TypeOf(const ActorRecord& a) { return a.State & ActorBit::Type; }
int32_t DirOf(const ActorRecord& a) { return a.State & ActorBit::Dir; }
bool IsMonster(uint16_t t) { return t <= ActorType::Patroller; }
void SetDir(ActorRecord& a, int32_t d) { a.State = static_cast<uint16_t>((a.State & ~ActorBit::Dir) | d); }

int64_t Distance(int32_t a, int32_t b) {
    int64_t d = int64_t{a} - b;
    return d < 0 ? -d : d;
}
bool WithinView(const GameState& s, const ActorRecord& a, int64_t scale) {
    return Distance(a.X, s.PlayerX) <= scale * s.ViewRadiusX && Distance(a.Y, s.PlayerY) <= scale * s.ViewRadiusY;
}

bool IsActorBlockCell(uint8_t c) {
    switch (c) {
    case 1: case 2: case 16: case 17: case 18: case 19: case 20: case 21: case 33: case 45: case 48:
    case 52: case 53: case 54: case 55: case 56: case 57: case 58: case 59: case 60: case 255: return true;
    default: return false;
    }
}

// Patrollers and shots pass over crates, barrels, mirrors and bushes; drainers
// and roamers never enter a pit.
bool Blocks(uint16_t type, uint8_t c) {
    switch (type) {
    case ActorType::Patroller: case ActorType::Shot: case ActorType::EnemyShot: return IsBlockingCell(c);
    case ActorType::Drainer: case ActorType::Roamer: return c == Cell::Pit || IsActorBlockCell(c);
    default: return IsActorBlockCell(c);
    }
}

bool BlocksSide(const GameState& s, const ActorRecord& a, int32_t d) {
    return Blocks(TypeOf(a), GetCell(s, Offset(a.X, DirX[d]), Offset(a.Y, DirY[d])));
}

// The figure jumps to the new cell at once and is drawn one cell back; the
// slide of later ticks brings it in. Returns whether the actor moved.
bool Step(GameState& s, ActorRecord& a, int32_t d, unsigned options) {
    // 1., 2. A direction and a cell the actor may enter.
    if (d < 0 || d > 3) return false;
    int32_t x = Offset(a.X, DirX[d]), y = Offset(a.Y, DirY[d]);
    if (Blocks(TypeOf(a), GetCell(s, x, y))) return false;
    // 3., 4. Keep NoReverse only when reversing out of a dead end is not forced.
    if (options & kClearNoReverse) a.State &= ~ActorBit::NoReverse;
    if (a.State & ActorBit::NoReverse) {
        bool reverse = d == (DirOf(a) + 2) % 4;
        if (!reverse || (BlocksSide(s, a, (d + 1) % 4) && BlocksSide(s, a, (d + 3) % 4)))
            a.State &= ~ActorBit::NoReverse;
    }
    // 5.
    if ((options & kAvoidBeams) && (GetCellFlags(s, x, y) & kBeamBit)) return false;
    // 6.
    a.X = x;
    a.Y = y;
    a.SubX = Offset(a.SubX, Times(-DirX[d], s.CellWidth));
    a.SubY = Offset(a.SubY, Times(-DirY[d], s.CellHeight));
    a.State = static_cast<uint16_t>((a.State & kStepKeeps) | d);
    return true;
}

// Moves one offset towards 0; returns whether the figure has arrived in its cell.
// A level zoom of 0 counts as 1, as it does for the view zoom.
bool Slide(const GameState& s, ActorRecord& a) {
    uint32_t levelZoom = s.LevelZoom != 0 ? s.LevelZoom : 1;
    int32_t step = static_cast<int32_t>(uint32_t{a.Speed} * s.Zoom / levelZoom);
    if (s.CountdownTimers[Slot::PowerPill] > 0) step /= 2;
    if (step == 0) step = 1;
    if (a.SubX > 0) a.SubX = std::max(a.SubX - step, 0);
    else if (a.SubX < 0) a.SubX = std::min(a.SubX + step, 0);
    else if (a.SubY > 0) a.SubY = std::max(a.SubY - step, 0);
    else if (a.SubY < 0) a.SubY = std::min(a.SubY + step, 0);
    return a.SubX == 0 && a.SubY == 0;
}

// Beams kill every actor that stands in one except gunners, patrollers, shots,
// markers and signs (and the dying); active traps kill hunters. Returns whether A died.
bool DiesInCell(GameState& s, ActorRecord& a) {
    uint16_t t = TypeOf(a);
    if (t == ActorType::Gunner || t == ActorType::Patroller || t == ActorType::Shot || t == ActorType::Marker ||
        t == ActorType::Sign)
        return false;
    bool dies;
    if ((GetCellFlags(s, a.X, a.Y) & kBeamBit) && t != ActorType::Dying && t != ActorType::EnemyShot)
        dies = true;
    else
        dies = t == ActorType::Hunter && GetCell(s, a.X, a.Y) == Cell::Trap && IsTrapActive(s, a.X, a.Y);
    if (!dies) return false;
    PlaySampleAt(s, ActorTypeSound(t), a.X, a.Y);
    a.State = kDying;
    a.Counter = kDyingFrames;
    return true;
}

// Calm, a hideout or a dead hero make the chasers wander instead.
uint16_t Behaviour(const GameState& s, uint16_t t) {
    if (t != ActorType::Hunter && t != ActorType::Drainer && t != ActorType::Gunner) return t;
    bool calm = s.CountdownTimers[Slot::Calm] > 0 || GetCell(s, s.PlayerX, s.PlayerY) == Cell::Hideout ||
                s.Health <= 0;
    return calm ? ActorType::Roamer : t;
}

// `plus` when Random(2) + player > own, else `minus`: one draw per call.
int32_t AxisDir(GameState& s, int32_t own, int32_t player, int32_t plus, int32_t minus) {
    return int64_t{Random(s, 2)} + player > own ? plus : minus;
}
int32_t TowardX(GameState& s, const ActorRecord& a) { return AxisDir(s, a.X, s.PlayerX, 1, 3); }
int32_t AwayX(GameState& s, const ActorRecord& a) { return AxisDir(s, a.X, s.PlayerX, 3, 1); }
int32_t TowardY(GameState& s, const ActorRecord& a) { return AxisDir(s, a.Y, s.PlayerY, 2, 0); }
int32_t AwayY(GameState& s, const ActorRecord& a) { return AxisDir(s, a.Y, s.PlayerY, 0, 2); }
using DirChoice = int32_t (*)(GameState&, const ActorRecord&);

bool HorizontalFirst(GameState& s, const ActorRecord& a) {
    return int64_t{Random(s, 2)} + Distance(a.X, s.PlayerX) > Distance(a.Y, s.PlayerY);
}

// Hunters and gunners: towards the player on the longer axis first, then the
// other, then away; never into a beam. Each try draws its direction when made.
void Hunt(GameState& s, ActorRecord& a) {
    static constexpr DirChoice kXFirst[4] = {TowardX, TowardY, AwayY, AwayX};
    static constexpr DirChoice kYFirst[4] = {TowardY, TowardX, AwayX, AwayY};
    for (DirChoice choose : HorizontalFirst(s, a) ? kXFirst : kYFirst)
        if (Step(s, a, choose(s, a), kAvoidBeams)) return;
}

// Drainers: straight at the player, beams or not; a drainer with no way forward waits.
void Chase(GameState& s, ActorRecord& a) {
    bool xFirst = HorizontalFirst(s, a);
    if (!Step(s, a, (xFirst ? TowardX : TowardY)(s, a), 0)) Step(s, a, (xFirst ? TowardY : TowardX)(s, a), 0);
}

// Roamers and givers: mostly on, sometimes a turn, rarely back; a blocked walker waits.
void Walk(GameState& s, ActorRecord& a) {
    int32_t dir = DirOf(a);
    if (Random(s, 20) == 0) {
        Step(s, a, (dir + 2) % 4, kAvoidBeams | kClearNoReverse);
    } else if (Random(s, 4) == 0) {
        Step(s, a, Random(s, 2) == 0 ? (dir + 1) % 4 : (dir + 3) % 4, kAvoidBeams);
    } else {
        Step(s, a, dir, kAvoidBeams);
    }
}

// Patrollers and the boss: straight on, turned by a marker underneath, any
// other way when blocked. On the last level the boss throws at every move.
void Patrol(GameState& s, int32_t index) {
    ActorRecord& a = s.Actor[index];
    if (TypeOf(a) == ActorType::Boss && s.LevelNumber == 15) BossThrow(s, index, 0);
    for (int32_t k = kActorCount - 1; k >= 0; --k) {
        const ActorRecord& m = s.Actor[k];
        if ((m.State & kMarkerMask) == kMarker && m.X == a.X && m.Y == a.Y) {
            SetDir(a, DirOf(m));
            break;
        }
    }
    if (!Step(s, a, DirOf(a), 0)) Step(s, a, static_cast<int32_t>((DirOf(a) + Random(s, 3) + 1) % 4), 0);
}

// What a shot does to the cell it has just entered.
void ShotEntersCell(GameState& s, ActorRecord& shot) {
    const int32_t x = shot.X, y = shot.Y;
    uint8_t c = GetCell(s, x, y);
    switch (c) {
    case 4: case 6: case 9: case 12: case 22: case 23: case 24: case 33: case 34: case 37: case 38: case 40:
        PlaySampleAt(s, 40, x, y);
        SetCell(s, x, y, Cell::Floor);
        break;
    case Cell::SwitchOn: case Cell::SwitchOff:
        PlaySampleAt(s, 26, x, y);
        SetCell(s, x, y, c == Cell::SwitchOn ? Cell::SwitchOff : Cell::SwitchOn);
        break;
    case Cell::Barrel:
        PlaySampleAt(s, 13, x, y);
        BarrelChain(s, x, y);
        break;
    case Cell::MirrorA: case Cell::MirrorB: case Cell::MirrorC: case Cell::MirrorD: {
        int32_t d = kMirror[c - Cell::MirrorA][DirOf(shot)];
        if (d < 0) {
            PlaySampleAt(s, 39, x, y);
            shot.State = 0;
        } else {
            PlaySample(s, 51, kDefaultVolume);
            SetDir(shot, d);
        }
        break;
    }
    default: break;
    }
}

// Shots fly straight; a blocked fragile shot bursts, a sturdy one glances off.
void Fly(GameState& s, ActorRecord& a) {
    if (Step(s, a, DirOf(a), 0)) {
        ShotEntersCell(s, a);
    } else if (a.State & ActorBit::Fragile) {
        PlaySampleAt(s, 39, a.X, a.Y);
        a.State = 0;
    } else {
        Step(s, a, static_cast<int32_t>((DirOf(a) + Random(s, 3) + 1) % 4), 0);
    }
}

void Move(GameState& s, int32_t index, uint16_t behaviour) {
    ActorRecord& a = s.Actor[index];
    switch (behaviour) {
    case ActorType::Hunter: case ActorType::Gunner: Hunt(s, a); break;
    case ActorType::Drainer: Chase(s, a); break;
    case ActorType::Roamer: case ActorType::HealthGiver: case ActorType::EnergyGiver: Walk(s, a); break;
    case ActorType::Patroller: case ActorType::Boss: Patrol(s, index); break;
    case ActorType::Shot: case ActorType::EnemyShot: Fly(s, a); break;
    default: break;  // the dying, markers, targets, signs, inert figures stay put
    }
}

// Hunters, roamers and gunners use teleports. Without a partner the monster
// lands on column and row 65535, off the grid, where every step is blocked.
void Teleport(GameState& s, ActorRecord& a, uint16_t t) {
    if (t != ActorType::Hunter && t != ActorType::Roamer && t != ActorType::Gunner) return;
    if (a.State & ActorBit::Teleported) return;
    uint8_t c = GetCell(s, a.X, a.Y);
    if (!IsTeleportCell(c)) return;
    uint32_t found = static_cast<uint32_t>(FindCell(s, c ^ 0x20, 1));
    a.X = static_cast<int32_t>(found & 0xFFFF);
    a.Y = static_cast<int32_t>(found >> 16);
    a.State |= ActorBit::Teleported;
}

// A gunner fires along the axis on which the player is farther away.
void GunnerFire(GameState& s, const ActorRecord& a, uint16_t t) {
    if (t != ActorType::Gunner || a.Counter == 0 || s.TickCounter % a.Counter != 0) return;
    int32_t slot = FreeActorSlot(s);
    if (slot < 0) return;
    int32_t vertical = a.Y > s.PlayerY ? 0 : 2;
    int32_t horizontal = s.PlayerX < a.X ? 3 : 1;
    int32_t d = Distance(a.X, s.PlayerX) >= Distance(a.Y, s.PlayerY) ? horizontal : vertical;
    ActorRecord& b = s.Actor[slot];
    b.State = static_cast<uint16_t>(d | kThrownShot);
    b.X = a.X;
    b.Y = a.Y;
    b.Speed = 6;
    PlaySampleAt(s, 20, b.X, b.Y);
}

// A tracker standing on a cell of the player's recent trail jumps to the cell
// the player went to next.
void FollowTrail(GameState& s, ActorRecord& a, uint16_t t) {
    if (t != ActorType::Hunter && t != ActorType::Drainer && t != ActorType::Gunner && t != ActorType::Patroller)
        return;
    if (!(a.State & ActorBit::Tracker)) return;
    uint32_t here = (static_cast<uint32_t>(a.Y) << 8) | static_cast<uint32_t>(a.X);
    for (uint32_t back = 1; back < kTrailLength; ++back) {
        uint32_t slot = (static_cast<uint32_t>(s.TrailHead) - back) % kTrailLength;
        if (s.PlayerTrail[slot] != here) continue;
        uint16_t next = s.PlayerTrail[(slot + 1) % kTrailLength];
        a.X = next & 0xFF;
        a.Y = next >> 8;
        return;
    }
}

// One actor's tick, in the order the recorded games depend on.
void UpdateActor(GameState& s, int32_t index) {
    ActorRecord& a = s.Actor[index];
    // 1., 2. Only moving actors, and near-only ones when near the player.
    if (!IsAlive(a) || a.Speed == 0) return;
    if ((a.State & ActorBit::NearOnly) && !WithinView(s, a, 2)) return;
    // 3. Slide in; the rest waits until the figure has arrived.
    if (!Slide(s, a)) return;
    // 4. Beams and traps.
    if (DiesInCell(s, a)) return;
    // 5., 6. Move by behaviour.
    uint16_t t = TypeOf(a);
    Move(s, index, Behaviour(s, t));
    // 7.-9.
    Teleport(s, a, t);
    GunnerFire(s, a, t);
    FollowTrail(s, a, t);
}

// Figures with a wild SubX stay far off screen instead of overflowing the sprite
// arithmetic; that far out nothing is drawn either way.
void Sprite(GameState& s, int64_t left, int64_t top, int32_t code) {
    static constexpr int64_t kFar = int64_t{1} << 24;
    auto near = [](int64_t v) { return static_cast<int32_t>(std::clamp(v, -kFar, kFar)); };
    DrawSprite(s, near(left), near(top), code);
}

// A dying actor shows a greying skull for its remaining frames, then its slot is freed.
void DrawDying(GameState& s, ActorRecord& a, int64_t left, int64_t top) {
    int32_t frames = a.Counter & 7;
    if (frames == 0) {
        a.State = 0;
        a.Speed = 0;
        return;
    }
    uint8_t v = static_cast<uint8_t>(frames * 32 + 16);
    SetFillColour(s, Rgb{v, v, v});
    Sprite(s, left, top, 93);
    a.Counter -= 1;
}

void DrawBoss(GameState& s, int64_t left, int64_t top) {
    int64_t w = s.CellWidth, h = s.CellHeight;
    int32_t phase = s.TickCounter & 3;
    Sprite(s, left, top, 84);
    Sprite(s, left + w, top, 85);
    Sprite(s, left, top + h, phase == 3 ? 88 : 86);
    Sprite(s, left + w, top + h, phase == 1 ? 89 : 87);
}

}  // namespace

void DrawActor(GameState& s, ActorRecord& a, int64_t left, int64_t top) {
    int32_t f = a.SubX == a.SubY ? 0 : 1 + (s.TickCounter & 1);
    switch (TypeOf(a)) {
    case ActorType::Hunter: Sprite(s, left, top, 7 + f); break;
    case ActorType::Drainer: Sprite(s, left, top, 10 + f); break;
    case ActorType::Roamer: Sprite(s, left, top, 13 + f); break;
    case ActorType::Gunner: Sprite(s, left, top, 16 + (a.Speed == 0 ? 0 : f)); break;
    case ActorType::Patroller: Sprite(s, left, top, 19 + f); break;
    case ActorType::Dying: DrawDying(s, a, left, top); break;
    case ActorType::Shot: Sprite(s, left, top, 28); break;
    case ActorType::Target:
        if (GetCell(s, a.X, a.Y) == Cell::Floor) Sprite(s, left, top, 69);
        break;
    case ActorType::Sign: Sprite(s, left, top, 65); break;
    case ActorType::EnemyShot: Sprite(s, left, top, 29); break;
    case ActorType::HealthGiver:
        SetFillColour(s, Rgb{0, 0, 255});
        Sprite(s, left, top, 22 + f);
        break;
    case ActorType::EnergyGiver:
        SetFillColour(s, Rgb{0, 255, 0});
        Sprite(s, left, top, 22 + f);
        break;
    case ActorType::Figure: Sprite(s, left, top, 6); break;
    case ActorType::Boss: DrawBoss(s, left, top); break;
    default: break;  // markers and inert actors are invisible
    }
}

namespace {

bool TouchesPlayer(const GameState& s, const ActorRecord& a) {
    int64_t dx = int64_t{s.PlayerX} - a.X, dy = int64_t{s.PlayerY} - a.Y;
    if (TypeOf(a) == ActorType::Boss) return dx >= 0 && dx <= 1 && dy >= 0 && dy <= 1;
    return dx == 0 && dy == 0;
}

// A player shot on a monster or giver: a gunner dies when its Counter is not 0,
// the others when it is 0. Returns whether the shot hit.
bool HitsActor(GameState& s, ActorRecord& shot, ActorRecord& k) {
    uint16_t t = TypeOf(k);
    bool target = t == ActorType::Hunter || t == ActorType::Drainer || t == ActorType::Roamer ||
                  t == ActorType::Gunner || t == ActorType::HealthGiver || t == ActorType::EnergyGiver;
    if (!target || k.X != shot.X || k.Y != shot.Y) return false;
    if ((t != ActorType::Gunner) != (k.Counter > 0)) k.State = kDying;
    PlaySampleAt(s, ActorTypeSound(TypeOf(k)), k.X, k.Y);
    k.Counter = kDyingFrames;
    shot.State = 0;
    return true;
}

// A player shot next to the boss: six hits slow it down, the seventh kills it
// and drops the yellow key; that last shot flies on.
bool HitsBoss(GameState& s, ActorRecord& shot, ActorRecord& boss) {
    if (TypeOf(boss) != ActorType::Boss || Distance(shot.X, boss.X) > 1 || Distance(shot.Y, boss.Y) > 1) return false;
    if (boss.Counter >= 6) {
        PlaySample(s, 50, kDefaultVolume);
        boss.State = kDying;
        SetCell(s, boss.X, boss.Y, Cell::YellowKey);
        s.GameFlags |= Flag::Hit;
        return true;
    }
    boss.Counter += 1;
    boss.Speed = static_cast<uint8_t>(7 - boss.Counter);
    PlaySample(s, 49, kDefaultVolume);
    shot.State = 0;
    return true;
}

}  // namespace

int32_t UpdateActors(GameState& state) {
    for (int32_t i = kActorCount - 1; i >= 0; --i) UpdateActor(state, i);
    return -1;
}

int32_t DrawActors(GameState& state) {
    const int64_t cx = (int64_t{kScreenWidth} - state.CellWidth) / 2;
    const int64_t cy = (int64_t{kScreenHeight} - state.CellHeight) / 2;
    int32_t touching = -1;
    for (int32_t i = kActorCount - 1; i >= 0; --i) {
        ActorRecord& a = state.Actor[i];
        if (!IsAlive(a) || !WithinView(state, a, 1)) continue;
        if (TouchesPlayer(state, a)) touching = i;
        int64_t left = cx + (int64_t{a.X} - state.PlayerX) * state.CellWidth + a.SubX;
        int64_t top = cy + (int64_t{a.Y} - state.PlayerY) * state.CellHeight + a.SubY;
        DrawActor(state, a, left, top);
    }
    return touching;
}

int32_t SmartBomb(GameState& state) {
    for (ActorRecord& a : state.Actor) {
        if (!IsAlive(a) || !IsMonster(TypeOf(a)) || !WithinView(state, a, 1)) continue;
        a.State = kDying;
        a.Counter = kDyingFrames;
    }
    return -1;
}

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

int32_t ShotHits(GameState& state) {
    for (int32_t j = kActorCount - 1; j >= 0; --j) {
        ActorRecord& shot = state.Actor[j];
        if (!IsAlive(shot) || TypeOf(shot) != ActorType::Shot) continue;
        for (int32_t k = kActorCount - 1; k >= 0; --k) {
            ActorRecord& other = state.Actor[k];
            if (IsAlive(other) && (HitsActor(state, shot, other) || HitsBoss(state, shot, other))) break;
        }
    }
    return -1;
}

// A fixed radius of one cell: the square the explosion itself destroys.
int32_t Blast(GameState& state, int32_t x, int32_t y) {
    for (ActorRecord& a : state.Actor)
        if (IsAlive(a) && IsMonster(TypeOf(a)) && Distance(a.X, x) <= 1 && Distance(a.Y, y) <= 1) a.State = 0;
    return -1;
}

int32_t Crush(GameState& state, int32_t x, int32_t y) {
    for (ActorRecord& a : state.Actor) {
        uint16_t t = TypeOf(a);
        bool crushable = t == ActorType::Hunter || t == ActorType::Drainer || t == ActorType::Roamer ||
                         t == ActorType::HealthGiver || t == ActorType::EnergyGiver;
        if (IsAlive(a) && crushable && a.X == x && a.Y == y) a.State = 0;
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

int32_t BossThrow(GameState& state, int32_t boss, int32_t patternActor) {
    if (boss < 0 || boss >= kActorCount || patternActor < 0 || patternActor >= kActorCount) return -1;
    for (int32_t k = 0; k < 4; ++k) {
        int32_t slot = FreeActorSlot(state);
        if (slot < 0) break;
        ActorRecord& shot = state.Actor[slot];
        const ActorRecord& thrower = state.Actor[boss];
        shot.State = static_cast<uint16_t>(k | kThrownShot);
        shot.X = thrower.X;
        shot.Y = thrower.Y;
        int32_t m = Offset(thrower.X, state.Actor[patternActor].Y) & 1;
        shot.X = Offset(shot.X, ((k + m + 1) & 3) >> 1);
        shot.Y = Offset(shot.Y, ((k + m) & 3) >> 1);
        shot.Speed = 24;
        if (k == 0) PlaySampleAt(state, 20, shot.X, shot.Y);
    }
    return -1;
}

int32_t ShiftAllActors(GameState& state, int32_t dx, int32_t dy) {
    for (ActorRecord& a : state.Actor) {
        if (!IsAlive(a)) continue;
        a.X = Offset(Offset(a.X, dx), kGridSize) % kGridSize;
        a.Y = Offset(Offset(a.Y, dy), kGridSize) % kGridSize;
    }
    return -1;
}

int32_t ActorTypeSound(int32_t type) {
    switch (type) {
    case ActorType::Drainer: return 36;
    case ActorType::Gunner: return 37;
    case ActorType::HealthGiver: case ActorType::EnergyGiver: return 38;
    default: return 35;
    }
}

}  // namespace orvel
