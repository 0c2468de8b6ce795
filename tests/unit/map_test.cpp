/*
 * Tests the grid helpers on a GameState: reads and writes outside the 29 by 29 grid, FindCell's
 * search order and packed result, the fixed cell-type sets, and when traps fire.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/game_state.h"
#include "world/map.h"

namespace orvel {
namespace {

TEST(Map, OutsideTheGridReadsAsOutsideAndIgnoresWrites) {
    GameState s;
    // One step past each edge, plus the int32 extremes.
    const int32_t outside[][2] = {{-1, 5}, {29, 0}, {0, -1}, {0, 29}, {INT32_MIN, 0}, {0, INT32_MAX}};
    for (auto& p : outside) {
        SetCell(s, p[0], p[1], Cell::Wall);
        SetCellFlags(s, p[0], p[1], 0x40);
        OrCellFlags(s, p[0], p[1], 0x01);
        EXPECT_EQ(GetCell(s, p[0], p[1]), Cell::Outside);
        EXPECT_EQ(GetCellFlags(s, p[0], p[1]), 0);
    }
    // Nothing written outside may land in the arrays, so every type and flag stays 0.
    for (uint8_t t : s.CellTypes) ASSERT_EQ(t, 0);
    for (uint8_t f : s.CellFlags) ASSERT_EQ(f, 0);

    SetCell(s, 28, 28, Cell::Exit);
    OrCellFlags(s, 28, 28, 0x41);
    OrCellFlags(s, 28, 28, 0x02);
    EXPECT_EQ(s.CellTypes[28 + 29 * 28], Cell::Exit);
    // OrCellFlags adds bits: 0x41 | 0x02 = 0x43.
    EXPECT_EQ(GetCellFlags(s, 28, 28), 0x43);
}

TEST(Map, FindCellCountsFromTheBottomRightCorner) {
    GameState s;
    SetCell(s, 3, 28, Cell::Start);
    SetCell(s, 20, 2, Cell::Start);
    SetCell(s, 21, 2, Cell::Exit);
    // Counting starts at 1 from the bottom-right corner, and a hit comes back as y << 16 | x.
    EXPECT_EQ(FindCell(s, Cell::Start, 1), (28 << 16) | 3);
    EXPECT_EQ(FindCell(s, Cell::Start, 2), (2 << 16) | 20);
    EXPECT_EQ(FindCell(s, Cell::Start, 3), -1);
    EXPECT_EQ(FindCell(s, Cell::Start, 0), -1);
    EXPECT_EQ(FindCell(s, Cell::Start, -1), -1);
    // A fresh grid is all Floor, so the first Floor from the corner is (28, 28).
    EXPECT_EQ(FindCell(s, Cell::Floor, 1), (28 << 16) | 28);
}

TEST(Map, NamedCellSets) {
    const std::set<int> blocking = {1, 2, 16, 17, 18, 19, 20, 21, 45, 57, 58, 59, 60, 255};
    const std::set<int> pushable = {33, 48, 52, 53, 54, 55};
    const std::set<int> input = {0, 3, 7, 12, 24, 25, 26, 27, 28, 29, 30, 56};
    for (int t = 0; t < 256; ++t) {
        uint8_t c = static_cast<uint8_t>(t);
        EXPECT_EQ(IsBlockingCell(c), blocking.count(t) == 1) << t;
        EXPECT_EQ(IsPushableCell(c), pushable.count(t) == 1) << t;
        EXPECT_EQ(IsInputCell(c), input.count(t) == 1) << t;
        EXPECT_EQ(IsTeleportCell(c), (t >= 65 && t <= 90) || (t >= 97 && t <= 122)) << t;
    }
}

TEST(Map, TrapsFireByTheSpeedPeriod) {
    GameState s;
    const int32_t periods[] = {22, 16, 13, 10, 8, 8};  // a setting above 4 counts as 4
    for (uint8_t speed = 0; speed < 6; ++speed) {
        s.SpeedIndex = speed;
        // The cases fit a trap at (x, y) that fires when TickCounter + x + y is a multiple of the
        // period: at speed 0, 15 + 3 + 4 = 22 and -7 + 3 + 4 = 0, while (3, 5) gives 23.
        s.TickCounter = periods[speed] - 7;
        EXPECT_TRUE(IsTrapActive(s, 3, 4)) << int{speed};
        EXPECT_FALSE(IsTrapActive(s, 3, 5)) << int{speed};
        s.TickCounter = -7;
        EXPECT_TRUE(IsTrapActive(s, 3, 4)) << int{speed};
    }
    s.TickCounter = INT32_MAX;  // the sum wraps like the 32-bit counter
    IsTrapActive(s, 28, 28);
}

}  // namespace
}  // namespace orvel
