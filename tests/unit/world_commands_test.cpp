/*
 * Unit tests for the world game commands, run on the WorldTest fixture's 29x29 floor with the
 * player at (14, 14). Each test lays out cells and actors with SetCell and Put, calls GameCommand
 * with a code and zero, one or three arguments, and then checks cells, flags, actor states and the
 * host's event log. Events() returns the log and also clears it, so tests call it once before the
 * step whose sounds they check. Several commands pack a point into one argument as (y << 8) | x.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/actors.h"
#include "world/commands.h"
#include "world/map.h"
#include "world/world_commands.h"
#include "world_fixture.h"

namespace orvel {
namespace {

using WorldCommands = testing::WorldTest;
using Log = std::vector<std::string>;

// OR'd with an ActorType to give the state word of a live actor; a state of 0 afterwards means the
// actor was killed.
constexpr uint16_t kAlive = ActorBit::Alive;

// Code 3 at (10, 10) covers the 3x3 square of columns 9..11 and rows 9..11. Rock, Barrel and
// Medikit survive, the other six cells become 0, the patroller dies and the sign does not.
TEST_F(WorldCommands, ExplosionDestroysTheBreakableCellsAndMonstersOfItsSquare) {
    const uint8_t square[9] = {Cell::Wall, Cell::Rock, Cell::Barrel, Cell::CyanDoor, Cell::Crate,
                               Cell::MirrorC, Cell::Heart, Cell::Medikit, Cell::HiddenFloor};
    // Column is 9 + i % 3 and row is 9 + i / 3, so i = 5 puts MirrorC at (11, 10).
    for (int i = 0; i < 9; ++i) SetCell(s, 9 + i % 3, 9 + i / 3, square[i]);
    SetCell(s, 12, 10, Cell::Wall);  // outside the square
    ActorRecord& monster = Put(1, kAlive | ActorType::Patroller, 11, 11);
    ActorRecord& sign = Put(2, kAlive | ActorType::Sign, 10, 10);
    GameCommand(s, 3, 10, 10);
    const uint8_t after[9] = {0, Cell::Rock, Cell::Barrel, 0, 0, 0, 0, Cell::Medikit, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(GetCell(s, 9 + i % 3, 9 + i / 3), after[i]) << i;
    EXPECT_EQ(GetCell(s, 12, 10), Cell::Wall);
    EXPECT_EQ(monster.State, 0);
    EXPECT_NE(sign.State, 0);
    EXPECT_TRUE(s.GameFlags & Flag::Explosion);
    EXPECT_EQ(Events(), (std::vector<std::string>{"sample 12 100"}));
}

// The posts at (9, 5) and (11, 5) put beam flag 0x40 on (10, 5). The explosion at (8, 6) covers
// columns 7..9, so it removes the left post, and the beam bit between the posts is then recomputed
// to 0.
TEST_F(WorldCommands, ExplosionRecomputesTheBeamsAroundIt) {
    SetCell(s, 9, 5, Cell::BeamPost);
    SetCell(s, 11, 5, Cell::BeamPost);
    BeamBit(s, 10, 5);
    ASSERT_EQ(GetCellFlags(s, 10, 5), 0x40);
    Explosion(s, 8, 6);  // takes the left post
    EXPECT_EQ(GetCellFlags(s, 10, 5), 0);
}

// Barrels are joined only through orthogonal neighbours. Firing at (6, 5) burns (5, 5) through (7,
// 7), but (3, 5) stays because (4, 5) is empty. The hunter at (8, 8), diagonal to (7, 7), dies;
// the one at (2, 5) beside the unburnt barrel lives. No sound is logged.
TEST_F(WorldCommands, BarrelChainsBurnTheWholeConnectedGroupIntoPits) {
    const int32_t barrels[][2] = {{5, 5}, {6, 5}, {7, 5}, {7, 6}, {7, 7}, {3, 5}};  // (3, 5) is apart
    for (auto& b : barrels) SetCell(s, b[0], b[1], Cell::Barrel);
    ActorRecord& near = Put(1, kAlive | ActorType::Hunter, 8, 8);
    ActorRecord& apart = Put(2, kAlive | ActorType::Hunter, 2, 5);
    GameCommand(s, 20, 6, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GetCell(s, barrels[i][0], barrels[i][1]), Cell::Pit) << i;
    EXPECT_EQ(GetCell(s, 3, 5), Cell::Barrel);
    EXPECT_EQ(near.State, 0);
    EXPECT_NE(apart.State, 0);
    EXPECT_TRUE(s.GameFlags & Flag::Explosion);
    EXPECT_TRUE(Events().empty());

    s.GameFlags = 0;
    GameCommand(s, 20, 1, 1);  // not a barrel
    EXPECT_EQ(s.GameFlags, 0u);
}

// Three pairs of posts: a horizontal pair around (5, 4), a vertical pair around (5, 9), and a pair
// around (5, 12) with a wall in between. BeamBit ORs 0x40 into the flags it finds, so 0x05 becomes
// 0x45.
TEST_F(WorldCommands, BeamBitsFollowThePostsAndKeepTheCounter) {
    SetCell(s, 4, 4, Cell::BeamPost);
    SetCell(s, 6, 4, Cell::BeamPost);
    SetCell(s, 5, 8, Cell::BeamPost);
    SetCell(s, 5, 10, Cell::BeamPost);
    SetCell(s, 4, 12, Cell::BeamPost);
    SetCell(s, 6, 12, Cell::BeamPost);
    SetCell(s, 5, 12, Cell::Wall);  // walls between posts carry no beam
    SetCellFlags(s, 5, 4, 0x05);
    BeamBit(s, 5, 4);
    BeamBit(s, 5, 9);
    BeamBit(s, 5, 12);
    EXPECT_EQ(GetCellFlags(s, 5, 4), 0x45);
    EXPECT_EQ(GetCellFlags(s, 5, 9), 0x40);
    EXPECT_EQ(GetCellFlags(s, 5, 12), 0);

    SetCell(s, 6, 4, Cell::Floor);
    SetCell(s, 5, 10, Cell::Floor);
    // Code 42 recomputes beams in a 5x5 square around (7, 6), which is columns 5..9 and rows 4..8.
    // (5, 4) has lost its right post and drops back to 0x05. (5, 9) is not recomputed and keeps
    // 0x40 even though its post at (5, 10) is gone.
    GameCommand(s, 42, 7, 6);  // the 5x5 square reaches (5, 4) and (5, 8), not (5, 9)
    EXPECT_EQ(GetCellFlags(s, 5, 4), 0x05);
    EXPECT_EQ(GetCellFlags(s, 5, 9), 0x40);
    GameCommand(s, 43, -1, 40);  // outside: nothing to do, nothing written
}

// Code 22 finds (3, 20) rather than (25, 4), so the search goes column by column, with smaller x
// first, not row by row.
TEST_F(WorldCommands, PlacePlayerFindsTheFirstCellOrShowsTheSadFace) {
    SetCell(s, 3, 20, Cell::Start);
    SetCell(s, 25, 4, Cell::Start);
    GameCommand(s, 22, Cell::Start, 0);
    EXPECT_EQ(s.PlayerX, 3);
    EXPECT_EQ(s.PlayerY, 20);
    // A missing type, a value above a byte and -1 all leave the player where they are and set only
    // SadFace.
    for (int32_t type : {int32_t{Cell::Exit}, 256 + Cell::Start, -1}) {
        s.GameFlags = 0;
        GameCommand(s, 22, type, 0);
        EXPECT_EQ(s.GameFlags, Flag::SadFace) << type;
        EXPECT_EQ(s.PlayerX, 3);
    }
}

// Health changes by the amount and is capped at 250. Reaching exactly 0 is silent, but going below
// 0 clamps to 0 and logs "music-order 1". A health of 0 or less is never raised. INT32_MIN and
// INT32_MAX clamp without overflowing.
TEST_F(WorldCommands, HealthChangesClampAndPlayTheDeathMusicBelowZero) {
    struct Case { int32_t health, amount, after; bool music; };
    const Case cases[] = {{10, -10, 0, false}, {10, -11, 0, true},     {200, 100, 250, false},
                          {0, 50, 0, false},   {-5, 50, -5, false},    {100, INT32_MIN, 0, true},
                          {100, INT32_MAX, 250, false}};
    for (const Case& c : cases) {
        s.Health = c.health;
        // MusicPosition rewinds the music and Events() empties the log, so each case starts from
        // the same state.
        MusicPosition(s, 0);
        Events();
        GameCommand(s, 25, c.amount, 0);
        EXPECT_EQ(s.Health, c.after) << c.health << " " << c.amount;
        EXPECT_EQ(Events(), (c.music ? Log{"music-order 1"} : Log{})) << c.health << " " << c.amount;
        EXPECT_EQ(s.CountdownTimers[Slot::EndOfLevel], 0);
    }
}

// Energy is capped at 250 and is never lowered to 0. A drop that would reach 0 or below leaves the
// energy as it was and kills the player instead: health goes to 0, the end-of-level timer is set
// and the death music plays. An energy of 0 is never raised.
TEST_F(WorldCommands, EnergyChangesClampAndExhaustionKills) {
    struct Case { int32_t energy, amount, after; bool dies; };
    const Case cases[] = {{1, -1, 1, true}, {100, 200, 250, false}, {0, 5, 0, false},
                          {3, -2, 1, false}, {3, INT32_MIN, 3, true}, {3, INT32_MAX, 250, false}};
    for (const Case& c : cases) {
        s.Energy = c.energy;
        s.Health = 120;
        s.CountdownTimers[Slot::EndOfLevel] = 0;
        MusicPosition(s, 0);
        Events();
        GameCommand(s, 26, c.amount, 0);
        EXPECT_EQ(s.Energy, c.after) << c.energy << " " << c.amount;
        EXPECT_EQ(s.Health, c.dies ? 0 : 120);
        // 4000 / 64 = 62 ticks, because the fixture's host interval is 64.
        EXPECT_EQ(s.CountdownTimers[Slot::EndOfLevel], c.dies ? 4000 / 64 : 0);
        EXPECT_EQ(Events(), (c.dies ? Log{"music-order 1"} : Log{}));
    }
}

TEST_F(WorldCommands, CoveredTargetsAreCountedInTheWindowFromRowH) {
    // Corner (4, 10), size 3 by 2: columns 4..7, rows 2..12.
    const int32_t corner = (10 << 8) | 4, size = (2 << 8) | 3;
    // Only (4, 2), (7, 12) and (5, 10) count. (8, 10), (5, 1) and (5, 13) fall outside the window,
    // and (6, 6) is made uncovered below, which gives the expected 3.
    const int32_t targets[][2] = {{4, 2}, {7, 12}, {5, 10}, {8, 10}, {5, 1}, {5, 13}, {6, 6}};
    for (int i = 0; i < 7; ++i) {
        Put(i, kAlive | ActorType::Target, targets[i][0], targets[i][1]);
        SetCell(s, targets[i][0], targets[i][1], Cell::Crate);
    }
    SetCell(s, 6, 6, Cell::Floor);                        // uncovered
    Put(8, ActorType::Target, 5, 5);                      // not alive
    Put(9, kAlive | ActorType::Sign, 5, 3);               // not a target
    SetCell(s, 5, 5, Cell::Crate);
    SetCell(s, 5, 3, Cell::Crate);
    EXPECT_EQ(GameCommand(s, 30, corner, size), 3);
}

TEST_F(WorldCommands, SwitchRowsReadAsBinaryNumbers) {
    const uint8_t row[] = {Cell::SwitchOn, Cell::SwitchOff, Cell::Floor, Cell::SwitchOn};
    for (int i = 0; i < 4; ++i) SetCell(s, 3 + i, 7, row[i]);
    // Corner (3, 7), one row of four columns. Non-switch cells are skipped, and each switch takes
    // the next higher bit with On as 1. On, Off, On reads as 1 + 0 + 4 = 5; the added On in row 8
    // becomes bit 3, giving 13. Zero columns reads 0.
    EXPECT_EQ(GameCommand(s, 31, (7 << 8) | 3, (1 << 8) | 4), 5);
    SetCell(s, 3, 8, Cell::SwitchOn);  // second row, first column: the next bit
    EXPECT_EQ(GameCommand(s, 31, (7 << 8) | 3, (2 << 8) | 4), 13);
    EXPECT_EQ(GameCommand(s, 31, (7 << 8) | 3, (1 << 8) | 0), 0);
    // Rows far below the grid and a negative size: nothing there, and no long walk.
    EXPECT_EQ(GameCommand(s, 31, -1, -1), 0);
    EXPECT_EQ(GameCommand(s, 31, 3, -32768), 0);
}

// Fixture for code 55, which drives a target cell from a switch cell. Arrive sets the player's
// position and the AtRest flag, as if the player had just come to a stop there.
class SwitchCells : public testing::WorldTest {
protected:
    // Toggle or follow switch at (3, 4) driving the target (10, 12) between floor and wall.
    static constexpr int32_t kPacked = (4 << 24) | (3 << 16) | (12 << 8) | 10;
    // The high byte is the type written for the on state and the low byte the type for the off
    // state.
    static constexpr int16_t kTypes = (Cell::Wall << 8) | Cell::Floor;
    void Arrive(int32_t x, int32_t y) {
        s.PlayerX = static_cast<uint8_t>(x);
        s.PlayerY = static_cast<uint8_t>(y);
        s.GameFlags |= Flag::AtRest;
    }
};

// A toggle fires once per arrival because firing clears AtRest: the second call without Arrive
// leaves the wall in place. Off the trigger cell nothing changes and AtRest is kept.
TEST_F(SwitchCells, ToggleModeActsOncePerArrival) {
    SetCell(s, 3, 4, Cell::SwitchOn);
    Arrive(3, 4);
    GameCommand(s, 55, kPacked, kTypes);
    EXPECT_EQ(GetCell(s, 10, 12), Cell::Wall);
    EXPECT_FALSE(s.GameFlags & Flag::AtRest);
    GameCommand(s, 55, kPacked, kTypes);
    EXPECT_EQ(GetCell(s, 10, 12), Cell::Wall);
    Arrive(3, 4);
    GameCommand(s, 55, kPacked, kTypes);
    EXPECT_EQ(GetCell(s, 10, 12), Cell::Floor);

    Arrive(5, 5);  // off the trigger
    GameCommand(s, 55, kPacked, kTypes);
    EXPECT_EQ(GetCell(s, 10, 12), Cell::Floor);
    EXPECT_TRUE(s.GameFlags & Flag::AtRest);
    GameCommand(s, 55, kPacked | 0x80 | 0x4000, kTypes);  // anywhere, keeping the arrival
    EXPECT_EQ(GetCell(s, 10, 12), Cell::Wall);
    EXPECT_TRUE(s.GameFlags & Flag::AtRest);

    s.OffsetX = 12;  // still gliding: no toggle, but the arrival is used up
    GameCommand(s, 55, kPacked | 0x80, kTypes);
    EXPECT_EQ(GetCell(s, 10, 12), Cell::Wall);
    EXPECT_FALSE(s.GameFlags & Flag::AtRest);
}

// Follow mode writes the off type (Floor) while the switch is off and the on type (Wall) while it
// is on, whatever the target held before. The crate is overwritten on the first call.
TEST_F(SwitchCells, FollowModeCopiesTheSwitchState) {
    const int32_t follow = kPacked | 0x8000 | 0x80 | 0x40;  // anywhere, any time
    SetCell(s, 10, 12, Cell::Crate);
    SetCell(s, 3, 4, Cell::SwitchOff);
    GameCommand(s, 55, follow, kTypes);
    EXPECT_EQ(GetCell(s, 10, 12), Cell::Floor);
    SetCell(s, 3, 4, Cell::SwitchOn);
    GameCommand(s, 55, follow, kTypes);
    EXPECT_EQ(GetCell(s, 10, 12), Cell::Wall);

    s.GameFlags = Flag::AtRest;
    SetCell(s, 3, 4, Cell::Floor);  // no switch: ends before touching the arrival
    GameCommand(s, 55, follow, kTypes);
    EXPECT_EQ(GetCell(s, 10, 12), Cell::Wall);
    EXPECT_TRUE(s.GameFlags & Flag::AtRest);
}

// With the player at (14, 14), squared distances 0, 1, 5 and 180 give volumes 100, 100, 98 and -7.
TEST_F(WorldCommands, VolumeFallsWithTheSquaredDistance) {
    s.PlayerX = 14;
    s.PlayerY = 14;
    struct Case { int32_t x, y, volume; };
    const Case cases[] = {{14, 14, 100}, {15, 14, 100}, {16, 15, 98}, {26, 20, -7}};
    for (const Case& c : cases) EXPECT_EQ(GameCommand(s, 54, c.x, static_cast<int16_t>(c.y)), c.volume) << c.x;
    // Far off the grid the volume stays negative instead of wrapping round.
    EXPECT_LT(VolumeAt(s, 65535, 65535), -100);
    EXPECT_LT(VolumeAt(s, INT32_MIN, INT32_MAX), -100);
    s.SoundVolume = INT32_MAX;
    EXPECT_LT(VolumeAt(s, INT32_MIN, INT32_MAX), 0);
    s.SoundVolume = 100;
    // PlaySampleAt logs nothing when the volume comes out negative.
    PlaySampleAt(s, 7, 26, 20);  // negative: not played
    PlaySampleAt(s, 7, 65535, 65535);
    EXPECT_TRUE(Events().empty());
}

// The script is filled with 0x02000001 and erased words show as 0x07000000. From pc 10, a count of
// 3 erases words 7..10 and a count of 0 erases only word 10. A range reaching below 0 is clipped
// to start at 0. A negative count, a count of 1024, and a pc of INT32_MIN or INT32_MAX erase
// nothing.
TEST_F(WorldCommands, EraseLinesStaysInsideTheScript) {
    auto erased = [&](int32_t pc, int32_t count) {
        s.ScriptCode.fill(0x02000001);
        s.ScriptPC = pc;
        GameCommand(s, 61, count, 0);
        std::vector<int> out;
        for (int i = 0; i < kScriptWords; ++i)
            if (s.ScriptCode[i] == 0x07000000) out.push_back(i);
        return out;
    };
    EXPECT_EQ(erased(10, 3), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(erased(2, 5), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(erased(1023, 1), (std::vector<int>{1022}));
    EXPECT_EQ(erased(10, 0), (std::vector<int>{10}));
    EXPECT_TRUE(erased(10, -1).empty());
    EXPECT_TRUE(erased(10, 1024).empty());
    EXPECT_TRUE(erased(INT32_MIN, 1023).empty());
    EXPECT_EQ(erased(INT32_MAX, 1023).size(), 0u);
}

// Each code answers only in its own argument form. Calling a code in another form, or calling an
// unknown code, returns -1 and changes nothing: the wall at (10, 10) and the actor's X stay as
// they were.
TEST_F(WorldCommands, EachCodeAnswersOnlyInItsOwnForm) {
    SetCell(s, 10, 10, Cell::Wall);
    EXPECT_EQ(GameCommand(s, 3), -1);  // explosion is three-argument
    EXPECT_EQ(GetCell(s, 10, 10), Cell::Wall);
    Put(0, kAlive | ActorType::Roamer | 1, 10, 11, 48);
    EXPECT_EQ(GameCommand(s, 1, 0, 0), -1);  // the update is one-argument
    EXPECT_EQ(s.Actor[0].X, 10);
    for (int16_t code : std::initializer_list<int16_t>{0, -1, 63, 7, 32, 56, INT16_MIN}) {
        EXPECT_EQ(GameCommand(s, code), -1) << code;
        EXPECT_EQ(GameCommand(s, code, 10, 10), -1) << code;
    }
    EXPECT_EQ(GetCell(s, 10, 10), Cell::Wall);
    // The one-argument code 5 returns 255, and code 62 with (12, 0) returns 37, both on the
    // fixture's state.
    EXPECT_EQ(GameCommand(s, 5), 255);
    EXPECT_EQ(GameCommand(s, 62, 12, 0), 37);
}

}  // namespace
}  // namespace orvel
