#include "host/tick_schedule.h"

#include <gtest/gtest.h>

namespace orvel {
namespace {

// Runs the event loop's use of the schedule from `from` to `to` ms: a tick whenever
// one is due (up to and including `to`), each taking `work` ms. Returns the number of ticks.
int RunTicks(TickSchedule& ticks, int64_t from, int64_t to, int64_t work) {
    int count = 0;
    for (int64_t now = from; now <= to;) {
        int64_t wait = ticks.WaitMs(now);
        if (wait < 0) break;
        if (wait > 0) {
            now += wait;
            continue;
        }
        ticks.Advance(now);
        ++count;
        now += work;
    }
    return count;
}

// A schedule with period `ms`, enabled at time 0.
TickSchedule Started(uint32_t ms) {
    TickSchedule ticks;
    ticks.SetInterval(ms, 0);
    ticks.SetEnabled(true, 0);
    return ticks;
}

TEST(TickSchedule, NoTicksWhileDisabledOrWithoutPeriod) {
    TickSchedule ticks;
    EXPECT_EQ(ticks.WaitMs(0), -1);
    ticks.SetInterval(50, 0);
    EXPECT_EQ(ticks.WaitMs(100), -1);
    ticks.SetEnabled(true, 100);
    ticks.SetEnabled(false, 120);
    EXPECT_EQ(ticks.WaitMs(1000), -1);
    ticks.SetInterval(0, 1000);
    ticks.SetEnabled(true, 1000);
    EXPECT_EQ(ticks.WaitMs(5000), -1);
}

TEST(TickSchedule, EnablingRestartsThePhase) {
    TickSchedule ticks;
    ticks.SetInterval(50, 0);
    ticks.SetEnabled(true, 100);
    EXPECT_EQ(ticks.WaitMs(100), 50);
    EXPECT_EQ(ticks.WaitMs(149), 1);
    EXPECT_EQ(ticks.WaitMs(150), 0);
    // Enabled again 30 ms into a period: a full period from then.
    ticks.SetEnabled(true, 130);
    EXPECT_EQ(ticks.WaitMs(130), 50);
}

TEST(TickSchedule, ANewPeriodRestartsThePhaseTheSameOneDoesNot) {
    TickSchedule ticks = Started(50);
    ticks.SetInterval(50, 30);
    EXPECT_EQ(ticks.WaitMs(30), 20);
    ticks.SetInterval(64, 30);
    EXPECT_EQ(ticks.Interval(), 64u);
    EXPECT_EQ(ticks.WaitMs(30), 64);
}

TEST(TickSchedule, LateTicksCatchUpWithoutDrift) {
    TickSchedule ticks = Started(50);
    // The tick due at 50 runs at 60: the next is still due at 100.
    ticks.Advance(60);
    EXPECT_EQ(ticks.WaitMs(60), 40);
    // Handlers that take 30 ms of every 40 ms period still get every tick: 40 .. 10000.
    TickSchedule busy = Started(40);
    EXPECT_EQ(RunTicks(busy, 0, 10000, 30), 250);
    // Handlers slower than the period run back to back (40, 85, 130, ... 9985)
    // and never more often than they can.
    TickSchedule slow = Started(40);
    EXPECT_EQ(RunTicks(slow, 0, 10000, 45), 222);
}

TEST(TickSchedule, FarBehindStartsAfreshInsteadOfBursting) {
    TickSchedule ticks = Started(50);
    // A modal box held the loop from 50 to 2000: one tick, then a full period.
    ticks.Advance(2000);
    EXPECT_EQ(ticks.WaitMs(2000), 50);
    // Ten periods behind is still caught up.
    TickSchedule lagging = Started(50);
    lagging.Advance(600);
    EXPECT_EQ(lagging.WaitMs(600), 0);
}

}  // namespace
}  // namespace orvel
