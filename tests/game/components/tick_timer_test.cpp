/*
 * Tests the tick timer and the interval timer against a manual clock whose count and frequency the
 * test sets. CTickTimer's Poll returns how many ticks have come due since its last poll, at 30 per
 * second unless SetRate gives a positive rate, and SetRate reschedules from the timer's start.
 * CIntervalTimer is armed with a period in ticks of 1/30 s and a one-shot or repeating kind; Poll
 * reports a firing and can return the overshoot, and Pause, Resume and Stop act on the running
 * interval.
 */
#include "game/components/tick_timer.h"

#include <gtest/gtest.h>

#include "manual_clock.h"

namespace {

using game::CIntervalTimer;
using game::CTickTimer;
using testing_support::ManualClock;

// 3,000 counts per second: a tick of 30 per second is exactly 100 counts.
constexpr std::int64_t kEvenFrequency = 3000;

TEST(TickTimer, ReportsEveryMissedTickAtOnceThenWaitsForTheNext) {
  ManualClock clock(kEvenFrequency);
  CTickTimer timer;
  EXPECT_EQ(timer.Poll(), 0);
  // The timer was made at count 0 with ticks of 100 counts, so its first tick is due at 100.
  clock.set(99);
  EXPECT_EQ(timer.Poll(), 0);
  clock.set(1000);  // ten ticks late
  // Ticks fall due at 100, 200, up to 1000, so ten are reported at once and the next is due at
  // 1100.
  EXPECT_EQ(timer.Poll(), 10);
  EXPECT_EQ(timer.Poll(), 0);
  clock.set(1099);
  EXPECT_EQ(timer.Poll(), 0);
  clock.set(1100);
  EXPECT_EQ(timer.Poll(), 1);
}

TEST(TickTimer, AdvancesByTheTruncatedTickLength) {
  // 1,000 counts per second: a tick is 33.33 counts, scheduled as 33.
  ManualClock clock(1000);
  CTickTimer timer;
  // Ticks are 33 counts, so 30 of them are due by 990 (30 x 33) and the next falls at 1023.
  clock.set(990);
  EXPECT_EQ(timer.Poll(), 30);
  clock.set(1022);
  EXPECT_EQ(timer.Poll(), 0);
  clock.set(1023);
  EXPECT_EQ(timer.Poll(), 1);
}

TEST(TickTimer, SetRateIgnoresNonPositiveRatesButStillReschedulesFromTheStart) {
  ManualClock clock(kEvenFrequency);
  for (const double badRate : {0.0, -5.0}) {
    clock.set(0);
    CTickTimer timer;
    clock.set(500);
    ASSERT_EQ(timer.Poll(), 5);
    // A bad rate leaves 30 per second but moves the due time back to count 100, so the five ticks
    // already reported by 500 come due again.
    timer.SetRate(badRate);
    EXPECT_DOUBLE_EQ(timer.Rate(), 30.0);
    EXPECT_EQ(timer.Poll(), 5) << "due moved back to start + one tick for rate " << badRate;
  }
}

TEST(TickTimer, SetRateChangesTheTickLength) {
  ManualClock clock(kEvenFrequency);
  CTickTimer timer;
  // At 60 per second a tick is 50 counts, so 500 counts make 10 ticks.
  timer.SetRate(60.0);
  clock.set(500);
  EXPECT_EQ(timer.Poll(), 10);
}

TEST(TickTimer, ResetKeepsTheDueTimeUnlessTheRateIsSetAgain) {
  ManualClock clock(kEvenFrequency);
  CTickTimer alone;
  CTickTimer rescheduled;
  clock.set(1000);
  // Reset alone keeps the due time at 100, so "alone" sees 10 ticks by 1000; SetRate after Reset
  // schedules from 1000, so "rescheduled" ticks first at 1100.
  alone.Reset();
  rescheduled.Reset();
  rescheduled.SetRate(30.0);
  EXPECT_EQ(alone.Poll(), 10);
  EXPECT_EQ(rescheduled.Poll(), 0);
  clock.set(1100);
  EXPECT_EQ(rescheduled.Poll(), 1);
}

TEST(TickTimer, RateAboveTheCounterFrequencyStillEndsItsCount) {
  ManualClock clock(10);
  CTickTimer timer;
  timer.SetRate(1000.0);  // a tick shorter than one count: due at the start, then every count
  // From count 0 to 5 there is one tick at the start and one per count, 6 in all, and a second
  // poll on the same count reports none, so the loop ends even when a tick is shorter than a
  // count.
  clock.set(5);
  EXPECT_EQ(timer.Poll(), 6);
  EXPECT_EQ(timer.Poll(), 0);
}

class IntervalTimerTest : public ::testing::Test {
 protected:
  ManualClock clock{1000};
};

TEST_F(IntervalTimerTest, DisarmedUntilArmedWithAPositivePeriod) {
  CIntervalTimer timer;
  clock.advanceSeconds(10);
  EXPECT_EQ(timer.Poll(nullptr), 0);
  // A period of zero or less arms nothing: the disarmed timer stays finished.
  timer.Arm(0.0f, CIntervalTimer::kRepeat);
  timer.Arm(-3.0f, CIntervalTimer::kRepeat);
  EXPECT_EQ(timer.Poll(nullptr), 0);
  EXPECT_TRUE(timer.IsFinished());

  timer.Arm(30.0f, CIntervalTimer::kOneShot);
  timer.Arm(0.0f, CIntervalTimer::kRepeat);  // leaves the armed one-shot as it was
  EXPECT_EQ(timer.Poll(nullptr), 0);
  // Thirty ticks of 1/30 s is just over one second, so 1001 counts at 1000 per second fire the
  // one-shot, which is then finished.
  clock.advance(1001);
  EXPECT_EQ(timer.Poll(nullptr), 1);
  EXPECT_TRUE(timer.IsFinished());
}

TEST_F(IntervalTimerTest, RepeatMeasuresEachIntervalFromThePollAfterFiring) {
  CIntervalTimer timer;
  timer.Arm(30.0f, CIntervalTimer::kRepeat);  // 30 x 0.033333335 s, just over one second
  EXPECT_EQ(timer.Poll(nullptr), 0);           // the interval starts here
  clock.advance(1000);
  EXPECT_EQ(timer.Poll(nullptr), 0);
  clock.advance(1);
  double overshoot = -1.0;
  // One count past the period at 1000 counts per second gives an overshoot of 0.001 s.
  EXPECT_EQ(timer.Poll(&overshoot), 1);
  EXPECT_NEAR(overshoot, 0.001, 1e-6);

  clock.advance(500);                 // not counted: the next interval starts at this poll
  EXPECT_EQ(timer.Poll(nullptr), 0);
  clock.advance(1000);
  EXPECT_EQ(timer.Poll(nullptr), 0);
  clock.advance(1);
  EXPECT_EQ(timer.Poll(nullptr), 1);
  EXPECT_FALSE(timer.IsFinished());
}

TEST_F(IntervalTimerTest, OneShotFiresOnceUntilArmedAgain) {
  CIntervalTimer timer;
  // Three ticks is 0.1 s, so 0.2 s later the one-shot fires, then stays silent until armed again.
  timer.Arm(3.0f, CIntervalTimer::kOneShot);
  timer.Poll(nullptr);
  clock.advanceSeconds(0.2);
  EXPECT_EQ(timer.Poll(nullptr), 1);
  for (int i = 0; i < 3; ++i) {
    clock.advanceSeconds(1);
    EXPECT_EQ(timer.Poll(nullptr), 0);
  }
  timer.Arm(3.0f, CIntervalTimer::kOneShot);
  timer.Poll(nullptr);
  clock.advanceSeconds(0.2);
  EXPECT_EQ(timer.Poll(nullptr), 1);
}

TEST_F(IntervalTimerTest, ThreeSecondOneShotPausedForTwoSecondsFiresOnceAtFive) {
  CIntervalTimer timer;
  // Ninety ticks is 3 s; the 2 s spent paused do not count, so it fires only 5 s after the start,
  // 0.01 s late.
  timer.Arm(90.0f, CIntervalTimer::kOneShot);
  EXPECT_EQ(timer.Poll(nullptr), 0);
  clock.advanceSeconds(1);
  timer.Pause();
  clock.advanceSeconds(2);
  EXPECT_EQ(timer.Poll(nullptr), 0) << "paused";
  timer.Resume();
  clock.advanceSeconds(1.99);
  EXPECT_EQ(timer.Poll(nullptr), 0);
  clock.advanceSeconds(0.02);  // 5.01 s after the start
  double overshoot = 0.0;
  EXPECT_EQ(timer.Poll(&overshoot), 1);
  EXPECT_NEAR(overshoot, 0.01, 1e-6);
  clock.advanceSeconds(10);
  EXPECT_EQ(timer.Poll(nullptr), 0);
}

TEST_F(IntervalTimerTest, StopDisarmsButLeavesThePause) {
  CIntervalTimer timer;
  timer.Arm(30.0f, CIntervalTimer::kRepeat);
  timer.Poll(nullptr);
  timer.Pause();
  // Stop clears the arming but not the pause, so the timer armed next starts out paused.
  timer.Stop();
  EXPECT_TRUE(timer.IsPaused());
  EXPECT_TRUE(timer.IsFinished());
  timer.Arm(30.0f, CIntervalTimer::kRepeat);
  clock.advanceSeconds(5);
  EXPECT_EQ(timer.Poll(nullptr), 0) << "still paused";
  timer.Resume();  // the pause outlived the Stop, so its 5 s are taken off the new interval
  EXPECT_EQ(timer.Poll(nullptr), 0);
  clock.advanceSeconds(1.01);
  EXPECT_EQ(timer.Poll(nullptr), 0);
  clock.advanceSeconds(5);
  EXPECT_EQ(timer.Poll(nullptr), 1);
}

}  // namespace
