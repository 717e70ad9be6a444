/*
 * Runs TickSchedule against a clock the fixture owns, so time moves only when a test adds to now.
 * A tick is a BeginTick/EndTick pair, and TimeUntilDue gives the wait before the next tick or
 * nothing when none is coming. The tests pin when the first tick comes and how enabling, interval
 * changes, the display refresh rate, application activity and holding move the due time. They also
 * check that late ticks never come in bursts and that late wake-ups never drift the timing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "core/game/TickSchedule.h"

using veltrix::TickSchedule;

namespace {

class TickScheduleTest : public ::testing::Test {
protected:
    // The schedule reads time through this lambda, which returns the fixture's now.
    TickScheduleTest() : schedule([this] { return now; }) {}

    // Runs a tick if one is due at the current time.
    bool TickNow() {
        const bool ticked = schedule.BeginTick();
        // EndTick must follow each BeginTick that returned true, since no other tick begins until
        // it does.
        if (ticked) schedule.EndTick();
        return ticked;
    }
    // Moves the clock to the next due time and runs that tick.
    double AdvanceToNextTick() {
        const auto left = schedule.TimeUntilDue();
        EXPECT_TRUE(left.has_value());
        // value_or(0) lets the helper go on when nothing is due, so the expectation above reports
        // the failure.
        now += left.value_or(0);
        EXPECT_TRUE(TickNow()) << "at " << now;
        return now;
    }

    double now = 5000;
    TickSchedule schedule;
};

TEST_F(TickScheduleTest, FirstTickComesOneIntervalAfterEnabling) {
    schedule.SetInterval(100);
    schedule.SetEnabled(true);
    // With now at 5000 the first tick is due at 5100: 99 ms later it is not due, and 1 ms after
    // that it is.
    EXPECT_EQ(schedule.TimeUntilDue(), 100.0);
    now += 99;
    EXPECT_FALSE(TickNow());
    now += 1;
    EXPECT_TRUE(TickNow());
    EXPECT_FALSE(TickNow()) << "one tick per interval";
    now += 100;
    EXPECT_TRUE(TickNow());
}

TEST_F(TickScheduleTest, DisabledTimerNeverTicks) {
    now += 10000;
    EXPECT_FALSE(schedule.Ticking());
    // An empty optional means no tick is coming, which is how a disabled schedule answers.
    EXPECT_FALSE(schedule.TimeUntilDue());
    EXPECT_FALSE(TickNow());
}

TEST_F(TickScheduleTest, ReenablingRestartsTheTiming) {
    schedule.SetEnabled(true);
    now += 80;
    schedule.SetEnabled(false);
    // Turning it off and on at 5080 restarts the count, so the tick is due at 5180, not at 5100.
    schedule.SetEnabled(true);
    now += 20;
    EXPECT_FALSE(TickNow()) << "the old timing must be forgotten";
    now += 80;
    EXPECT_TRUE(TickNow());
}

TEST_F(TickScheduleTest, EnablingAnEnabledTimerChangesNothing) {
    schedule.SetEnabled(true);
    now += 80;
    // A second enable at 5080 leaves the due time at 5100.
    schedule.SetEnabled(true);
    now += 20;
    EXPECT_TRUE(TickNow());
}

TEST_F(TickScheduleTest, IntervalChangeCountsFromTheLastTick) {
    schedule.SetEnabled(true);
    now += 100;
    ASSERT_TRUE(TickNow());
    now += 40;
    // The new interval counts from the tick at 5100, so it is due at 5150, and at 5140 that leaves
    // 10.
    schedule.SetInterval(50);
    EXPECT_EQ(schedule.TimeUntilDue(), 10.0);
    now += 10;
    EXPECT_TRUE(TickNow());
}

struct IntervalCase {
    std::uint32_t written;
    std::uint32_t stored;
};

class IntervalRuleTest : public ::testing::TestWithParam<IntervalCase> {};

// Every interval the game stores (level advance, loaded file) goes through this rule.
TEST_P(IntervalRuleTest, StoresNegativeAsZero) {
    // Each written value is a 32-bit pattern: those with the top bit set (0u - 10u, 0x80000000,
    // 0xFFFFFFFF) count as negative and are stored as 0, while values up to 0x7FFFFFFF are kept.
    EXPECT_EQ(veltrix::StoredInterval(GetParam().written), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(TimerWrites, IntervalRuleTest,
                         ::testing::Values(IntervalCase{100, 100}, IntervalCase{0, 0},
                                           IntervalCase{0u - 10u, 0},
                                           IntervalCase{0x7FFFFFFFu, 0x7FFFFFFFu},
                                           IntervalCase{0x80000000u, 0},
                                           IntervalCase{0xFFFFFFFFu, 0}));

struct LateCase {
    std::uint32_t interval;
    double wait;
};

// Adds a parameter to the clock fixture, so parameterized tests keep TickNow and
// AdvanceToNextTick.
class TimerLateTest : public TickScheduleTest, public ::testing::WithParamInterface<LateCase> {};

// However many intervals were missed, they make one tick, not a burst.
TEST_P(TimerLateTest, OverdueTickComesOnce) {
    schedule.SetInterval(GetParam().interval);
    schedule.SetEnabled(true);
    now += GetParam().wait;
    EXPECT_TRUE(TickNow());
    // With interval 100, a wait of 1000 misses nine intervals, yet only one tick is due right
    // after it.
    EXPECT_FALSE(TickNow());
}

INSTANTIATE_TEST_SUITE_P(TimerWaits, TimerLateTest,
                         ::testing::Values(LateCase{100, 100}, LateCase{100, 199.9}, LateCase{100, 250},
                                           LateCase{100, 1000}, LateCase{0, 0}, LateCase{0, 40},
                                           LateCase{10, 35}));

struct PaceCase {
    std::uint32_t interval;
    double hz;
    double period;
};

class TimerPaceTest : public TickScheduleTest, public ::testing::WithParamInterface<PaceCase> {};

// Ticks come no faster than the display refreshes, so the period is the larger of the interval and
// 1000/hz: interval 10 at 60 Hz gives 16.67 ms, while interval 20 at 60 Hz keeps 20.
TEST_P(TimerPaceTest, PeriodIsTheLongerOfIntervalAndRefresh) {
    schedule.SetRefreshRate(GetParam().hz);
    schedule.SetInterval(GetParam().interval);
    schedule.SetEnabled(true);
    const double first = AdvanceToNextTick();
    double previous = first;
    constexpr int Ticks = 60;
    for (int i = 0; i < Ticks; ++i) {
        const double at = AdvanceToNextTick();
        // The 0.001 ms slack covers rounding in the fractional refresh periods.
        EXPECT_GE(at - previous, GetParam().period - 0.001) << "tick " << i;
        previous = at;
    }
    // The mean over 60 ticks must match within 0.01 ms, so small errors cannot add up.
    EXPECT_NEAR((previous - first) / Ticks, GetParam().period, 0.01);
}

// A refresh rate of zero or below counts as 60 Hz, as the last two cases show.
INSTANTIATE_TEST_SUITE_P(TimerDisplays, TimerPaceTest,
                         ::testing::Values(PaceCase{100, 60, 100}, PaceCase{20, 60, 20},
                                           PaceCase{10, 60, 1000.0 / 60},
                                           PaceCase{0, 60, 1000.0 / 60},
                                           PaceCase{0, 144, 1000.0 / 144},
                                           PaceCase{0, 0, 1000.0 / 60},
                                           PaceCase{5, -1, 1000.0 / 60}));

TEST_F(TickScheduleTest, LateTickDoesNotBringTheNextOneForward) {
    schedule.SetRefreshRate(60);
    schedule.SetInterval(0);
    schedule.SetEnabled(true);
    AdvanceToNextTick();
    now += 30;  // a slow frame: the next one waits for a whole new refresh
    ASSERT_TRUE(TickNow());
    EXPECT_FALSE(TickNow());
    EXPECT_GT(*schedule.TimeUntilDue(), 0.0);
}

TEST_F(TickScheduleTest, NoTicksWhileInactiveAndTimingRestartsOnReactivation) {
    schedule.SetEnabled(true);
    now += 50;
    schedule.SetApplicationActive(false);
    now += 500;
    EXPECT_FALSE(schedule.Ticking());
    EXPECT_FALSE(TickNow());
    // It goes inactive at 5050; reactivating at 5550 restarts the count, so the next tick is due
    // at 5650.
    schedule.SetApplicationActive(true);
    EXPECT_FALSE(TickNow()) << "reactivation must not bring an overdue tick";
    now += 100;
    EXPECT_TRUE(TickNow());
}

TEST_F(TickScheduleTest, InactiveDoesNotMatterWithoutActiveOnly) {
    // The test above never sets active-only, yet inactivity held its ticks, so active-only is on
    // by default.
    schedule.SetActiveOnly(false);
    schedule.SetEnabled(true);
    schedule.SetApplicationActive(false);
    now += 100;
    EXPECT_TRUE(TickNow());
}

TEST_F(TickScheduleTest, OpenMenuHoldsTicksAndOverdueTickFollowsAtOnce) {
    schedule.SetEnabled(true);
    schedule.SetHeld(true);
    now += 350;
    EXPECT_FALSE(schedule.Ticking());
    EXPECT_FALSE(TickNow());
    // Held from 5000, no tick came at 5100, 5200 or 5300; released at 5350, one tick comes at
    // once, and the next is due at 5450.
    schedule.SetHeld(false);
    EXPECT_TRUE(TickNow());
    EXPECT_EQ(schedule.TimeUntilDue(), 100.0) << "the overdue tick starts a new interval";
}

TEST_F(TickScheduleTest, WakeUpDelayDoesNotAddUp) {
    schedule.SetEnabled(true);
    const double start = now;
    for (int i = 0; i < 10; ++i) {
        // Each wake-up is 0.7 ms late, but due times stay on the 100 ms grid from the start, so
        // ten ticks end at start + 1000.7 instead of start + 1007.
        now += *schedule.TimeUntilDue() + 0.7;  // every wake-up a little late
        ASSERT_TRUE(TickNow());
    }
    EXPECT_NEAR(now, start + 1000 + 0.7, 1e-9);
}

TEST_F(TickScheduleTest, TickIsNeverReentered) {
    schedule.SetInterval(0);
    schedule.SetEnabled(true);
    // A tick stays in progress until EndTick, however much time passes.
    ASSERT_TRUE(schedule.BeginTick());
    now += 1000;
    EXPECT_FALSE(schedule.Ticking());
    EXPECT_FALSE(schedule.BeginTick()) << "a nested loop inside the handler got a tick";
    schedule.EndTick();
    EXPECT_TRUE(schedule.BeginTick());
}

TEST_F(TickScheduleTest, DisablingInsideTheTickStopsFurtherTicks) {
    schedule.SetEnabled(true);
    now += 100;
    ASSERT_TRUE(schedule.BeginTick());
    // Turning it off between BeginTick and EndTick still holds after EndTick, so no tick follows.
    schedule.SetEnabled(false);
    schedule.EndTick();
    now += 1000;
    EXPECT_FALSE(TickNow());
}

} // namespace
