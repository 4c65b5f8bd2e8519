/*
 * Checks per-node stopwatches driven by the manual platform clock. QxNodeStartClock records a
 * start point, and QxNodeGetClock returns the seconds elapsed since it. Destroyed or unknown
 * handles read 0.
 */
#include <gtest/gtest.h>

#include "engine/core/timer_slots.h"
#include "platform/clock.h"
#include "scene_fixture.h"

namespace {

using scene_test::Scene;

// Seconds become counter ticks by multiplying by QxCounterFrequency and truncating. For example,
// 1.5 s at a frequency of 1000 advances 1500 ticks.
void advanceSeconds(double seconds) {
  platform::advanceManualClock(static_cast<std::int64_t>(seconds * static_cast<double>(QxCounterFrequency())));
}

QxNodeHandle box() { return QxBoxCreate(0, nullptr); }

TEST_F(Scene, EachNodeStopwatchCountsSecondsFromItsOwnStart) {
  const QxNodeHandle early = box();
  const QxNodeHandle late = box();
  QxNodeStartClock(early);
  advanceSeconds(1.5);
  QxNodeStartClock(late);
  EXPECT_NEAR(QxNodeGetClock(late), 0.0f, 1e-6f);
  advanceSeconds(0.25);
  // Early has run 1.5 + 0.25 seconds, while late has only seen the last 0.25.
  EXPECT_NEAR(QxNodeGetClock(early), 1.75f, 1e-4f);
  EXPECT_NEAR(QxNodeGetClock(late), 0.25f, 1e-4f);
  QxNodeStartClock(early);  // a restart counts from now
  advanceSeconds(2.0);
  EXPECT_NEAR(QxNodeGetClock(early), 2.0f, 1e-4f);
}

TEST_F(Scene, AnUnknownNodeHasNoStopwatch) {
  const QxNodeHandle node = box();
  QxNodeDestroy(node);
  QxNodeStartClock(node);
  advanceSeconds(1.0);
  EXPECT_EQ(QxNodeGetClock(node), 0.0f);
  EXPECT_EQ(QxNodeGetClock(0x02000FFF), 0.0f);
}

}  // namespace
