/*
 * Presses keys on a PlayWorld through HandleKeyDown and checks the state each press leaves: steps
 * and the conditions that refuse them, Shift shots, pause and the in-game menu, leaving a dead or
 * finished level, the M and F1 keys, and Alt+Enter. Each case builds a fresh PlayWorld, so the
 * hero starts at rest on (10, 10) with health and energy 100.
 */
#include <gtest/gtest.h>

#include "play_fixture.h"
#include "ui/keyboard.h"

namespace orvel {
namespace {

using test::PlayWorld;

// The modifier bits default to zero, so a plain press carries no Shift, Ctrl or Alt.
void Press(PlayWorld& w, uint16_t key, uint8_t shift = 0) { HandleKeyDown(w.s, key, shift); }

TEST(PlayKeys, ArrowsStepAndConfusionReversesThem) {
    PlayWorld w;
    Press(w, Vk::Right);
    EXPECT_EQ(w.s.PlayerX, 11);
    w.Settle();
    // Settle comes first because a non-zero offset can refuse the press. With Confusion running,
    // Down steps toward (11, 9), the wall above the hero's new cell, so PlayerY stays 10.
    w.s.CountdownTimers[Slot::Confusion] = 10;
    w.Put(11, 9, Cell::Wall);
    Press(w, Vk::Down);  // reversed into Up, against the wall: a bump
    EXPECT_EQ(w.s.PlayerY, 10);
    EXPECT_EQ(w.Sounds().back(), 25);
}

TEST(PlayKeys, TheGateRefusesDeadHeldFinishedAndTimedOutHeroes) {
    struct Case { uint32_t flags; int health; int tick; int offset; uint8_t cell; bool moves; };
    // Each row changes one thing from a hero who would move: a blocking flag, zero health, a
    // TimeLimit level with TickCounter -1 or 5, or a half-glided hero (OffsetX 20) standing on a
    // heart or on floor.
    const Case cases[] = {
        {0, 100, 0, 0, 0, true},
        {Flag::HeldInBeam, 100, 0, 0, 0, false},
        {Flag::TrapKilled, 100, 0, 0, 0, false},
        {Flag::LevelDone, 100, 0, 0, 0, false},
        {0, 0, 0, 0, 0, false},
        {Flag::TimeLimit, 100, -1, 0, 0, false},
        {Flag::TimeLimit, 100, 5, 0, 0, true},
        {0, 100, 0, 20, Cell::Heart, false},  // settling on a cell that is no input cell
        {0, 100, 0, 20, Cell::Floor, true},   // settling on floor: accepted
    };
    for (const Case& c : cases) {
        PlayWorld w;
        w.s.GameFlags = c.flags;
        w.s.Health = c.health;
        w.s.TickCounter = c.tick;
        w.s.OffsetX = c.offset;
        w.Put(10, 10, c.cell);
        Press(w, Vk::Down);
        EXPECT_EQ(w.s.PlayerY != 10, c.moves) << c.flags << " h" << c.health << " t" << c.tick << " c" << int(c.cell);
    }
}

TEST(PlayKeys, ShiftArrowFiresOnlyWithTheGun) {
    PlayWorld w;
    Press(w, Vk::Up, Mod::Shift);
    EXPECT_EQ(w.s.PlayerY, 9);  // no gun: an ordinary step
    w.Settle();
    w.s.GameFlags |= Flag::Gun;
    Press(w, Vk::Up, Mod::Shift);
    // With the gun, Shift+Up fires instead of stepping. The shot takes the last actor slot, 255,
    // and Up adds nothing to its low direction bits.
    EXPECT_EQ(w.s.PlayerY, 9);
    EXPECT_EQ(w.s.Actor[255].State, 0x0C18);
}

TEST(PlayKeys, PauseAndTheInGameMenu) {
    PlayWorld w;
    Press(w, Vk::P);
    EXPECT_EQ(w.s.PauseState, 1);
    Press(w, Vk::P);
    EXPECT_EQ(w.s.PauseState, 0);

    Press(w, Vk::Escape);
    EXPECT_EQ(w.s.PauseState, 2);
    EXPECT_EQ(w.s.MenuCursor, 0);
    Press(w, Vk::Up);
    // Up from entry 0 wraps to entry 2, and Down from entry 2 wraps back to 0.
    EXPECT_EQ(w.s.MenuCursor, 2);
    Press(w, Vk::Down);
    EXPECT_EQ(w.s.MenuCursor, 0);
    Press(w, Vk::Down);
    Press(w, Vk::Down);
    Press(w, Vk::Enter);  // resume
    EXPECT_EQ(w.s.PauseState, 0);
    EXPECT_EQ(w.s.Screen, ScreenId::Play);

    // The same Enter that resumed from entry 2 now quits, so reopening the menu puts the cursor
    // back on entry 0.
    Press(w, Vk::Escape);
    Press(w, Vk::Enter);  // quit
    EXPECT_EQ(w.s.Screen, ScreenId::MainMenu);
}

TEST(PlayKeys, EnterLeavesADeadLevelAndEscapeAFinishedOne) {
    PlayWorld dead;
    dead.s.Health = 0;
    Press(dead, Vk::Enter);
    EXPECT_EQ(dead.s.Screen, ScreenId::MainMenu);

    PlayWorld done;
    done.s.GameFlags = Flag::LevelDone;
    Press(done, Vk::Escape);
    EXPECT_EQ(done.s.Screen, ScreenId::Summary);

    PlayWorld exhausted;
    exhausted.s.Energy = 0;
    // With no energy left, a step kills the hero and leaves PlayerX where it was.
    Press(exhausted, Vk::Right);
    EXPECT_EQ(exhausted.s.Health, 0);
    EXPECT_EQ(exhausted.s.PlayerX, 10);
}

TEST(PlayKeys, DeveloperKeys) {
    PlayWorld w;
    w.Put(3, 3, Cell::Crate);
    w.Spawn(4, 0x0820, 5, 6);  // a target
    // Alt+M moves the crate at (3, 3) onto (5, 6), the cell of the actor in state 0x0820.
    Press(w, Vk::M, Mod::Alt);
    EXPECT_EQ(w.At(3, 3), Cell::Floor);
    EXPECT_EQ(w.At(5, 6), Cell::Crate);

    w.Put(7, 1, Cell::SwitchOn);
    w.Put(2, 2, Cell::SwitchOn);
    Press(w, Vk::M, Mod::Shift);
    EXPECT_EQ(w.At(7, 1), Cell::SwitchOff);
    EXPECT_EQ(w.At(2, 2), Cell::SwitchOn);

    // Plain M sets health 255 and page 1 and puts the hero on (26, 21), the position that F1
    // reports next.
    Press(w, Vk::M);
    EXPECT_EQ(w.s.Health, 255);
    EXPECT_EQ(w.s.PageIndex, 1);
    EXPECT_EQ(w.s.PlayerX, 26);
    EXPECT_EQ(w.s.PlayerY, 21);

    w.s.Health = 100;
    Press(w, Vk::F1);
    EXPECT_EQ(w.host.TakeEvents().back(), "messagebox \"Debug Info\" \"26,21, time=0\"");
}

TEST(GlobalKeys, AltEnterTogglesTheDisplayOnEveryScreen) {
    for (uint8_t screen : {ScreenId::Play, ScreenId::MainMenu, ScreenId::Settings}) {
        PlayWorld w;
        w.s.Screen = screen;
        Press(w, Vk::Enter, Mod::Alt);
        EXPECT_EQ(w.s.IsFullScreen, 1);
        EXPECT_EQ(w.s.FullScreen, 0);
        EXPECT_EQ(w.s.Screen, screen);
    }
}

}  // namespace
}  // namespace orvel
