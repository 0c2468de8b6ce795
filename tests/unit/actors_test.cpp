/*
 * Tests the actors of world/actors.h in a WorldTest world: UpdateActors moves each actor and runs
 * its behaviour for one tick, ShotHits resolves shots against actors, and DrawActors draws
 * sprites, ages dying actors and reports who touches the player. BossThrow, SmartBomb, Blast,
 * Crush, RescaleActors and ShiftAllActors act on the slots directly. Walkers, patrollers and shots
 * choose by drawing from s.RandomSeed, so tests pick a seed with SeedFor to make the next draws
 * fall a known way, and count draws with SeedAfter to prove how many choices a tick made. Events()
 * gives the sounds played as "sample N volume", only those since the last call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/random.h"
#include "world/actors.h"
#include "world/map.h"
#include "world_fixture.h"

namespace orvel {
namespace {

using testing::WorldTest;

// Every live actor's State carries this bit; a slot without it is treated as free by FreeActorSlot
// and skipped by ActorAtPlayer and DrawActors.
constexpr uint16_t kAlive = ActorBit::Alive;

// The seed after `n` draws from `seed` (whatever their ranges: every draw steps the seed once).
uint32_t SeedAfter(uint32_t seed, int n) {
    GameState g;
    g.RandomSeed = seed;
    // Range 2 has no meaning of its own: only the count of draws matters, so s.RandomSeed ==
    // SeedAfter(old, n) proves exactly n draws were made.
    for (int i = 0; i < n; ++i) Random(g, 2);
    return g.RandomSeed;
}

// The first seed from which the next draws make `want` true.
template <class Want>
uint32_t SeedFor(Want want) {
    // Searches seeds upward from 0 and never returns if none fits; want must make the same draws,
    // in the same order and ranges, as the code under test, so the seed found sends that code down
    // the wanted branch.
    GameState g;
    for (uint32_t seed = 0;; ++seed) {
        g.RandomSeed = seed;
        if (want(g)) return seed;
    }
}

// Adds Box to the world fixture, to fence an actor in so that only chosen directions are free.
class Actors : public WorldTest {
protected:
    // Rock on the four sides of (x, y) except the open directions.
    void Box(int32_t x, int32_t y, std::initializer_list<int> open = {}) {
        // Directions index DirX/DirY as 0 up, 1 right, 2 down, 3 left, as the moves checked below
        // show; Box(5, 5, {1}) leaves only (6, 5) open.
        for (int d = 0; d < 4; ++d) {
            bool isOpen = false;
            for (int o : open) isOpen |= o == d;
            if (!isOpen) SetCell(s, x + DirX[d], y + DirY[d], Cell::Rock);
        }
    }
};

// Each mover facing right with rock on its other three sides moves exactly when
// the cell on its right is not in its blocked set.
TEST_F(Actors, EachTypeEntersOnlyTheCellsItsBlockedSetAllows) {
    struct Kind { char letter; uint16_t type; };
    const Kind kinds[] = {{'H', ActorType::Hunter},     {'D', ActorType::Drainer},   {'R', ActorType::Roamer},
                          {'G', ActorType::Gunner},     {'P', ActorType::Patroller}, {'S', ActorType::Shot},
                          {'E', ActorType::EnemyShot},  {'h', ActorType::HealthGiver}, {'e', ActorType::EnergyGiver},
                          {'B', ActorType::Boss}};
    struct Case { uint8_t cell; std::string enter; };
    // Each string lists the letters of the kinds that may enter the cell. Pit lacks D and R, so
    // drainers and roamers stop before pits. Crates, barrels, mirrors and bushes admit only
    // patrollers and both kinds of shot.
    const Case cases[] = {
        {Cell::Floor, "HDRGPSEheB"}, {Cell::Heart, "HDRGPSEheB"}, {Cell::Trap, "HDRGPSEheB"},
        {Cell::SwitchOn, "HDRGPSEheB"}, {Cell::Pit, "HGPSEheB"}, {Cell::Crate, "PSE"},
        {Cell::Barrel, "PSE"}, {Cell::MirrorA, "PSE"}, {Cell::Bush, "PSE"}, {Cell::Wall, ""},
        {Cell::BeamPost, ""}, {Cell::CyanDoor, ""}, {Cell::Rock, ""}, {Cell::TurretUp, ""},
    };
    // Walkers go straight on with these draws; the others ignore them.
    uint32_t straight = SeedFor([](GameState& g) { return Random(g, 20) != 0 && Random(g, 4) != 0; });
    for (const Case& c : cases)
        for (const Kind& k : kinds) {
            // Seed, cells and actors are all reset each pass, because one update changes all three
            // and would carry over into the next case.
            s.RandomSeed = straight;
            s.CellTypes.fill(Cell::Floor);
            s.Actor = {};
            s.PlayerX = 14;
            s.PlayerY = 5;
            Box(5, 5, {1});
            SetCell(s, 6, 5, c.cell);
            // The low bits 1 face the actor right, towards the one open side.
            Put(0, kAlive | k.type | 1, 5, 5, 48);
            UpdateActors(s);
            // Entering is judged by X alone: a refused move leaves X at 5.
            bool entered = s.Actor[0].X == 6;
            EXPECT_EQ(entered, c.enter.find(k.letter) != std::string::npos)
                << "type " << k.letter << " cell " << int{c.cell};
        }
}

TEST_F(Actors, FiguresSlideInAtSpeedTimesZoomOverLevelZoom) {
    struct Case { uint8_t speed, zoom, levelZoom; bool pill; int ticks; };
    // Pixels per tick are speed * zoom / levelZoom, halved by the pill. 6 * 6 / 6 = 6 gives 48 / 6
    // = 8 ticks, and the pill's 3 gives 16. 6 * 6 / 1 = 36 gives 36 then 12, so two ticks. 1 * 6 /
    // 12 = 0 is raised to 1, so 48 ticks.
    const Case cases[] = {
        {6, 6, 6, false, 8},   // 6 px per tick over a 48 px cell
        {6, 6, 6, true, 16},   // halved under the power pill
        {6, 6, 0, false, 2},   // a level zoom of 0 counts as 1: 36 px per tick
        {1, 6, 12, false, 48}, // 0 px becomes 1
    };
    for (const Case& c : cases) {
        s.LevelZoom = c.levelZoom;
        SetZoom(s, c.zoom);
        s.CountdownTimers[Slot::PowerPill] = c.pill ? 1000 : 0;
        Box(10, 10);
        ActorRecord& a = Put(0, kAlive | ActorType::Roamer, 10, 10, c.speed);
        // SubX -48 sets the actor one full 48-pixel cell left of its square, so the loop counts
        // the ticks it takes to slide home.
        a.SubX = -48;
        int ticks = 0;
        // The cap of 100 ends the loop if the offset never reaches 0.
        while (a.SubX != 0 && ticks < 100) {
            UpdateActors(s);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << int{c.speed} << " " << int{c.levelZoom} << " " << c.pill;
    }
}

TEST_F(Actors, OneOffsetMovesPerTickAndTheRestWaits) {
    ActorRecord& a = Put(0, kAlive | ActorType::Roamer | 1, 10, 10, 6);
    // With both offsets set, X is closed first: 6 px covers SubX 6 in one tick while SubY waits,
    // then SubY moves -20 + 6 = -14 on the next tick.
    a.SubX = 6;
    a.SubY = -20;
    uint32_t seed = s.RandomSeed;
    UpdateActors(s);
    EXPECT_EQ(a.SubX, 0);
    EXPECT_EQ(a.SubY, -20);
    UpdateActors(s);
    EXPECT_EQ(a.SubY, -14);
    EXPECT_EQ(a.X, 10);
    EXPECT_EQ(s.RandomSeed, seed);  // no behaviour runs while sliding
}

TEST_F(Actors, BeamsKillAllButGunnersPatrollersShotsMarkersAndSigns) {
    struct Case { uint16_t type; bool dies; int sound; };
    const Case cases[] = {
        {ActorType::Hunter, true, 35},       {ActorType::Drainer, true, 36},  {ActorType::Roamer, true, 35},
        {ActorType::Gunner, false, 0},       {ActorType::Patroller, false, 0}, {ActorType::Dying, false, 0},
        {ActorType::Shot, false, 0},         {ActorType::Marker, false, 0},   {ActorType::Target, true, 35},
        {ActorType::Sign, false, 0},         {ActorType::EnemyShot, false, 0}, {ActorType::HealthGiver, true, 38},
        {ActorType::EnergyGiver, true, 38},  {ActorType::Figure, true, 35},   {ActorType::Boss, true, 35},
    };
    s.PlayerX = 14;
    s.PlayerY = 5;  // 9 cells away: volume 100 - 81 * 100 / 168 = 52
    s.TickCounter = 1;  // the gunner holds its fire
    Box(5, 5);
    // The beam flag, as in the other beam tests, lies on the actor's own square; Box closes every
    // side, so any death happens without a move.
    SetCellFlags(s, 5, 5, 0x40);
    for (const Case& c : cases) {
        // Direction 2 and counter 3 mark survivors, which must keep State and Counter as they are;
        // killed actors end as State 0x0814 with Counter 7, as every death in these tests does.
        ActorRecord& a = Put(0, kAlive | c.type | 2, 5, 5, 48, 3);
        UpdateActors(s);
        std::vector<std::string> expected;
        if (c.dies) expected.push_back("sample " + std::to_string(c.sound) + " 52");
        EXPECT_EQ(Events(), expected) << c.type;
        EXPECT_EQ(a.State, c.dies ? 0x0814 : kAlive | c.type | 2) << c.type;
        EXPECT_EQ(a.Counter, c.dies ? 7 : 3) << c.type;
    }
}

TEST_F(Actors, ActiveTrapsKillHuntersOnly) {
    s.SpeedIndex = 1;  // period 16
    SetCell(s, 5, 5, Cell::Trap);
    Box(5, 5);
    struct Case { uint16_t type; int32_t tick; bool dies; };
    // The cases fit a trap that is active when x + y + TickCounter is a multiple of the period 16;
    // at tick 7 the sum is 17, so the hunter lives.
    const Case cases[] = {{ActorType::Hunter, 6, true},   // 5 + 5 + 6 = 16
                          {ActorType::Hunter, -10, true}, // 0
                          {ActorType::Hunter, 7, false},
                          {ActorType::Roamer, 6, false},
                          {ActorType::Drainer, 6, false}};
    for (const Case& c : cases) {
        s.TickCounter = c.tick;
        ActorRecord& a = Put(0, kAlive | c.type, 5, 5, 48);
        UpdateActors(s);
        EXPECT_EQ(a.State == 0x0814, c.dies) << c.type << " at " << c.tick;
    }
}

TEST_F(Actors, HunterTakesTheWayAwayWhenOnlyThatIsFreeAndADrainerWaits) {
    s.PlayerX = 14;
    s.PlayerY = 5;
    // Only the left side is open.
    Box(5, 5, {3});
    ActorRecord& hunter = Put(0, kAlive | ActorType::Hunter, 5, 5, 48);
    uint32_t seed = s.RandomSeed;
    UpdateActors(s);
    // A step changes the square at once and starts SubX at +48, one cell back, so the actor slides
    // in from where it stood.
    EXPECT_EQ(hunter.X, 4);
    EXPECT_EQ(hunter.State & ActorBit::Dir, 3);
    EXPECT_EQ(hunter.SubX, 48);
    EXPECT_EQ(s.RandomSeed, SeedAfter(seed, 5));  // the axis draw and four tries

    // Reuses slot 0, replacing the hunter. The drainer makes two tries fewer and does not take the
    // way away from the player.
    ActorRecord& drainer = Put(0, kAlive | ActorType::Drainer, 5, 5, 48);
    seed = s.RandomSeed;
    UpdateActors(s);
    EXPECT_EQ(drainer.X, 5);
    EXPECT_EQ(s.RandomSeed, SeedAfter(seed, 3));  // the axis draw and two tries
}

TEST_F(Actors, HuntersShunBeamsWhileDrainersWalkInAndDie) {
    s.PlayerX = 14;
    s.PlayerY = 5;
    Box(5, 5, {1});
    // The only open cell carries a beam.
    SetCellFlags(s, 6, 5, 0x40);
    ActorRecord& hunter = Put(0, kAlive | ActorType::Hunter, 5, 5, 48);
    UpdateActors(s);
    EXPECT_EQ(hunter.X, 5);

    ActorRecord& drainer = Put(0, kAlive | ActorType::Drainer, 5, 5, 48);
    UpdateActors(s);
    // The drainer steps in and is still a drainer until its slide ends; the next update kills it
    // on arrival.
    EXPECT_EQ(drainer.X, 6);
    EXPECT_EQ(drainer.State & ActorBit::Type, ActorType::Drainer);
    UpdateActors(s);  // arrives and dies
    EXPECT_EQ(drainer.State, 0x0814);
}

TEST_F(Actors, CalmHideoutOrADeadHeroMakeHuntersWander) {
    // Facing up with the player to the right and rock on the right: a hunter
    // would turn away from its path, a wanderer goes straight on.
    uint32_t straight = SeedFor([](GameState& g) { return Random(g, 20) != 0 && Random(g, 4) != 0; });
    // Case 0 uses the Calm countdown, case 1 a hideout under the player at (14, 14), and case 2 a
    // player with no health. Each must send the hunter straight up to (10, 13).
    for (int calm = 0; calm < 3; ++calm) {
        s.CellTypes.fill(Cell::Floor);
        s.CountdownTimers[Slot::Calm] = calm == 0 ? 100 : 0;
        SetCell(s, 14, 14, calm == 1 ? Cell::Hideout : Cell::Floor);
        s.Health = calm == 2 ? 0 : 200;
        SetCell(s, 11, 14, Cell::Rock);
        ActorRecord& a = Put(0, kAlive | ActorType::Hunter | 0, 10, 14, 48);
        s.RandomSeed = straight;
        UpdateActors(s);
        EXPECT_EQ(a.Y, 13) << calm;
        EXPECT_EQ(a.X, 10) << calm;
    }
}

TEST_F(Actors, WalkersGoOnTurnOrReverseByTheirDraws) {
    struct Case { const char* name; bool (*want)(GameState&); int32_t x, y, dir; };
    // Each want copies the walker's draw order. Random(20) == 0 reverses. Otherwise Random(4) == 0
    // turns, with Random(2) picking right on 0 or left on 1; else the walker goes straight on.
    // From (10, 10) facing right these give (9, 10), (10, 11), (10, 9) and (11, 10).
    const Case cases[] = {
        {"reverse", [](GameState& g) { return Random(g, 20) == 0; }, 9, 10, 3},
        {"turn right", [](GameState& g) { return Random(g, 20) != 0 && Random(g, 4) == 0 && Random(g, 2) == 0; }, 10, 11, 2},
        {"turn left", [](GameState& g) { return Random(g, 20) != 0 && Random(g, 4) == 0 && Random(g, 2) == 1; }, 10, 9, 0},
        {"straight", [](GameState& g) { return Random(g, 20) != 0 && Random(g, 4) != 0; }, 11, 10, 1},
    };
    for (const Case& c : cases) {
        ActorRecord& a = Put(0, kAlive | ActorBit::NoReverse | ActorType::Roamer | 1, 10, 10, 48);
        s.RandomSeed = SeedFor(c.want);
        UpdateActors(s);
        EXPECT_EQ(a.X, c.x) << c.name;
        EXPECT_EQ(a.Y, c.y) << c.name;
        EXPECT_EQ(a.State & ActorBit::Dir, c.dir) << c.name;
        // NoReverse is dropped after each of the four moves.
        EXPECT_FALSE(a.State & ActorBit::NoReverse) << c.name;
    }
}

TEST_F(Actors, WalkersNeverEnterPitsOrBeamsAndWaitWhenBlocked) {
    uint32_t straight = SeedFor([](GameState& g) { return Random(g, 20) != 0 && Random(g, 4) != 0; });
    for (int beam = 0; beam < 2; ++beam) {
        s.CellTypes.fill(Cell::Floor);
        s.CellFlags.fill(0);
        if (beam) SetCellFlags(s, 11, 10, 0x40);
        else SetCell(s, 11, 10, Cell::Pit);
        ActorRecord& a = Put(0, kAlive | ActorType::Roamer | 1, 10, 10, 48);
        s.RandomSeed = straight;
        UpdateActors(s);
        EXPECT_EQ(a.X, 10) << beam;
        // The two go-on draws are made, and then the walker stays put rather than enter the pit or
        // the beam.
        EXPECT_EQ(s.RandomSeed, SeedAfter(straight, 2)) << beam;
    }
}

TEST_F(Actors, NoReverseIsKeptOnlyWhenReversingOutOfADeadEndIsNotForced) {
    // A patroller facing right, blocked, turned back to the left by its draw.
    uint32_t back = SeedFor([](GameState& g) { return Random(g, 3) == 1; });
    for (int deadEnd = 0; deadEnd < 2; ++deadEnd) {
        s.CellTypes.fill(Cell::Floor);
        SetCell(s, 11, 10, Cell::Wall);
        // With walls above and below as well, going back is the only way out.
        if (deadEnd) {
            SetCell(s, 10, 9, Cell::Wall);
            SetCell(s, 10, 11, Cell::Wall);
        }
        ActorRecord& a = Put(0, kAlive | ActorBit::NoReverse | ActorType::Patroller | 1, 10, 10, 48);
        s.RandomSeed = back;
        UpdateActors(s);
        EXPECT_EQ(a.X, 9);
        // NoReverse survives the ordinary turn but is cleared when the dead end forced the
        // reversal.
        EXPECT_EQ(bool(a.State & ActorBit::NoReverse), !deadEnd);
    }
}

TEST_F(Actors, PatrollersTakeTheirMarkersDirectionAndTurnByADrawWhenBlocked) {
    ActorRecord& p = Put(10, kAlive | ActorType::Patroller | 1, 10, 10, 48);
    // A live marker on the patroller's square sets its direction: 2 sends it down to (10, 11)
    // although it faced right.
    Put(3, kAlive | ActorType::Marker | 2, 10, 10);
    Put(5, ActorType::Marker | 0, 10, 10);  // not alive: ignored
    UpdateActors(s);
    EXPECT_EQ(p.X, 10);
    EXPECT_EQ(p.Y, 11);

    for (uint32_t k = 0; k < 3; ++k) {
        // Clears the marker so that only the draw decides.
        Put(3, 0, 0, 0);
        ActorRecord& q = Put(10, kAlive | ActorType::Patroller | 1, 10, 10, 48);
        SetCell(s, 11, 10, Cell::Wall);
        s.RandomSeed = SeedFor([k](GameState& g) { return Random(g, 3) == k; });
        UpdateActors(s);
        // Draws 0, 1 and 2 give down, left and up, never back into the blocked right.
        int32_t d = (1 + k + 1) % 4;
        EXPECT_EQ(q.X, 10 + DirX[d]) << k;
        EXPECT_EQ(q.Y, 10 + DirY[d]) << k;
    }
}

TEST_F(Actors, TheBossThrowsFourShotsFromItsSquareOnTheLastLevel) {
    s.LevelNumber = 15;
    s.PlayerX = 10;
    s.PlayerY = 10;
    Put(100, kAlive | ActorType::Boss | 1, 10, 10, 48);
    UpdateActors(s);
    const int32_t at[4][2] = {{10, 10}, {11, 10}, {11, 11}, {10, 11}};
    for (int k = 0; k < 4; ++k) {
        // Shots fill from the top slot down, 255 to 252, one per quarter of the boss's 2x2 square,
        // with the quarter index in the low state bits.
        const ActorRecord& shot = s.Actor[255 - k];
        EXPECT_EQ(shot.State, 0x0C28 | k);
        EXPECT_EQ(shot.X, at[k][0]);
        EXPECT_EQ(shot.Y, at[k][1]);
        EXPECT_EQ(shot.Speed, 24);
    }
    EXPECT_EQ(Events(), std::vector<std::string>{"sample 20 100"});
    // The boss itself steps right after throwing.
    EXPECT_EQ(s.Actor[100].X, 11);
}

TEST_F(Actors, BossThrowPatternAndLimits) {
    Put(7, kAlive | ActorType::Boss, 10, 10);
    Put(8, kAlive | ActorType::Figure, 0, 3);  // odd row: the other pattern
    BossThrow(s, 7, 8);
    // These are the same four squares as the even-row order, rotated by one, starting at (11, 10).
    const int32_t at[4][2] = {{11, 10}, {11, 11}, {10, 11}, {10, 10}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(s.Actor[255 - k].X, at[k][0]) << k;
        EXPECT_EQ(s.Actor[255 - k].Y, at[k][1]) << k;
    }

    s.Actor = {};
    Put(7, kAlive | ActorType::Boss, 10, 10);
    // Bad boss or target indices (negative, past 255 or huge) throw nothing, so slot 255 stays
    // free.
    for (int32_t bad : {-1, 256, 65535}) {
        BossThrow(s, bad, 0);
        BossThrow(s, 7, bad);
    }
    EXPECT_EQ(FreeActorSlot(s), 255);

    // Every slot is filled and only slot 1 is freed: one shot lands there, the rest find no slot,
    // and none is left afterwards.
    for (int i = 0; i < kActorCount; ++i) Put(i, kAlive | ActorType::Figure, 0, 0);
    Put(1, 0, 0, 0);  // one slot only
    Put(7, kAlive | ActorType::Boss, 10, 10);
    BossThrow(s, 7, 0);
    EXPECT_EQ(s.Actor[1].State, 0x0C28);
    EXPECT_EQ(FreeActorSlot(s), -1);
}

TEST_F(Actors, MonstersUseTeleportsOnceAndLandOffTheGridWithoutAPartner) {
    s.PlayerX = 14;
    s.PlayerY = 5;
    Box(5, 5, {1});
    // An uppercase letter cell sends a monster to the matching lowercase cell; the 'B' used below
    // has no 'b'.
    SetCell(s, 6, 5, 'A');
    SetCell(s, 20, 20, 'a');
    ActorRecord& a = Put(0, kAlive | ActorType::Hunter, 5, 5, 48);
    UpdateActors(s);
    EXPECT_EQ(a.X, 20);
    EXPECT_EQ(a.Y, 20);
    EXPECT_TRUE(a.State & ActorBit::Teleported);
    EXPECT_EQ(a.SubX, -48);  // the offsets stay
    UpdateActors(s);
    // The Teleported bit blocks an immediate hop back and is cleared once the actor moves on.
    EXPECT_NE(a.X, 6);  // no way back until it has stepped off
    EXPECT_FALSE(a.State & ActorBit::Teleported);

    // A drainer standing on a teleport cell does not use it.
    ActorRecord& drainer = Put(1, kAlive | ActorType::Drainer, 6, 5, 48);
    UpdateActors(s);
    EXPECT_FALSE(drainer.State & ActorBit::Teleported);

    s.Actor = {};
    SetCell(s, 6, 5, 'B');
    ActorRecord& lost = Put(0, kAlive | ActorType::Gunner, 5, 5, 48, 1);
    UpdateActors(s);
    // Without a partner the actor lands at 65535 on both axes and stays there through later
    // updates, hits and draws, touching no one.
    EXPECT_EQ(lost.X, 65535);
    EXPECT_EQ(lost.Y, 65535);
    for (int i = 0; i < 20; ++i) {
        UpdateActors(s);
        ShotHits(s);
        EXPECT_EQ(DrawActors(s), -1);
    }
    EXPECT_EQ(lost.X, 65535);
    EXPECT_EQ(ActorAtPlayer(s), -1);
}

TEST_F(Actors, GunnersFireAlongTheLongerAxisEveryCounterTicks) {
    struct Case { int32_t playerX, playerY, tick; int dir; };
    // Shots go along the larger of |dx| and |dy|, and ties go horizontal: (13, 13) and (7, 13) are
    // three away on both axes and give right and left. The gunner fires on ticks that are
    // multiples of its counter 7, -7 included, and not on 8.
    const Case cases[] = {{14, 10, 7, 1}, {6, 10, 7, 3}, {10, 4, 7, 0}, {10, 16, 7, 2},
                          {13, 13, 7, 1}, {7, 13, -7, 3}, {10, 10, 8, -1}};
    for (const Case& c : cases) {
        s.Actor = {};
        s.PlayerX = static_cast<uint8_t>(c.playerX);
        s.PlayerY = static_cast<uint8_t>(c.playerY);
        s.TickCounter = c.tick;
        s.CellTypes.fill(Cell::Floor);
        Box(10, 10);
        Put(0, kAlive | ActorType::Gunner, 10, 10, 48, 7);
        UpdateActors(s);
        const ActorRecord& shot = s.Actor[255];
        if (c.dir < 0) {
            EXPECT_EQ(shot.State, 0);
            continue;
        }
        EXPECT_EQ(shot.State, 0x0C28 | c.dir) << c.playerX << "," << c.playerY;
        EXPECT_EQ(shot.X, 10);
        EXPECT_EQ(shot.Y, 10);
        EXPECT_EQ(shot.Speed, 6);
        std::vector<std::string> events = Events();
        ASSERT_EQ(events.size(), 1u);
        // Only the sample number is checked, since the volume depends on distance.
        EXPECT_EQ(events[0].rfind("sample 20 ", 0), 0u);
    }
}

TEST_F(Actors, TrackersJumpToWhereThePlayerWentNext) {
    s.PlayerTrail.fill(0xFFFF);
    // Entries pack y in the high byte and x in the low byte: (3, 3), (4, 3), (5, 3), (5, 4).
    // Written at slots 62, 63, 0 and 1 with the head at 2, they wrap round the 64-entry ring.
    const uint16_t trail[] = {(3 << 8) | 3, (3 << 8) | 4, (3 << 8) | 5, (4 << 8) | 5};
    for (int i = 0; i < 4; ++i) s.PlayerTrail[(62 + i) % 64] = trail[i];
    s.TrailHead = 2;
    Box(4, 3);
    for (uint16_t tracker : {ActorBit::Tracker, uint16_t{0}}) {
        ActorRecord& a = Put(0, kAlive | tracker | ActorType::Patroller, 4, 3, 48);
        UpdateActors(s);
        // The tracker finds its square (4, 3) in the trail and jumps to the next entry (5, 3),
        // through the rock Box placed; without the bit it stays boxed in.
        EXPECT_EQ(a.X, tracker ? 5 : 4);
        EXPECT_EQ(a.Y, 3);
    }
}

// Fires a shot into one prepared cell to see what it does to the cell's contents.
class ShotEffects : public Actors {
protected:
    // A player shot at (5, 5) moving right; the player stands on the target cell.
    ActorRecord& FireAt(uint8_t cell) {
        s.PlayerX = 6;
        s.PlayerY = 5;
        SetCell(s, 6, 5, cell);
        // Fragile makes a blocked shot burst instead of glancing off.
        return Put(0, kAlive | ActorBit::Fragile | ActorType::Shot | 1, 5, 5, 48);
    }
};

TEST_F(ShotEffects, ShotsDestroyItemsFlipSwitchesAndFireBarrels) {
    struct Case { uint8_t cell, after; const char* sound; };
    // Items become cell 0 with sample 40, switches toggle with 26, and a barrel leaves a pit with
    // 13. Bombs, exits and bushes stay as they are, with no sound.
    const Case cases[] = {
        {Cell::Medikit, 0, "sample 40 100"}, {Cell::Dynamite, 0, "sample 40 100"}, {Cell::Heart, 0, "sample 40 100"},
        {Cell::HiddenFloor, 0, "sample 40 100"}, {Cell::Food, 0, "sample 40 100"}, {Cell::SmartBomb, 0, "sample 40 100"},
        {Cell::MapSpot, 0, "sample 40 100"}, {Cell::Crate, 0, "sample 40 100"}, {Cell::Hideout, 0, "sample 40 100"},
        {Cell::Potion, 0, "sample 40 100"}, {Cell::Gun, 0, "sample 40 100"}, {Cell::Lamp, 0, "sample 40 100"},
        {Cell::SwitchOn, Cell::SwitchOff, "sample 26 100"}, {Cell::SwitchOff, Cell::SwitchOn, "sample 26 100"},
        {Cell::Barrel, Cell::Pit, "sample 13 100"}, {Cell::Bomb, Cell::Bomb, nullptr}, {Cell::Exit, Cell::Exit, nullptr},
        {Cell::Bush, Cell::Bush, nullptr},
    };
    for (const Case& c : cases) {
        ActorRecord& shot = FireAt(c.cell);
        UpdateActors(s);
        // The shot enters the cell in every case.
        EXPECT_EQ(shot.X, 6);
        EXPECT_EQ(GetCell(s, 6, 5), c.after) << int{c.cell};
        std::vector<std::string> expected;
        if (c.sound) expected.push_back(c.sound);
        EXPECT_EQ(Events(), expected) << int{c.cell};
    }
}

TEST_F(ShotEffects, MirrorsDeflectOrAbsorbByTheirTable) {
    // The row is the mirror, the column the shot's direction, and the entry the new direction, or
    // -1 where the mirror absorbs the shot. The first mirror turns a shot going down (2) to the
    // right (1).
    const int expected[4][4] = {{-1, -1, 1, 0}, {-1, 0, 3, -1}, {1, -1, -1, 2}, {3, 2, -1, -1}};
    for (int mirror = 0; mirror < 4; ++mirror)
        for (int d = 0; d < 4; ++d) {
            s.CellTypes.fill(Cell::Floor);
            s.PlayerX = 10;
            s.PlayerY = 10;
            SetCell(s, 10 + DirX[d], 10 + DirY[d], static_cast<uint8_t>(Cell::MirrorA + mirror));
            ActorRecord& shot = Put(0, kAlive | ActorType::Shot | d, 10, 10, 48);
            UpdateActors(s);
            std::vector<std::string> events = Events();
            ASSERT_EQ(events.size(), 1u);
            // An absorbed shot is cleared with sample 39; a deflected one keeps flying and plays
            // sample 51 at full volume.
            if (expected[mirror][d] < 0) {
                EXPECT_EQ(shot.State, 0) << mirror << " " << d;
                EXPECT_EQ(events[0].rfind("sample 39 ", 0), 0u);
            } else {
                EXPECT_EQ(shot.State, kAlive | ActorType::Shot | expected[mirror][d]) << mirror << " " << d;
                EXPECT_EQ(events[0], "sample 51 100");
            }
        }
}

TEST_F(ShotEffects, TurretShotsClearACrateAndFlyOnThroughIt) {
    ActorRecord& shot = FireAt(Cell::Crate);
    // State 0x0E18 facing right is the turret shot of the test's name. The first update empties
    // the crate's cell and the second carries the shot on to (7, 5).
    shot.State = 0x0E18 | 1;
    UpdateActors(s);
    EXPECT_EQ(GetCell(s, 6, 5), Cell::Floor);
    UpdateActors(s);
    EXPECT_EQ(shot.X, 7);
    EXPECT_TRUE(shot.State & ActorBit::Alive);
}

TEST_F(ShotEffects, BlockedShotsBurstWhenFragileAndGlanceOffOtherwise) {
    ActorRecord& fragile = FireAt(Cell::Wall);
    UpdateActors(s);
    EXPECT_EQ(fragile.State, 0);
    EXPECT_EQ(Events().at(0).rfind("sample 39 ", 0), 0u);

    ActorRecord& sturdy = FireAt(Cell::Wall);
    // An enemy shot is not fragile, so at the wall it turns by a draw instead of bursting.
    sturdy.State = kAlive | ActorType::EnemyShot | 1;
    s.RandomSeed = SeedFor([](GameState& g) { return Random(g, 3) == 0; });
    UpdateActors(s);
    EXPECT_EQ(sturdy.Y, 6);  // (1 + 0 + 1) mod 4: down
    EXPECT_EQ(sturdy.State & ActorBit::Dir, 2);
}

TEST_F(Actors, PlayerShotsHitMonstersAndGiversByTheirCounters) {
    struct Case { uint16_t type; uint8_t counter; bool hit, dies; int sound; };
    // A hit sets the counter to 7. A hunter or drainer at 0, a gunner at 5 and a health giver at 0
    // die. Patrollers, signs and enemy shots are passed through, and the shot stays alive.
    const Case cases[] = {
        {ActorType::Hunter, 0, true, true, 35},       {ActorType::Hunter, 3, true, false, 35},
        {ActorType::Drainer, 0, true, true, 35},      {ActorType::Drainer, 1, true, false, 36},
        {ActorType::Gunner, 0, true, false, 37},      {ActorType::Gunner, 5, true, true, 35},
        {ActorType::HealthGiver, 0, true, true, 35},  {ActorType::EnergyGiver, 2, true, false, 38},
        {ActorType::Patroller, 0, false, false, 0},   {ActorType::Sign, 0, false, false, 0},
        {ActorType::EnemyShot, 0, false, false, 0},
    };
    s.PlayerX = 8;
    s.PlayerY = 8;
    for (const Case& c : cases) {
        ActorRecord& k = Put(20, kAlive | c.type | 1, 8, 8, 0, c.counter);
        ActorRecord& shot = Put(30, kAlive | ActorType::Shot, 8, 8);
        ShotHits(s);
        EXPECT_EQ(shot.State == 0, c.hit) << c.type;
        EXPECT_EQ(k.State == 0x0814, c.dies) << c.type;
        EXPECT_EQ(k.Counter, c.hit ? 7 : c.counter) << c.type;
        std::vector<std::string> expected;
        // Hit sounds play at full volume, unlike beam deaths, which are scaled by distance.
        if (c.hit) expected.push_back("sample " + std::to_string(c.sound) + " 100");
        EXPECT_EQ(Events(), expected) << c.type;
    }
    // Enemy shots hit nobody.
    ActorRecord& hunter = Put(20, kAlive | ActorType::Hunter, 8, 8);
    Put(30, kAlive | ActorType::EnemyShot, 8, 8);
    ShotHits(s);
    EXPECT_EQ(hunter.State, kAlive | ActorType::Hunter);
}

TEST_F(Actors, SixHitsSlowTheBossAndTheSeventhKillsIt) {
    ActorRecord& boss = Put(50, kAlive | ActorType::Boss, 10, 10, 6, 0);
    for (int hit = 1; hit <= 6; ++hit) {
        // Shots land at (9, 11), (11, 11), (9, 9), (11, 11), (9, 11) and (11, 9), all within one
        // cell of (10, 10) on both axes.
        ActorRecord& shot = Put(60, kAlive | ActorType::Shot, hit % 2 ? 9 : 11, hit % 3 ? 11 : 9);
        ShotHits(s);
        EXPECT_EQ(shot.State, 0);
        EXPECT_EQ(boss.Counter, hit);
        // Speed drops by one per hit, from 6 after the first to 1 after the sixth.
        EXPECT_EQ(boss.Speed, 7 - hit);
        EXPECT_EQ(Events(), std::vector<std::string>{"sample 49 100"});
    }
    // Two cells right of (10, 10) is outside the hit area.
    ActorRecord& far = Put(60, kAlive | ActorType::Shot, 12, 10);
    ShotHits(s);
    EXPECT_NE(far.State, 0);

    ActorRecord& last = Put(60, kAlive | ActorType::Shot, 11, 11);
    ShotHits(s);
    EXPECT_EQ(boss.State, 0x0814);
    EXPECT_NE(last.State, 0);  // flies on
    // The dead boss leaves a yellow key on its square and sets the Hit game flag.
    EXPECT_EQ(GetCell(s, 10, 10), Cell::YellowKey);
    EXPECT_TRUE(s.GameFlags & Flag::Hit);
    EXPECT_EQ(Events(), std::vector<std::string>{"sample 50 100"});
}

TEST_F(Actors, DrawingFindsTheLowestActorTouchingThePlayer) {
    EXPECT_EQ(DrawActors(s), -1);
    // With the player at (14, 14), the lowest live slot there is returned, so the invisible marker
    // in slot 3 beats slot 7, and slot 2 without Alive is skipped.
    Put(7, kAlive | ActorType::Roamer, 14, 14);
    Put(3, kAlive | ActorType::Marker, 14, 14);  // invisible, still touching
    Put(2, ActorType::Roamer, 14, 14);           // free slot
    EXPECT_EQ(DrawActors(s), 3);

    s.Actor = {};
    Put(9, kAlive | ActorType::Boss, 13, 13);  // the player in its lower right cell
    EXPECT_EQ(DrawActors(s), 9);
    // A boss covers its square and the cells right of and below it, so at (13, 12) it misses (14,
    // 14); a hunter at (13, 14) is one cell off.
    Put(9, kAlive | ActorType::Boss, 13, 12);
    EXPECT_EQ(DrawActors(s), -1);
    Put(9, kAlive | ActorType::Hunter, 13, 14);
    EXPECT_EQ(DrawActors(s), -1);
}

TEST_F(Actors, DrawnSpritesMakeTheirDrawsAndHiddenOnesNone) {
    Put(1, kAlive | ActorType::Hunter, 12, 12);
    Put(2, kAlive | ActorType::Marker, 12, 12);
    Put(3, kAlive | ActorType::Inert, 12, 12);
    Put(4, kAlive | ActorType::Boss, 15, 15);
    Put(5, kAlive | ActorType::Target, 16, 16);  // shown on floor
    SetCell(s, 17, 16, Cell::Crate);
    // A crate on the target's cell hides it and saves its draw.
    Put(6, kAlive | ActorType::Target, 17, 16);  // covered: hidden
    // One column beyond ViewRadiusX is out of view and makes no draw.
    Put(7, kAlive | ActorType::Hunter, 14 + s.ViewRadiusX + 1, 14);  // out of view
    uint32_t seed = s.RandomSeed;
    DrawActors(s);
    // The hunter's colour rule draws three times, each boss quarter and the
    // target once.
    EXPECT_EQ(s.RandomSeed, SeedAfter(seed, 3 + 4 + 1));
}

TEST_F(Actors, DyingActorsGreyOutInViewAndAreThenRemoved) {
    // Both start dying with counter 7; the one at (12, 12) is in view, the one at (1, 1) is not.
    ActorRecord& dying = Put(1, 0x0814, 12, 12, 5, 7);
    ActorRecord& away = Put(2, 0x0814, 1, 1, 5, 7);
    DrawActors(s);
    EXPECT_EQ(s.FillColour, (Rgb{240, 240, 240}));
    // Each further draw darkens the fill; by the seventh it is 48 grey with the counter at 0.
    for (int frame = 2; frame <= 7; ++frame) DrawActors(s);
    EXPECT_EQ(s.FillColour, (Rgb{48, 48, 48}));
    EXPECT_EQ(dying.State, 0x0814);
    EXPECT_EQ(dying.Counter, 0);
    // The eighth draw frees the slot.
    DrawActors(s);
    EXPECT_EQ(dying.State, 0);
    EXPECT_EQ(dying.Speed, 0);
    EXPECT_EQ(away.Counter, 7);  // counts down only while in view

    // Energy givers are drawn in pure green.
    Put(3, kAlive | ActorType::EnergyGiver, 12, 12);
    DrawActors(s);
    EXPECT_EQ(s.FillColour, (Rgb{0, 255, 0}));
}

TEST_F(Actors, WildOffsetsAndPositionsDrawWithoutHarm) {
    Put(1, kAlive | ActorType::Hunter, 14, 14).SubX = INT32_MAX;
    Put(2, kAlive | ActorType::Boss, 13, 13).SubY = INT32_MIN;
    // Extreme offsets, positions and speed must not break drawing, updating, shifting or blasting;
    // only the touching hunter in slot 1 is reported.
    Put(3, kAlive | ActorType::Roamer, INT32_MIN, INT32_MAX, 200).SubX = INT32_MIN;
    EXPECT_EQ(DrawActors(s), 1);
    for (int i = 0; i < 5; ++i) UpdateActors(s);
    ShiftAllActors(s, INT32_MAX, INT32_MIN);
    Blast(s, INT32_MAX, INT32_MIN);
}

TEST_F(Actors, SlotAndPlayerLookups) {
    for (int i = 0; i < kActorCount; ++i) Put(i, kAlive | ActorType::Figure, 0, 0);
    EXPECT_EQ(FreeActorSlot(s), -1);
    Put(3, 0, 0, 0);
    EXPECT_EQ(FreeActorSlot(s), 3);
    // With both 3 and 255 free, 255 is returned: the search prefers the highest free slot.
    Put(255, ActorType::Hunter, 0, 0);  // no Alive bit: free
    EXPECT_EQ(FreeActorSlot(s), 255);

    s.Actor = {};
    EXPECT_EQ(ActorAtPlayer(s), -1);
    Put(40, kAlive | ActorType::Sign, 14, 14);
    Put(12, kAlive | ActorType::Hunter, 14, 14);
    Put(5, ActorType::Hunter, 14, 14);
    // The live hunter in slot 12 is returned; slot 5 lacks the Alive bit.
    EXPECT_EQ(ActorAtPlayer(s), 12);
}

TEST_F(Actors, SmartBombKillsTheMonstersInView) {
    // A patroller exactly ViewRadiusX from the player is in view and dies, the hunter one cell
    // further survives, and givers are spared.
    ActorRecord& near = Put(1, kAlive | ActorType::Patroller | 3, 14 + s.ViewRadiusX, 14);
    ActorRecord& far = Put(2, kAlive | ActorType::Hunter, 14 + s.ViewRadiusX + 1, 14);
    ActorRecord& giver = Put(3, kAlive | ActorType::HealthGiver, 14, 14);
    SmartBomb(s);
    EXPECT_EQ(near.State, 0x0814);
    EXPECT_EQ(near.Counter, 7);
    EXPECT_EQ(far.State, kAlive | ActorType::Hunter);
    EXPECT_EQ(giver.State, kAlive | ActorType::HealthGiver);
}

TEST_F(Actors, BlastRemovesMonstersInTheThreeByThreeSquareWhateverPageIndexHolds) {
    s.PageIndex = 5000;  // the last level's score: once the radius, now ignored
    // (11, 9) lies inside the 3x3 square round (10, 10) and is removed outright, with no dying
    // state and no sound. (12, 10) is outside, and the energy giver inside is spared.
    ActorRecord& in = Put(1, kAlive | ActorType::Gunner, 11, 9);
    ActorRecord& out = Put(2, kAlive | ActorType::Hunter, 12, 10);
    ActorRecord& giver = Put(3, kAlive | ActorType::EnergyGiver, 10, 10);
    Blast(s, 10, 10);
    EXPECT_EQ(in.State, 0);
    EXPECT_NE(out.State, 0);
    EXPECT_NE(giver.State, 0);
    EXPECT_TRUE(Events().empty());
}

TEST_F(Actors, CrushRemovesWalkersAndChasersButNotPatrollers) {
    const std::pair<uint16_t, bool> cases[] = {
        {ActorType::Hunter, true},      {ActorType::Drainer, true},    {ActorType::Roamer, true},
        {ActorType::HealthGiver, true}, {ActorType::EnergyGiver, true}, {ActorType::Gunner, false},
        {ActorType::Patroller, false},  {ActorType::Sign, false}};
    for (auto [type, crushed] : cases) {
        ActorRecord& a = Put(1, kAlive | type, 10, 10);
        // Only the actor on the crushed cell is removed; its neighbour below stays.
        ActorRecord& beside = Put(2, kAlive | type, 10, 11);
        Crush(s, 10, 10);
        EXPECT_EQ(a.State == 0, crushed) << type;
        EXPECT_NE(beside.State, 0);
    }
}

TEST_F(Actors, RescaleAndShiftMoveEveryAliveActor) {
    ActorRecord& a = Put(1, kAlive, 0, 28);
    a.SubX = -48;
    a.SubY = 7;
    ActorRecord& freeSlot = Put(2, 0, 5, 5);
    freeSlot.SubX = 40;
    // Offsets are scaled by 3 / 6, truncating toward zero: -48 becomes -24 and 7 becomes 3. Slots
    // without Alive are untouched.
    RescaleActors(s, 6, 3);
    EXPECT_EQ(a.SubX, -24);
    EXPECT_EQ(a.SubY, 3);  // towards zero
    EXPECT_EQ(freeSlot.SubX, 40);
    // An old zoom of 0 leaves offsets unchanged.
    RescaleActors(s, 0, 3);
    EXPECT_EQ(a.SubX, -24);

    // Positions wrap on a 29-cell grid: X 0 - 1 gives 28 and Y 28 + 2 gives 1.
    ShiftAllActors(s, -1, 2);
    EXPECT_EQ(a.X, 28);
    EXPECT_EQ(a.Y, 1);
    EXPECT_EQ(freeSlot.X, 5);
    ShiftAllActors(s, -60, 0);  // (28 - 60 + 29) mod 29, truncating
    EXPECT_EQ(a.X, -3);
}

TEST_F(Actors, TypeSounds) {
    // 4 gives 36, 12 gives 37, and 44 and 48 give 38; 0 and every other value tried, including -4,
    // 60 and 1000, give 35.
    const std::pair<int32_t, int32_t> cases[] = {{0, 35}, {4, 36}, {12, 37}, {44, 38}, {48, 38}, {60, 35}, {-4, 35}, {1000, 35}};
    for (auto [type, sound] : cases) EXPECT_EQ(ActorTypeSound(type), sound) << type;
}

}  // namespace
}  // namespace orvel
