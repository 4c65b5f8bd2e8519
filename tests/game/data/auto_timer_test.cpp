/*
 * Checks a set of one-shot timers. Once Update has started their interval against a manual clock,
 * each runs the scene event at firstEvent plus the number read from its name, then frees its slot.
 * Ticks work out at 30 per second here, so 90 ticks pass between 2.9 and 3.1 seconds. Paused time
 * is left out, timers that run out together fire in slot order, and adds beyond kSlotCount are
 * counted but never armed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/auto_timer_set.h"
#include "game_object_fixture.h"
#include "manual_clock.h"

using game::CAutoTimerSet;

namespace {

class AutoTimers : public data_test::GameObjectTest {
 protected:
  void SetUp() override {
    GameObjectTest::SetUp();
    // With the first event at 400, a timer named 12 runs event 412.
    game->firstEvent = 400;
  }
  // Lets the seconds pass, then updates the set.
  void after(double seconds) {
    clock.advanceSeconds(seconds);
    timers.Update();
  }

  testing_support::ManualClock clock{3000};
  CAutoTimerSet timers;
};

TEST_F(AutoTimers, ATimerFiresItsEventOnceAfterItsTicks) {
  timers.AddTimer("12", 90);
  EXPECT_EQ(timers.LastTicks(), 90);
  EXPECT_EQ(timers.StartedCount(), 1);
  EXPECT_EQ(timers.Name(0), "AUTO12");
  timers.Update();  // the interval starts at the first update
  after(2.9);
  EXPECT_EQ(RunsOfEventNumber(412), 0);
  after(0.2);
  EXPECT_EQ(RunsOfEventNumber(412), 1);  // the scene's event 12
  EXPECT_EQ(timers.StartedCount(), 0);
  EXPECT_FALSE(timers.IsUsed(0));
  EXPECT_EQ(timers.Name(0), "");
  after(10);
  EXPECT_EQ(RunsOfEventNumber(412), 1);
}

TEST_F(AutoTimers, PausedTimeDoesNotCount) {
  timers.AddTimer("5", 90);
  timers.Update();
  after(1);
  timers.PauseTimer(0);
  after(5);
  timers.ResumeTimer(0);
  // Running time is 1 plus 1.9 seconds, 2.9 in all, because the five paused seconds do not count;
  // 0.2 more passes the 3 seconds of 90 ticks.
  after(1.9);
  EXPECT_EQ(RunsOfEventNumber(405), 0);
  after(0.2);
  EXPECT_EQ(RunsOfEventNumber(405), 1);
}

TEST_F(AutoTimers, TimersRunningOutTogetherFireLowerSlotFirst) {
  timers.AddTimer("7", 60);
  timers.AddTimer("3", 30);
  timers.Update();
  after(2.5);
  EXPECT_EQ(RunsOfEventNumber(407), 1);
  EXPECT_EQ(RunsOfEventNumber(403), 1);
  // The last cut-scene event belongs to slot 1's event 403, so slot 0's 407 ran first within the
  // same update.
  EXPECT_EQ(game->eventRunner->cutSceneEvent, 403 - 1);  // the last to start
  timers.AddTimer("1", 30);
  EXPECT_EQ(timers.Name(0), "AUTO1");  // the lowest free slot again
}

TEST_F(AutoTimers, ATenthTimerIsCountedButNotArmed) {
  for (int i = 0; i < CAutoTimerSet::kSlotCount; ++i) timers.AddTimer(std::to_string(i), 30);
  timers.AddTimer("99", 30);
  timers.AddTimer(std::nullopt, 30);  // no text: nothing armed either
  EXPECT_EQ(timers.StartedCount(), 11);
  timers.Update();
  after(1.1);
  for (int i = 0; i < CAutoTimerSet::kSlotCount; ++i) EXPECT_EQ(RunsOfEventNumber(400 + i), 1) << i;
  EXPECT_EQ(RunsOfEventNumber(499), 0);
  // The last run belongs to event 408, the highest slot. StartedCount drops only by the nine
  // timers that fired, leaving the two unarmed adds counted.
  EXPECT_EQ(game->eventRunner->cutSceneEvent, 408 - 1);
  EXPECT_EQ(timers.StartedCount(), 2);
}

TEST_F(AutoTimers, NamesAreReadAsTheirNumbers) {
  game->firstEvent = 10;
  timers.AddTimer("abc", 30);  // no digits: the scene's first event
  timers.AddTimer(" 10x", 30);
  timers.AddTimer("99999999999999", 30);  // the largest int: 10 + 65535 at 16 bits
  timers.Update();
  after(1.1);
  EXPECT_EQ(RunsOfEventNumber(10), 1);
  EXPECT_EQ(RunsOfEventNumber(20), 1);
  EXPECT_EQ(RunsOfEventNumber(9), 1);
}

TEST_F(AutoTimers, PausingASlotOutsideTheSetDoesNothing) {
  timers.AddTimer("1", 30);
  timers.Update();
  timers.PauseTimer(9);
  timers.PauseTimer(-1);
  timers.ResumeTimer(9);
  after(1.1);
  EXPECT_EQ(RunsOfEventNumber(401), 1);
}

TEST(AutoTimersWithoutGame, StillFreeTheirSlots) {
  testing_support::ManualClock clock(3000);
  CAutoTimerSet timers;
  timers.AddTimer("1", 30);
  timers.Update();
  clock.advanceSeconds(1.1);
  timers.Update();
  EXPECT_FALSE(timers.IsUsed(0));
  EXPECT_EQ(timers.StartedCount(), 0);
}

}  // namespace
