#include <gtest/gtest.h>

#include <vector>

#include "game/data/auto_timer_set.h"
#include "game_object_fixture.h"
#include "manual_clock.h"

using data_test::TriggeredEvent;
using game::CAutoTimerSet;

namespace {

class AutoTimers : public data_test::GameObjectTest {
 protected:
  void SetUp() override {
    GameObjectTest::SetUp();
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
  EXPECT_TRUE(events.empty());
  after(0.2);
  EXPECT_EQ(events, (std::vector<TriggeredEvent>{{6, 412}}));
  EXPECT_EQ(timers.StartedCount(), 0);
  EXPECT_FALSE(timers.IsUsed(0));
  EXPECT_EQ(timers.Name(0), "");
  after(10);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(AutoTimers, PausedTimeDoesNotCount) {
  timers.AddTimer("5", 90);
  timers.Update();
  after(1);
  timers.PauseTimer(0);
  after(5);
  timers.ResumeTimer(0);
  after(1.9);
  EXPECT_TRUE(events.empty());
  after(0.2);
  EXPECT_EQ(events, (std::vector<TriggeredEvent>{{6, 405}}));
}

TEST_F(AutoTimers, TimersRunningOutTogetherFireLowerSlotFirst) {
  timers.AddTimer("7", 60);
  timers.AddTimer("3", 30);
  timers.Update();
  after(2.5);
  EXPECT_EQ(events, (std::vector<TriggeredEvent>{{6, 407}, {6, 403}}));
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
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events.back(), (TriggeredEvent{6, 408}));
  EXPECT_EQ(timers.StartedCount(), 2);
}

TEST_F(AutoTimers, NamesAreReadAsTheirNumbers) {
  game->firstEvent = 65530;
  timers.AddTimer("abc", 30);   // no digits: the scene's first event
  timers.AddTimer(" 10x", 30);  // wraps at 16 bits
  timers.AddTimer("99999999999999", 30);
  timers.Update();
  after(1.1);
  EXPECT_EQ(events, (std::vector<TriggeredEvent>{{6, 65530}, {6, 4}, {6, 65529}}));
}

TEST_F(AutoTimers, PausingASlotOutsideTheSetDoesNothing) {
  timers.AddTimer("1", 30);
  timers.Update();
  timers.PauseTimer(9);
  timers.PauseTimer(-1);
  timers.ResumeTimer(9);
  after(1.1);
  EXPECT_EQ(events.size(), 1u);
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
