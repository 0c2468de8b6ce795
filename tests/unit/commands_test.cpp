/*
 * Checks how GameCommand dispatches codes. Codes used outside the argument form that serves them
 * answer -1 and leave the state as it was. Codes 5 and 6 answer questions about actor slots.
 */
#include <gtest/gtest.h>

#include "world/commands.h"
#include "test_support.h"

namespace orvel {
namespace {

TEST(CommandTable, CodesOutsideTheirFormAnswerMinusOneAndChangeNothing) {
    test::World w;
    w.s.Health = 77;
    // This is a snapshot for comparing after all the rejected calls; only Health, RandomSeed and
    // CellTypes are compared against it.
    const GameState before = w.s;
    // Each code is tried in both the one-argument and the three-argument form, and neither form
    // serves any of them.
    for (int16_t code : {int16_t{0}, int16_t{-1}, int16_t{63}, int16_t{1000}, int16_t{7}, int16_t{8},
                         int16_t{32}, int16_t{33}, int16_t{34}, int16_t{35}, int16_t{44}, int16_t{48},
                         int16_t{49}, int16_t{53}, int16_t{56}}) {
        EXPECT_EQ(GameCommand(w.s, code), -1) << code;
        EXPECT_EQ(GameCommand(w.s, code, 1, 1), -1) << code;
    }
    // Form A does not serve three-argument codes, and form B not the one-argument ones.
    EXPECT_EQ(GameCommand(w.s, 3), -1);
    EXPECT_EQ(GameCommand(w.s, 25), -1);
    EXPECT_EQ(GameCommand(w.s, 5, 0, 0), -1);
    EXPECT_EQ(GameCommand(w.s, 1, 0, 0), -1);
    EXPECT_EQ(w.s.Health, before.Health);
    EXPECT_EQ(w.s.RandomSeed, before.RandomSeed);
    EXPECT_EQ(w.s.CellTypes, before.CellTypes);
}

TEST(CommandTable, ActorSlotQueries) {
    test::World w;
    // In the fresh test world code 5 answers 255. Once every slot's State is 0x0800 except slot 3
    // it answers 3, and with no such slot left it answers -1.
    EXPECT_EQ(GameCommand(w.s, 5), 255);
    for (auto& a : w.s.Actor) a.State = 0x0800;
    w.s.Actor[3].State = 0;
    EXPECT_EQ(GameCommand(w.s, 5), 3);
    w.s.Actor[3].State = 0x0800;
    EXPECT_EQ(GameCommand(w.s, 5), -1);

    // Actors 17 and 200 both stand on the player's cell, and code 6 answers the lower-numbered
    // one.
    w.s.PlayerX = 4;
    w.s.PlayerY = 9;
    w.s.Actor[200].X = 4;
    w.s.Actor[200].Y = 9;
    w.s.Actor[17].X = 4;
    w.s.Actor[17].Y = 9;
    EXPECT_EQ(GameCommand(w.s, 6), 17);
}

}  // namespace
}  // namespace orvel
