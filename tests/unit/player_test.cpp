/*
 * Checks the hero's movement and the per-frame play rules on a PlayWorld. The areas covered are
 * step requests through pipes and doors, PlainStep's glide, energy, footsteps and trail, pushing
 * blocks and barrels, pickups and their effects, pits, teleports, traps, beams, warnings, time
 * limits, contact with actors, weapons and the view zoom. Most tests build a fresh world per case,
 * change one cell or field, call one rule or RulesBeforeDrawing, and compare the grid, GameState
 * fields and the sample numbers that the fixture collects. Timer values are milliseconds divided
 * by the 64 passed to World, so 4000 / 64 is 62 ticks.
 */
#include <gtest/gtest.h>

#include "app/clock.h"
#include "play_fixture.h"
#include "world/commands.h"
#include "world/play_rules.h"
#include "world/player.h"

namespace orvel {
namespace {

using test::PlayWorld;

TEST(StepRequest, PipesAdmitOnlyAlongTheirOpenSides) {
    // Entering or leaving a pipe cell through a closed side is a bump.
    struct Case { uint8_t here, ahead; int d; bool moves; };
    // Each row puts a raw cell value on the hero's cell or on the cell in direction d, and says
    // whether StepRequest moves the hero. The values stand as written.
    const Case cases[] = {
        {0, 26, 1, false}, {0, 26, 0, true},  {0, 25, 1, true},  {0, 25, 2, false},
        {26, 0, 1, false}, {26, 0, 2, true},  {27, 0, 0, true},  {27, 0, 1, true},
        {27, 0, 2, false}, {0, 27, 2, true},  {0, 28, 0, true},  {28, 0, 3, false},
        {29, 0, 2, true},  {29, 0, 1, false}, {30, 0, 0, true},  {30, 0, 1, false},
    };
    for (const Case& c : cases) {
        PlayWorld w;
        w.Put(10, 10, c.here);
        // DirX and DirY index by direction, so the second cell sits exactly where the step would
        // land. Direction 1 is right, as the later tests show.
        w.Put(10 + DirX[c.d], 10 + DirY[c.d], c.ahead);
        StepRequest(w.s, c.d);
        bool moved = w.s.PlayerX != 10 || w.s.PlayerY != 10;
        EXPECT_EQ(moved, c.moves) << int(c.here) << " -> " << int(c.ahead) << " dir " << c.d;
    }
}

TEST(PlainStep, MovesOnlyOnceTheGlideIsHalfDone) {
    PlayWorld w;
    w.s.OffsetX = 24;  // CellWidth 48: half is 24
    PlainStep(w.s, 1);
    EXPECT_EQ(w.s.PlayerX, 10);
    // One pixel under half a cell, the step is taken. The hero lands on x 11, the offset becomes a
    // full cell width of 48, energy drops by one and one step is counted.
    w.s.OffsetX = 23;
    PlainStep(w.s, 1);
    EXPECT_EQ(w.s.PlayerX, 11);
    EXPECT_EQ(w.s.OffsetX, 48);
    EXPECT_EQ(w.s.Energy, 99);
    EXPECT_EQ(w.s.StepCount, 1);
    // The low two flag bits hold 1, the direction passed in. The switch test shows that toggling a
    // switch leaves these bits as they were.
    EXPECT_EQ(w.s.GameFlags & 3u, 1u);
    // The first trail entry is written at index 0 as (10 << 8) | 11, and TrailHead advances past
    // it. The rest of the trail stays at the fixture's 0xFFFF fill.
    EXPECT_EQ(w.s.PlayerTrail[0], (10 << 8) | 11);
    EXPECT_EQ(w.s.TrailHead, 1);
    EXPECT_EQ(w.Sounds(), std::vector<int>{3});  // 11 + 10 is odd
}

TEST(PlainStep, FootstepsFollowParityBootsAndExhaustion) {
    struct Case { int energy; int boots; int want; };
    // Stepping onto (10, 10), an even sum, gives sample 2 by default. A running Boots timer gives
    // 41 at energy 100 and at energy 6, and energy 5 without boots gives 53.
    for (Case c : {Case{100, 0, 2}, Case{100, 50, 41}, Case{5, 0, 53}, Case{6, 50, 41}}) {
        PlayWorld w;
        w.s.PlayerX = 9;  // stepping to (10, 10): even
        w.s.Energy = c.energy;
        w.s.CountdownTimers[Slot::Boots] = c.boots;
        PlainStep(w.s, 1);
        EXPECT_EQ(w.Sounds(), std::vector<int>{c.want}) << c.energy << " " << c.boots;
    }
}

TEST(PlainStep, LastEnergyKillsButStaysOne) {
    PlayWorld w;
    w.s.Energy = 1;
    // The step that would spend the last point kills the hero instead, keeps energy at 1 and
    // starts the end-of-level timer.
    PlainStep(w.s, 1);
    EXPECT_EQ(w.s.Health, 0);
    EXPECT_EQ(w.s.Energy, 1);
    EXPECT_GT(w.s.CountdownTimers[Slot::EndOfLevel], 0);
}

TEST(PlainStep, SwitchesToggleAndKeepTheStepDirectionBits) {
    PlayWorld w;
    w.s.GameFlags = 2 | Flag::SignRead;
    w.Put(11, 10, Cell::SwitchOn);
    // The switch ahead flips from on to off. GameFlags, including SignRead and the direction bits
    // 2, come out exactly as they went in.
    PlainStep(w.s, 1);
    EXPECT_EQ(w.At(11, 10), Cell::SwitchOff);
    EXPECT_EQ(w.s.GameFlags, 2u | Flag::SignRead);
    EXPECT_EQ(w.Sounds().front(), 26);
}

TEST(PlainStep, ConveyorsCarryOnAndLiftTheTeleportLock) {
    PlayWorld w;
    w.Put(11, 10, Cell::ConveyorDown);
    w.s.GameFlags = Flag::TeleportLock;
    // The hero steps right onto the down conveyor and is carried on to (11, 11) in the same call.
    // The new glide starts at OffsetY 60, a full cell height, and the teleport lock is cleared.
    PlainStep(w.s, 1);
    EXPECT_EQ(w.s.PlayerX, 11);
    EXPECT_EQ(w.s.PlayerY, 11);
    EXPECT_EQ(w.s.OffsetY, 60);
    EXPECT_EQ(w.s.GameFlags & Flag::TeleportLock, 0u);
    std::vector<int> sounds = w.Sounds();
    EXPECT_EQ(sounds.front(), 15);
}

TEST(PlainStep, AConveyorAtTheEdgeCarriesOffTheGridSafely) {
    PlayWorld w;
    w.s.PlayerX = 27;
    w.s.PlayerY = 0;
    w.Put(28, 0, Cell::ConveyorRight);
    PlainStep(w.s, 1);
    // The conveyor at x 28 carries the hero one cell further, to x 29. The rule calls after it
    // read those cells outside the grid.
    EXPECT_EQ(w.s.PlayerX, 29);
    w.Settle();
    for (int i = 0; i < 3; ++i) RulesBeforeDrawing(w.s);  // reads outside give 255
    w.s.PlayerY = 0;
    w.s.PlayerX = 0;
    w.Put(0, 0, Cell::ConveyorUp);
    w.s.OffsetY = 0;
    // Row 0 minus one lands on 255, and GetCell there answers Cell::Outside.
    RulesBeforeDrawing(w.s);  // carries to row 255
    EXPECT_EQ(w.s.PlayerY, 255);
    EXPECT_EQ(GetCell(w.s, w.s.PlayerX, w.s.PlayerY), Cell::Outside);
}

TEST(Push, BlocksMoveFallOrStay) {
    struct Case { uint8_t block, beyond; bool moved; uint8_t left1, left2; int sound; };
    const Case cases[] = {
        {Cell::Crate, Cell::Floor, true, Cell::Floor, Cell::Crate, 14},
        {Cell::MirrorB, Cell::Floor, true, Cell::Floor, Cell::MirrorB, 14},
        {Cell::Crate, Cell::Pit, true, Cell::Floor, Cell::Pit, 13},
        {Cell::Crate, Cell::Wall, false, Cell::Crate, Cell::Wall, 43},
        {Cell::Crate, Cell::Crate, false, Cell::Crate, Cell::Crate, 43},
        {Cell::Barrel, Cell::Heart, false, Cell::Barrel, Cell::Heart, 43},
    };
    for (const Case& c : cases) {
        PlayWorld w;
        w.Put(11, 10, c.block);
        w.Put(12, 10, c.beyond);
        // MovePlayer returns 1 when the block ahead moves and -1 when it stays. A crate pushed
        // into a pit is gone and leaves the pit in place; walls, crates and hearts stop the push.
        int32_t r = MovePlayer(w.s, 1, 0);
        EXPECT_EQ(r, c.moved ? 1 : -1) << int(c.block) << " onto " << int(c.beyond);
        EXPECT_EQ(w.At(11, 10), c.left1);
        EXPECT_EQ(w.At(12, 10), c.left2);
        EXPECT_EQ(w.Sounds().front(), c.sound);
    }
}

TEST(MovePlayer, AScriptsExtremeArgumentsWrapAt32Bits) {
    struct Case { int32_t dx; int16_t dy; uint8_t x, y; int32_t offsetX, offsetY; };
    const Case cases[] = {
        {INT32_MAX, 0, 9, 10, -48, 0},  // (2^31 - 1) * 48 wraps to -48
        {INT32_MIN, 0, 10, 10, 0, 0},
        {INT32_MAX - 10, INT16_MIN, 255, 10, -48 * 11, -32768 * 60},
    };
    // Command 10 moves by (dx, dy) cells. The pixel offsets dx * 48 and dy * 60 wrap at 32 bits,
    // and the cell coordinates wrap at a byte. For example, INT32_MAX - 10 is 245 modulo 256, so x
    // goes from 10 to 255 and the offset is -11 * 48. INT32_MIN is 0 modulo 256 and gives an
    // offset of 0.
    for (const Case& c : cases) {
        PlayWorld w;
        EXPECT_EQ(GameCommand(w.s, 10, c.dx, c.dy), 1) << c.dx;
        EXPECT_EQ(w.s.PlayerX, c.x) << c.dx;
        EXPECT_EQ(w.s.PlayerY, c.y) << c.dx;
        EXPECT_EQ(w.s.OffsetX, c.offsetX) << c.dx;
        EXPECT_EQ(w.s.OffsetY, c.offsetY) << c.dx;
    }
}

TEST(Push, FailedPushesSoundOncePerHalfSecond) {
    PlayWorld w;
    w.Put(11, 10, Cell::Crate);
    w.Put(12, 10, Cell::Wall);
    MovePlayer(w.s, 1, 0);
    // The second push hits while the Bump timer still runs, so only one sample 43 sounds. The
    // timer holds 500 / 64 = 7 ticks.
    MovePlayer(w.s, 1, 0);
    EXPECT_EQ(w.Sounds(), std::vector<int>{43});
    EXPECT_EQ(w.s.CountdownTimers[Slot::Bump], 500 / 64);
}

TEST(Push, BarrelIntoAPitExplodesAndHurts) {
    PlayWorld w;
    w.s.RandomSeed = 5;
    w.Put(11, 10, Cell::Barrel);
    w.Put(12, 10, Cell::Pit);
    w.Put(12, 11, Cell::Barrel);  // chained
    // Seed 5 fixes the random damage. The barrel falling into the pit explodes, the barrel at (12,
    // 11) next to the pit also turns into a pit, and health drops by at most 63.
    MovePlayer(w.s, 1, 0);
    EXPECT_EQ(w.At(12, 10), Cell::Pit);
    EXPECT_EQ(w.At(12, 11), Cell::Pit);
    EXPECT_LE(w.s.Health, 100);
    EXPECT_GE(w.s.Health, 100 - 63);
    EXPECT_EQ(w.Sounds().front(), 12);
}

TEST(Push, TwoBarrelsPushedTogetherBurnTheRow) {
    PlayWorld w;
    w.Put(11, 10, Cell::Barrel);
    w.Put(13, 10, Cell::Barrel);
    w.Put(14, 10, Cell::Barrel);
    // The pushed barrel lands on (12, 10) beside the barrels at 13 and 14, and all three cells
    // become pits.
    MovePlayer(w.s, 1, 0);
    for (int x = 12; x <= 14; ++x) EXPECT_EQ(w.At(x, 10), Cell::Pit) << x;
}

TEST(Push, ABlockCrushesRoamersButNotPatrollers) {
    PlayWorld w;
    w.Put(11, 10, Cell::Crate);
    w.Spawn(5, 0x0808, 12, 10);  // roamer
    w.Spawn(6, 0x0810, 12, 10);  // patroller
    // Both actors stand where the crate lands. Only the one in state 0x0808 is cleared; the one in
    // 0x0810 keeps its state.
    MovePlayer(w.s, 1, 0);
    EXPECT_EQ(w.s.Actor[5].State, 0);
    EXPECT_EQ(w.s.Actor[6].State, 0x0810);
}

TEST(Bump, DoorsOpenWithTheirKeyOnly) {
    struct Case { uint8_t door; uint32_t keys; bool opens; };
    const Case cases[] = {
        {16, Flag::CyanKey, true}, {17, Flag::CyanKey, true}, {18, Flag::MagentaKey, true},
        {19, Flag::MagentaKey, true}, {20, Flag::YellowKey, true}, {21, Flag::YellowKey, true},
        {18, Flag::CyanKey | Flag::YellowKey, false}, {20, 0, false}, {1, Flag::YellowKey, false},
    };
    for (const Case& c : cases) {
        PlayWorld w;
        w.s.GameFlags = c.keys;
        w.Put(11, 10, c.door);
        // The door values pair up: 16 and 17 take the cyan key, 18 and 19 magenta, 20 and 21
        // yellow, as computed for used below. Bumping never moves the hero, even when the door
        // opens, and an opened door uses up its key flag.
        StepRequest(w.s, 1);
        EXPECT_EQ(w.s.PlayerX, 10);
        EXPECT_EQ(w.At(11, 10), c.opens ? Cell::Floor : c.door) << int(c.door);
        EXPECT_EQ(w.Sounds(), std::vector<int>{c.opens ? 11 : 25});
        uint32_t used = c.door <= 17 ? Flag::CyanKey : c.door <= 19 ? Flag::MagentaKey : Flag::YellowKey;
        EXPECT_EQ(w.s.GameFlags, c.opens ? c.keys & ~used : c.keys);
    }
}

TEST(Bump, TurretsFireAlongTheirDirectionAndCoolDown) {
    PlayWorld w;
    w.Put(11, 10, Cell::TurretDown);
    StepRequest(w.s, 1);
    const ActorRecord& shot = w.s.Actor[255];
    // The shot starts on the turret's cell at speed 10 in slot 255. The direction comes from the
    // turret, not from the bump, which went right.
    EXPECT_EQ(shot.State, 0x0E18 | 2);
    EXPECT_EQ(shot.X, 11);
    EXPECT_EQ(shot.Y, 10);
    EXPECT_EQ(shot.Speed, 10);
    EXPECT_EQ(w.Sounds(), std::vector<int>{9});
    // The first bump started the Bump timer, so this bump fires nothing until the timer is
    // cleared. The next shot then takes slot 254, the next slot down.
    StepRequest(w.s, 1);  // cooling down: nothing
    EXPECT_EQ(w.s.Actor[254].State, 0);
    EXPECT_TRUE(w.Sounds().empty());
    w.s.CountdownTimers[Slot::Bump] = 0;
    StepRequest(w.s, 1);
    EXPECT_EQ(w.s.Actor[254].State, 0x0E18 | 2);
}

TEST(CyanKey, OpensTheFirstAdjacentDoorAtOnce) {
    PlayWorld w;
    w.Put(10, 10, Cell::CyanKey);
    w.Put(11, 10, Cell::CyanDoor);
    w.Put(10, 11, Cell::CyanDoor2);
    // Picking up the key on the hero's cell opens one adjacent matching door and uses up the key.
    // The sounds come in door-then-pickup order, 11 then 10.
    RulesBeforeDrawing(w.s);
    EXPECT_EQ(w.At(11, 10), Cell::Floor);  // right comes before down
    EXPECT_EQ(w.At(10, 11), Cell::CyanDoor2);
    EXPECT_EQ(w.s.GameFlags & Flag::CyanKey, 0u);
    EXPECT_EQ(w.Sounds(), (std::vector<int>{11, 10}));
}

struct PickupCase {
    uint8_t cell;
    uint32_t flagsBefore;
    bool picked;
    int sound;  // first sound, -1 none
};

TEST(Pickup, EveryRowOfTheTable) {
    // Rows with a flag already set show refusals: no bomb while holding dynamite or a placed bomb,
    // no dynamite while holding a bomb, and no second gun or key of a colour already held. Start,
    // floor and map spots are never picked up.
    const PickupCase cases[] = {
        {Cell::Medikit, 0, true, 18},       {Cell::Bomb, 0, true, 28},
        {Cell::Bomb, Flag::Dynamite, false, -1}, {Cell::Bomb, Flag::BombPlaced, false, -1},
        {Cell::Dynamite, 0, true, 28},      {Cell::Dynamite, Flag::Bomb, false, -1},
        {Cell::Exit, 0, true, -1},          {Cell::Heart, 0, true, 6},
        {Cell::Clock, 0, true, 16},         {Cell::CyanKey, 0, true, 10},
        {Cell::CyanKey, Flag::CyanKey, false, -1}, {Cell::MagentaKey, 0, true, 10},
        {Cell::YellowKey, Flag::YellowKey, false, -1}, {Cell::Food, 0, true, 7},
        {Cell::SmartBomb, 0, true, 30},     {Cell::RoundLens, 0, true, 8},
        {Cell::PowerPill, 0, true, -1},     {Cell::Potion, 0, true, -1},
        {Cell::Gun, 0, true, 27},           {Cell::Gun, Flag::Gun, false, -1},
        {Cell::Lamp, 0, true, 29},          {Cell::Boots, 0, true, 8},
        {Cell::Calm, 0, true, 17},          {Cell::Confusion, 0, true, 32},
        {Cell::Distortion, 0, true, 33},    {Cell::Magnifier, 0, true, 33},
        {Cell::Start, 0, false, -1},        {Cell::Floor, 0, false, -1},
        {Cell::MapSpot, 0, false, -1},
    };
    for (const PickupCase& c : cases) {
        PlayWorld w;
        w.s.GameFlags = c.flagsBefore;
        w.Put(10, 10, c.cell);
        RulesBeforeDrawing(w.s);
        EXPECT_EQ(w.At(10, 10), c.picked ? Cell::Floor : c.cell) << int(c.cell);
        EXPECT_EQ(w.s.ItemCount, c.picked ? 1 : 0) << int(c.cell);
        EXPECT_EQ((w.s.GameFlags & Flag::ItemPicked) != 0, c.picked) << int(c.cell);
        std::vector<int> sounds = w.Sounds();
        // A sound of -1 skips the check, so those rows accept any sound or none.
        if (c.sound >= 0) {
            ASSERT_FALSE(sounds.empty()) << int(c.cell);
            EXPECT_EQ(sounds.front(), c.sound) << int(c.cell);
        }
    }
}

TEST(Pickup, EffectsOfTheItems) {
    PlayWorld w;
    w.s.Health = 200;
    w.s.CountdownTimers[Slot::Poison] = 9;
    w.s.CountdownTimers[Slot::Confusion] = 9;
    // From health 200 a medikit gives 250 and energy 228, and it clears both the poison and the
    // confusion timers.
    PickUp(w.s, Cell::Medikit);
    EXPECT_EQ(w.s.Health, 250);
    EXPECT_EQ(w.s.Energy, 228);
    EXPECT_EQ(w.s.CountdownTimers[Slot::Poison], 0);
    EXPECT_EQ(w.s.CountdownTimers[Slot::Confusion], 0);

    PickUp(w.s, Cell::Bomb);
    // The bomb's column is taken from the hero, x 10.
    EXPECT_EQ(w.s.BombX, 10);
    EXPECT_NE(w.s.GameFlags & Flag::Bomb, 0u);

    w.s.GameFlags |= Flag::TimeLimit;
    w.s.TickCounter = 10;
    PickUp(w.s, Cell::Clock);
    // 30000 / 64 is 468 ticks added to the time limit.
    EXPECT_EQ(w.s.TickCounter, 10 + 30000 / 64);
    w.s.TickCounter = INT32_MAX - 5;  // near the most time a level can have: no wrap to TIME OVER
    PickUp(w.s, Cell::Clock);
    // Adding 468 to INT32_MAX - 5 would overflow, so the result is held at INT32_MAX.
    EXPECT_EQ(w.s.TickCounter, INT32_MAX);

    PickUp(w.s, Cell::RoundLens);
    EXPECT_EQ(w.s.CountdownTimers[Slot::RoundLens], 25000 / 64);
    PickUp(w.s, Cell::RoundLens);  // a second lens switches the effect off
    EXPECT_EQ(w.s.CountdownTimers[Slot::RoundLens], 0);

    PickUp(w.s, Cell::PowerPill);
    EXPECT_EQ(w.s.CountdownTimers[Slot::PowerPill], 21500 / 64);
    PickUp(w.s, Cell::PowerPill);  // a second pill ends the power on the next tick
    EXPECT_EQ(w.s.CountdownTimers[Slot::PowerPill], 1);

    PickUp(w.s, Cell::Boots);
    // Boots set the raw count 90000, not divided by 64. A second pair while they run is refused
    // with false.
    EXPECT_EQ(w.s.CountdownTimers[Slot::Boots], 90000);
    EXPECT_FALSE(PickUp(w.s, Cell::Boots));

    PickUp(w.s, Cell::Calm);
    EXPECT_EQ(w.s.CountdownTimers[Slot::Calm], 12000 / 64);
    PickUp(w.s, Cell::Magnifier);
    EXPECT_EQ(w.s.CountdownTimers[Slot::Magnifier], 20000 / 64);
    PickUp(w.s, Cell::Lamp);
    EXPECT_EQ(w.s.CountdownTimers[Slot::Lamp], 30000 / 64);
}

TEST(Pickup, PotionHealsTwiceInThreeAndPoisonsOtherwise) {
    int healed = 0, poisoned = 0;
    // Thirty seeds cover both outcomes. Each potion either heals from 100 to 164 or sets the
    // poison timer to 250 ticks, never both and never neither.
    for (uint32_t seed = 0; seed < 30; ++seed) {
        PlayWorld w;
        w.s.RandomSeed = seed;
        PickUp(w.s, Cell::Potion);
        if (w.s.Health == 164) ++healed;
        if (w.s.CountdownTimers[Slot::Poison] == 16000 / 64) ++poisoned;
    }
    EXPECT_EQ(healed + poisoned, 30);
    EXPECT_GT(healed, poisoned);
}

TEST(Pickup, TheExitCompletesTheLevelOnce) {
    PlayWorld w;
    w.host.clockMs = 1000;
    w.s.LevelTime = 400;
    w.s.Energy = 0;
    // The stored level time becomes 600, which is the clock of 1000 minus the earlier 400. Energy
    // of 0 is raised to 1.
    PickUp(w.s, Cell::Exit);
    EXPECT_NE(w.s.GameFlags & Flag::LevelDone, 0u);
    EXPECT_EQ(w.s.Energy, 1);
    EXPECT_EQ(w.s.LevelTime, 600);
    EXPECT_EQ(w.s.CountdownTimers[Slot::EndOfLevel], 4000 / 64);
    w.s.CountdownTimers[Slot::EndOfLevel] = 3;
    // The end timer is already running, so a second exit changes neither the time nor the timer.
    PickUp(w.s, Cell::Exit);
    EXPECT_EQ(w.s.LevelTime, 600);
    EXPECT_EQ(w.s.CountdownTimers[Slot::EndOfLevel], 3);
}

TEST(Pickup, OnlyAtRest) {
    PlayWorld w;
    w.Put(10, 10, Cell::Heart);
    w.s.OffsetX = 3;
    // A hero three pixels into a glide is not at rest, so the heart stays.
    RulesBeforeDrawing(w.s);
    EXPECT_EQ(w.At(10, 10), Cell::Heart);
}

TEST(Pit, BurnsHealthAndStartsTheEndTimerOnce) {
    PlayWorld w;
    w.Put(10, 10, Cell::Pit);
    w.s.Health = 40;
    int ticks = 0;
    // Health 40 burns down to 0 in under 100 ticks, and InPit is set on every tick. The cap on
    // ticks stops the loop if health never reaches 0.
    while (w.s.Health > 0 && ticks < 100) {
        RulesBeforeDrawing(w.s);
        EXPECT_NE(w.s.GameFlags & Flag::InPit, 0u);
        ++ticks;
    }
    EXPECT_EQ(w.s.Health, 0);
    EXPECT_EQ(w.s.CountdownTimers[Slot::EndOfLevel], 4000 / 64);
    // Lying dead in the pit no longer restarts the end timer: the level ends.
    for (int i = 0; i < 10; ++i) {
        // Each pass lets the timer fall by one. If the rule started the timer again, the count
        // after ten passes would not be 52.
        w.s.CountdownTimers[Slot::EndOfLevel] -= 1;
        RulesBeforeDrawing(w.s);
    }
    EXPECT_EQ(w.s.CountdownTimers[Slot::EndOfLevel], 4000 / 64 - 10);
}

TEST(Teleport, CarriesTheRestingHeroToThePartnerOnce) {
    PlayWorld w;
    w.Put(10, 10, 'A');
    w.Put(3, 20, 'a');
    // 'A' pairs with 'a' anywhere on the grid. The jump sets TeleportLock, and the lock blocks the
    // repeat on the next call.
    RulesBeforeDrawing(w.s);
    EXPECT_EQ(w.s.PlayerX, 3);
    EXPECT_EQ(w.s.PlayerY, 20);
    EXPECT_EQ(w.s.TeleportCount, 1);
    EXPECT_NE(w.s.GameFlags & Flag::TeleportLock, 0u);
    EXPECT_EQ(w.Sounds(), std::vector<int>{5});
    RulesBeforeDrawing(w.s);  // the lock holds until the next plain step
    EXPECT_EQ(w.s.PlayerX, 3);

    PlayWorld alone;
    alone.Put(10, 10, 'r');  // hidden, silent, no partner
    // A lone 'r' has no partner, so the hero stays put with no sound and only SadFace is set.
    RulesBeforeDrawing(alone.s);
    EXPECT_NE(alone.s.GameFlags & Flag::SadFace, 0u);
    EXPECT_EQ(alone.s.PlayerX, 10);
    EXPECT_TRUE(alone.Sounds().empty());
}

TEST(Trap, KillsOnlyWhenActive) {
    PlayWorld w;  // SpeedIndex 1: period 16
    w.Put(10, 10, Cell::Trap);
    w.s.TickCounter = 11;
    TrapRule(w.s);
    EXPECT_EQ(w.s.GameFlags & Flag::TrapKilled, 0u);
    // The trap acts when column plus row plus tick is a multiple of 16. 10 + 10 + 11 = 31 is not,
    // so nothing happens; 32 is, so the hero is killed. TrapKilled is set but the end timer stays
    // at 0.
    w.s.TickCounter = 12;  // 10 + 10 + 12 = 32
    TrapRule(w.s);
    EXPECT_NE(w.s.GameFlags & Flag::TrapKilled, 0u);
    EXPECT_EQ(w.s.CountdownTimers[Slot::EndOfLevel], 0);
}

TEST(Beam, HoldsTheHeroAndClosesInSteps) {
    PlayWorld w;  // zoom 6: cap 48, step 3
    SetCellFlags(w.s, 10, 10, 0x40);
    int frames = 0;
    // Each call adds the step of 3 to the cell's low bits until they reach the cap of 48. 48 / 3 =
    // 16 calls, and the end timer starts on the last of them.
    while (w.s.CountdownTimers[Slot::EndOfLevel] == 0 && frames < 30) {
        BeamRule(w.s);
        ++frames;
    }
    EXPECT_EQ(frames, 16);
    EXPECT_NE(w.s.GameFlags & Flag::HeldInBeam, 0u);
    EXPECT_EQ(GetCellFlags(w.s, 10, 10), 0x40 | 48);
    // At the cap the value stays at 0x40 | 48.
    BeamRule(w.s);
    EXPECT_EQ(GetCellFlags(w.s, 10, 10), 0x40 | 48);
}

TEST(Warning, SoundsWhenLowEveryFifteenthTick) {
    struct Case { int health, energy, tick; uint32_t flags; bool sounds; };
    // Health 32 warns and 33 does not. Energy 1 warns at tick 20, but energy 0 does not. Tick 5 is
    // silent where tick 4 warns, and LevelDone silences everything.
    for (Case c : {Case{32, 100, 4, 0, true}, Case{33, 100, 4, 0, false}, Case{100, 1, 20, 0, true},
                   Case{100, 0, 4, 0, false}, Case{20, 100, 5, 0, false}, Case{20, 100, 4, Flag::LevelDone, false}}) {
        PlayWorld w;
        w.s.Health = c.health;
        w.s.Energy = c.energy;
        w.s.TickCounter = c.tick;
        w.s.GameFlags = c.flags;
        WarningRule(w.s);
        EXPECT_EQ(w.Sounds() == std::vector<int>{34}, c.sounds) << c.health << " " << c.energy << " " << c.tick;
    }
}

TEST(TimeLimit, TicksTheLastSecondsAndEndsTheLevel) {
    PlayWorld w;
    w.s.GameFlags = Flag::TimeLimit;
    w.s.TickCounter = 16;  // about one second left
    TimeLeftRule(w.s);
    EXPECT_EQ(w.Sounds(), std::vector<int>{23});
    w.s.TickCounter = 8;
    TimeLeftRule(w.s);
    EXPECT_EQ(w.Sounds(), std::vector<int>{22});
    w.s.TickCounter = 1;
    TimeLeftRule(w.s);
    // With one tick left, the end timer gets 4000 / 64 + 1 = 63.
    EXPECT_EQ(w.s.CountdownTimers[Slot::EndOfLevel], 4000 / 64 + 1);
    w.s.TickCounter = 0;
    TimeOverRule(w.s);
    EXPECT_EQ(w.s.Health, 0);
    w.s.TickCounter = 1000;  // 64 s: quiet
    TimeLeftRule(w.s);
    EXPECT_TRUE(w.Sounds().empty());
}

TEST(Contact, FightsHurtAndKillTheMonster) {
    struct Case { uint16_t type; int health, energy; bool dies; int sound; };
    // A value of -1 means the check is only that the stat fell by more than 95. The enemy shot
    // takes exactly 192 health. Every row's actor dies into state 0x0814 and counts one fight.
    const Case cases[] = {
        {ActorType::Hunter, -1, 100, true, 4}, {ActorType::Drainer, 200, -1, true, 4},
        {ActorType::Roamer, -1, 100, true, 4}, {ActorType::Gunner, -1, -1, true, 4},
        {ActorType::EnemyShot, 200 - 192, 100, true, 4},
    };
    for (const Case& c : cases) {
        PlayWorld w;
        w.s.Health = 200;
        w.s.Energy = 200;
        w.Spawn(7, 0x0800 | c.type, 10, 10);
        ContactRule(w.s, 7);
        if (c.health >= 0) {
            EXPECT_EQ(w.s.Health, c.health) << c.type;
        } else {
            EXPECT_LT(w.s.Health, 200 - 95) << c.type;
        }
        if (c.energy < 0) {
            EXPECT_LT(w.s.Energy, 200 - 95) << c.type;
        }
        EXPECT_EQ(w.s.Actor[7].State, c.dies ? 0x0814 : 0x0800 | c.type) << c.type;
        EXPECT_EQ(w.s.FightCount, 1);
        EXPECT_EQ(w.s.CountdownTimers[Slot::HitFlash], 5);
        EXPECT_EQ(w.Sounds(), std::vector<int>{c.sound});
    }
}

TEST(Contact, PatrollerPoisonsAndBossKills) {
    PlayWorld w;
    w.s.Health = 200;
    w.Spawn(7, 0x0810, 10, 10);
    ContactRule(w.s, 7);
    // The patroller in state 0x0810 takes at most 39 health, starts the poison timer and stays
    // alive.
    EXPECT_GE(w.s.Health, 200 - 39);
    EXPECT_EQ(w.s.CountdownTimers[Slot::Poison], 16000 / 64);
    EXPECT_EQ(w.s.Actor[7].State, 0x0810);

    PlayWorld boss;
    // The boss at (9, 9), off the hero's cell, still takes all the health and starts the end
    // timer.
    boss.Spawn(7, 0x083C, 9, 9);
    ContactRule(boss.s, 7);
    EXPECT_EQ(boss.s.Health, 0);
    EXPECT_EQ(boss.s.CountdownTimers[Slot::EndOfLevel], 4000 / 64);
}

TEST(Contact, AMonsterOnTheDeadHeroStartsTheEndTimerOnce) {
    PlayWorld w;
    w.s.Health = 50;
    w.Spawn(7, 0x0800, 10, 10);  // a hunter: the killing blow leaves it alive
    // Health 50 falls to 0 from a hunter, and the hunter keeps its state.
    ContactRule(w.s, 7);
    EXPECT_EQ(w.s.Health, 0);
    ASSERT_EQ(w.s.Actor[7].State, 0x0800);
    EXPECT_EQ(w.s.CountdownTimers[Slot::EndOfLevel], 4000 / 64);
    // It stays on the hero, tick after tick: the level still ends.
    for (int i = 0; i < 10; ++i) {
        w.s.CountdownTimers[Slot::EndOfLevel] -= 1;
        ContactRule(w.s, 7);
    }
    EXPECT_EQ(w.s.CountdownTimers[Slot::EndOfLevel], 4000 / 64 - 10);
}

TEST(Contact, ThePowerPillTurnsFightsAround) {
    PlayWorld w;
    w.s.CountdownTimers[Slot::PowerPill] = 50;
    w.Spawn(7, 0x0800, 10, 10);
    // While the power pill runs, a hunter dies without taking health and plays sample 19. The
    // enemy shot at slot 8 adds no fight, and the boss still kills.
    ContactRule(w.s, 7);
    EXPECT_EQ(w.s.Actor[7].State, 0x0814);
    EXPECT_EQ(w.s.Health, 100);
    EXPECT_EQ(w.s.FightCount, 1);
    EXPECT_EQ(w.Sounds(), std::vector<int>{19});
    w.Spawn(8, 0x0828, 10, 10);  // an enemy shot just vanishes
    ContactRule(w.s, 8);
    EXPECT_EQ(w.s.FightCount, 1);
    w.Spawn(9, 0x083C, 10, 10);
    ContactRule(w.s, 9);
    EXPECT_EQ(w.s.Health, 0);
}

TEST(Contact, GiversGiveOncePerTwoSeconds) {
    PlayWorld w;
    w.s.Health = 100;
    w.Spawn(7, 0x082C, 10, 10);
    // The health giver in state 0x082C adds 48 to 79 health, stays alive, sets no hit flash and
    // plays sample 31. An immediate second contact gives nothing and plays nothing.
    ContactRule(w.s, 7);
    int after = w.s.Health;
    EXPECT_GE(after, 148);
    EXPECT_LE(after, 179);
    EXPECT_EQ(w.s.Actor[7].State, 0x082C);
    EXPECT_EQ(w.s.CountdownTimers[Slot::HitFlash], 0);
    EXPECT_EQ(w.Sounds(), std::vector<int>{31});
    ContactRule(w.s, 7);
    EXPECT_EQ(w.s.Health, after);
    EXPECT_TRUE(w.Sounds().empty());

    PlayWorld energy;
    energy.Spawn(7, 0x0830, 10, 10);
    ContactRule(energy.s, 7);
    EXPECT_GE(energy.s.Energy, 148);
}

TEST(Contact, SignsShowTheirTextOncePerStep) {
    PlayWorld w;
    w.Spawn(7, 0x0824, 10, 10, 0, 3);
    // The sign's counter, 3, becomes MessageNo, and the message timer gets 4500 / 64. A second
    // contact in the same step leaves the timer at 2.
    ContactRule(w.s, 7);
    EXPECT_EQ(w.s.MessageNo, 3);
    EXPECT_EQ(w.s.CountdownTimers[Slot::Message], 4500 / 64);
    EXPECT_EQ(w.Sounds(), std::vector<int>{24});
    w.s.CountdownTimers[Slot::Message] = 2;
    ContactRule(w.s, 7);
    EXPECT_EQ(w.s.CountdownTimers[Slot::Message], 2);
    w.Spawn(8, 0x0824, 10, 10, 0, 15);  // no text 15
    // GameFlags is cleared so this sign is read at all. Its counter 15 has no text, so MessageNo
    // keeps the earlier 3.
    w.s.GameFlags = 0;
    ContactRule(w.s, 8);
    EXPECT_EQ(w.s.MessageNo, 3);
}

TEST(Weapons, GunFiresOneShot) {
    PlayWorld w;
    FireGun(w.s, 2);
    // Without Flag::Gun nothing fires. With the gun, one shot goes to slot 255 at speed 16 with
    // direction 2 in its low bits, and the gun flag is used up.
    EXPECT_EQ(w.s.Actor[255].State, 0);
    w.s.GameFlags = Flag::Gun;
    FireGun(w.s, 2);
    EXPECT_EQ(w.s.Actor[255].State, 0x0C18 | 2);
    EXPECT_EQ(w.s.Actor[255].Speed, 16);
    EXPECT_EQ(w.s.GameFlags & Flag::Gun, 0u);
}

TEST(Weapons, BombIsPlacedThenFired) {
    PlayWorld w;
    w.s.GameFlags = Flag::Bomb;
    // Placing the bomb puts a bomb cell under the hero and replaces the Bomb flag with BombPlaced
    // alone.
    BombKey(w.s);
    EXPECT_EQ(w.At(10, 10), Cell::Bomb);
    EXPECT_EQ(w.s.GameFlags, Flag::BombPlaced);
    w.s.PlayerX = 11;
    w.s.PlayerY = 11;  // diagonal: still too close
    w.Put(9, 10, Cell::Wall);
    // Firing with the hero diagonal to the bomb still kills. The bomb cell and the wall at (9, 10)
    // become floor, and BombX goes back to the fixture's 255.
    BombKey(w.s);
    EXPECT_EQ(w.s.Health, 0);
    EXPECT_EQ(w.At(10, 10), Cell::Floor);
    EXPECT_EQ(w.At(9, 10), Cell::Floor);
    EXPECT_EQ(w.s.BombX, 255);

    PlayWorld dyn;
    dyn.s.GameFlags = Flag::Dynamite;
    dyn.Put(11, 10, Cell::Crate);
    // Dynamite clears the crate beside the hero, takes no health and uses up its flag.
    BombKey(dyn.s);
    EXPECT_EQ(dyn.At(11, 10), Cell::Floor);
    EXPECT_EQ(dyn.s.Health, 100);
    EXPECT_EQ(dyn.s.GameFlags & Flag::Dynamite, 0u);
}

TEST(ViewZoom, MagnifierAndMapSpot) {
    struct Case { uint8_t level; uint8_t cell; int magnifier; uint8_t want; };
    // At level zoom 6 a magnifier gives 12 and a map spot gives 2, and at level zoom 2 a map spot
    // gives 1. With both at once the zoom stays at the level's 6.
    for (Case c : {Case{6, 0, 0, 6}, Case{6, 0, 9, 12}, Case{6, Cell::MapSpot, 0, 2},
                   Case{2, Cell::MapSpot, 0, 1}, Case{6, Cell::MapSpot, 9, 6}}) {
        PlayWorld w;
        w.s.LevelZoom = c.level;
        w.Put(10, 10, c.cell);
        w.s.CountdownTimers[Slot::Magnifier] = c.magnifier;
        ChooseViewZoom(w.s);
        EXPECT_EQ(w.s.Zoom, c.want);
    }
}

}  // namespace
}  // namespace orvel
