// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RepeatingTimer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::RepeatingTimer;

// Short real intervals; the checks are on the order and number of ticks, never on how long anything took.
constexpr int kTimerMs = 200;
constexpr int kPokeMs = 40;
constexpr int kPokes = 15; // the pokes span three intervals of the timer under test

// Ticks a poke timer kPokes times, calling poke on each, and records how often the timer under test (which
// counts into `ticks`) had ticked by the last poke.
struct PokeRun {
    int ticks = 0;
    int ticksWhilePoking = -1;
    int pokes = 0;

    void Run(const std::function<void()>& poke) {
        RepeatingTimer poker(kPokeMs, {});
        poker.SetOnTick([&] {
            poke();
            if (++pokes == kPokes) {
                ticksWhilePoking = ticks;
                poker.SetEnabled(false);
            }
        });
        poker.SetEnabled(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pokes == kPokes && ticks >= 1; }, 30000));
    }
};

TEST(RepeatingTimerTest, StartsDisabledAndKeepsItsSettings) {
    RepeatingTimer timer(kTimerMs, {});
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), kTimerMs);
    timer.SetEnabled(true);
    timer.SetInterval(50);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 50);
}

TEST(RepeatingTimerTest, EnablingAnEnabledTimerLeavesItsCountdownRunning) {
    PokeRun run;
    RepeatingTimer timer(kTimerMs, [&] { ++run.ticks; });
    timer.SetEnabled(true);
    run.Run([&] { timer.SetEnabled(true); });
    // Were each poke a restart, the timer could not tick before the pokes end.
    EXPECT_GE(run.ticksWhilePoking, 1);
    EXPECT_TRUE(timer.Enabled());
}

TEST(RepeatingTimerTest, DisablingAndEnablingAgainStartsTheFullInterval) {
    PokeRun run;
    RepeatingTimer timer(kTimerMs, [&] { ++run.ticks; });
    timer.SetEnabled(true);
    run.Run([&] {
        timer.SetEnabled(false);
        timer.SetEnabled(true);
    });
    EXPECT_EQ(run.ticksWhilePoking, 0);
    EXPECT_EQ(run.ticks, 1); // and it ticks once the restarts stop
}

TEST(RepeatingTimerTest, ChangingTheIntervalRestartsTheCountdownButTheSameIntervalDoesNot) {
    PokeRun same;
    RepeatingTimer steady(kTimerMs, [&] { ++same.ticks; });
    steady.SetEnabled(true);
    same.Run([&] { steady.SetInterval(kTimerMs); });
    EXPECT_GE(same.ticksWhilePoking, 1);

    PokeRun changed;
    int flip = 0;
    RepeatingTimer restarted(kTimerMs, [&] { ++changed.ticks; });
    restarted.SetEnabled(true);
    changed.Run([&] { restarted.SetInterval(kTimerMs + (++flip % 2)); });
    EXPECT_EQ(changed.ticksWhilePoking, 0);
}

TEST(RepeatingTimerTest, RepeatsUntilItsOwnTickDisablesIt) {
    int ticks = 0;
    RepeatingTimer timer(10, {});
    timer.SetOnTick([&] {
        if (++ticks == 3) {
            timer.SetEnabled(false);
        }
    });
    timer.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 30000));
    QTest::qWait(100); // ten more intervals in which it must stay silent
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.Enabled());
}

TEST(RepeatingTimerTest, ADisabledTimerOrOneWithoutIntervalNeverTicks) {
    int ticks = 0;
    RepeatingTimer disabled(10, [&] { ++ticks; });
    RepeatingTimer zero(0, [&] { ++ticks; });
    zero.SetEnabled(true);
    RepeatingTimer reference(10, {});
    int referenceTicks = 0;
    reference.SetOnTick([&] { ++referenceTicks; });
    reference.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return referenceTicks >= 10; }, 30000));
    EXPECT_EQ(ticks, 0);
}

} // namespace
