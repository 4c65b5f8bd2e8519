/*
 * Exercises engine start-up and the timer slots through the public Qx functions. Each test builds
 * its own EngineSession or headless platform and leaves the process as it found it. The TimerSlots
 * fixture records, in a file-level vector that SetUp clears, the period count each slot callback
 * receives. It moves a manual platform clock in whole counter ticks, so due times can be traced
 * exactly. Other tests check what QxEngineInit leaves in g_world, how failures show up as captured
 * message boxes, the axis table, error box formatting and the argument cap of QxAppEntry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/axis_table.h"
#include "engine/core/timer_slots.h"
#include "engine/core/world.h"
#include "engine_session.h"
#include "platform/clock.h"

using testing_support::EngineSession;
using testing_support::MessageBoxCapture;

namespace {

// Shared by every recording callback below. Each call appends the period count the slot passed, so
// order and counts compare as one vector.
std::vector<int> slotCalls;
void recordPeriods(int periods) { slotCalls.push_back(periods); }

// One timer period in counter ticks for a slot set at 30 calls per second: the counter frequency
// divided by 30.
double period() { return static_cast<double>(QxCounterFrequency()) / 30.0; }
void advancePeriods(double periods) {
  // Rounds up, so advancing 1.0 period lands at or just past the due time and never one tick short
  // of it.
  platform::advanceManualClock(static_cast<std::int64_t>(std::ceil(periods * period())));
}

class TimerSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    slotCalls.clear();
    // Stops the test when the session failed to start, so no slot call runs without a world.
    ASSERT_TRUE(engine.started);
  }
  EngineSession engine;
};

TEST_F(TimerSlots, RestartCallsWithOneThenCatchUpCountsPeriods) {
  // Slot 1 at 30 per second with catch-up on. The first run only restarts it and calls it with 1.
  QxTimerSet(1, 30.0f, recordPeriods, 1);
  QxTimerRunSlots();                 // restart: 1, next due one period ahead
  QxTimerRunSlots();                 // not due yet
  advancePeriods(1.0);
  QxTimerRunSlots();                 // due: 1
  advancePeriods(3.5);               // 2.5 periods past due
  // The due points at periods 2, 3 and 4 have all passed by period 4.5. The callback gets one call
  // with 3, not three calls.
  QxTimerRunSlots();                 // 3
  EXPECT_EQ(slotCalls, (std::vector<int>{1, 1, 3}));
  // The next due time moved three periods; half a period later nothing is due.
  advancePeriods(0.4);
  QxTimerRunSlots();
  EXPECT_EQ(slotCalls.size(), 3u);
}

// At 601 periods behind, the slot is called with 3 and flagged to restart. The next run calls it
// with 1, clears restart and sets the next due time one period from now.
TEST_F(TimerSlots, FarBehindCallsThreeThenRestarts) {
  QxTimerSet(2, 30.0f, recordPeriods, 1);
  QxTimerRunSlots();
  advancePeriods(601.0);
  QxTimerRunSlots();
  QxTimerRunSlots();
  EXPECT_EQ(slotCalls, (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(QxTimerSlots()[2].restart, 0);
  EXPECT_DOUBLE_EQ(QxTimerSlots()[2].nextDue, QxTimeNow() + period());
}

// Moving the clock 1000 ticks back puts now before the slot's last time. That run calls nothing
// and sets restart, and the following run calls with 1, as after a fresh set.
TEST_F(TimerSlots, BackwardClockRestarts) {
  QxTimerSet(3, 30.0f, recordPeriods, 1);
  QxTimerRunSlots();
  platform::advanceManualClock(-1000);
  QxTimerRunSlots();
  EXPECT_EQ(QxTimerSlots()[3].restart, 1);
  QxTimerRunSlots();
  EXPECT_EQ(slotCalls, (std::vector<int>{1, 1}));
}

// With catch-up 0 the slot ignores the clock and is called with 1 on every run.
TEST_F(TimerSlots, SlotWithoutCatchUpRunsEveryPass) {
  QxTimerSet(0, 30.0f, recordPeriods, 0);
  for (int i = 0; i < 4; ++i) QxTimerRunSlots();
  EXPECT_EQ(slotCalls, (std::vector<int>{1, 1, 1, 1}));
}

// Indices 8 and -1 fall outside the slot table, so neither set stores the callback and the run
// calls nothing.
TEST_F(TimerSlots, SlotEightIsIgnored) {
  QxTimerSet(8, 30.0f, recordPeriods, 0);
  QxTimerSet(-1, 30.0f, recordPeriods, 0);
  QxTimerRunSlots();
  EXPECT_TRUE(slotCalls.empty());
}

TEST_F(TimerSlots, RunWithoutTimersOnlyMarksRestart) {
  QxTimerSet(4, 30.0f, [](int) { QxEngineSetQuit(1); }, 1);
  // Cleared by hand, so the check below shows the run set it again. The posted quit ends
  // QxEngineRun before the callback can quit it.
  QxTimerSlots()[4].restart = 0;
  platform::postQuitMessage(0);
  QxEngineRun(0);
  for (const auto& slot : QxTimerSlots()) EXPECT_EQ(slot.restart, 1);
}

TEST_F(TimerSlots, LostFocusStopsSlotsAndRegainedFocusRestartsThem) {
  QxTimerSet(1, 30.0f, recordPeriods, 1);
  QxTimerSet(5, 30.0f, [](int) { QxEngineSetQuit(1); }, 0);
  platform::headless::inject(QxAppGetWindow(), platform::msg::KillFocus, 0, 0);
  QxAppPumpMessages();
  // Inactive: the loop spins without timers until the quit arrives.
  platform::postQuitMessage(0);
  QxEngineRun(1);
  EXPECT_TRUE(slotCalls.empty());
  EXPECT_EQ(QxTimerSlots()[1].restart, 1);
  // The first run left the quit flag set; clearing it lets the second run service the slots.
  QxEngineSetQuit(0);
  platform::headless::inject(QxAppGetWindow(), platform::msg::SetFocus, 0, 0);
  QxEngineRun(1);  // slot 5 quits on its first call; slot 1 was called first with 1
  EXPECT_EQ(slotCalls, (std::vector<int>{1}));
}

// A second init on a running engine returns 1 and keeps the existing state: the Z binding and the
// session's title survive.
TEST(EngineStart, SecondInitReturnsOneWithoutClearing) {
  EngineSession engine;
  ASSERT_TRUE(engine.started);
  QxKeyBind('Z', nullptr, 0);
  EXPECT_EQ(QxEngineInit(1, "again", 320, 200, 16), 1);
  EXPECT_NE(g_world->keys['Z'], nullptr);
  EXPECT_STREQ(g_world->title, "Engine test");
}

TEST(EngineStart, InitRefusedWhileQuitting) {
  // Cleared afterwards so later tests in this process do not start quitting.
  QxEngineSetQuit(1);
  EXPECT_EQ(QxEngineInit(1, "x", 640, 480, 16), 0);
  QxEngineSetQuit(0);
}

TEST(EngineStart, WorldStartsWithItsDefaults) {
  EngineSession engine;
  ASSERT_NE(g_world, nullptr);
  EXPECT_EQ(g_world->compositionSwitch, 1);
  EXPECT_EQ(g_world->screenWidth, 640);
  EXPECT_EQ(g_world->screenHeight, 480);
  EXPECT_EQ(g_world->colour.r, 180);
  EXPECT_FLOAT_EQ(g_world->compositionOpacity, 1.0f);
  EXPECT_FLOAT_EQ(g_world->fogStart, 50.0f);
  EXPECT_FLOAT_EQ(g_world->fogEnd, 200.0f);
  EXPECT_FLOAT_EQ(g_world->fogFactor, 1.0f);
  EXPECT_EQ(g_qx.renderPassSetting, 8);
  EXPECT_EQ(QxTimerSlots()[7].catchUp, 1);
  EXPECT_EQ(QxTimerSlots()[0].catchUp, 0);
}

// Uses no EngineSession, so it installs the headless platform and registers the window class
// itself, then undoes both. A 200-character title is stored as 79 characters.
TEST(EngineStart, LongTitleIsCutToItsField) {
  platform::headless::install();
  QxAppRegisterWindowClass();
  MessageBoxCapture boxes;
  const std::string longTitle(200, 't');
  ASSERT_EQ(QxEngineInit(0, longTitle.c_str(), 640, 480, 16), 1);
  EXPECT_EQ(std::strlen(g_world->title), 79u);
  QxEngineShutdown(1);
  QxEngineSetQuit(0);
  QxAppUnregisterWindowClass();
}

// With no window class registered, window creation fails first and world creation then reports
// W01. Both boxes are captured, and the engine stays not ready.
TEST(EngineStart, MissingWindowClassFailsWithTheWorldMessage) {
  platform::headless::install();
  MessageBoxCapture boxes;
  EXPECT_EQ(QxEngineInit(1, "no class", 640, 480, 16), 0);
  EXPECT_EQ(QxEngineIsReady(), 0);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].text, "Can't create a graphics window");
  EXPECT_EQ(boxes.boxes[1].caption, "Error message");
  EXPECT_EQ(boxes.boxes[1].text, "Can't create the game world (W01)");
}

// The last three cases expect 0: an axis with itself, column index 3 and row index 6.
TEST(EngineStart, AxisTableGivesTheCrossProducts) {
  QxAxisTableFill();
  EXPECT_EQ(QxAxisTableAt(0, 1), 5);  // y x x = -z
  EXPECT_EQ(QxAxisTableAt(1, 0), 2);  // x x y = +z
  EXPECT_EQ(QxAxisTableAt(2, 0), 4);  // x x z = -y
  EXPECT_EQ(QxAxisTableAt(5, 1), 3);
  EXPECT_EQ(QxAxisTableAt(0, 0), 0);
  EXPECT_EQ(QxAxisTableAt(0, 3), 0);
  EXPECT_EQ(QxAxisTableAt(6, 0), 0);
}

// A 1000-character message is cut to 255 characters and the engine stays ready. A fatal message
// formats its arguments, uses its own caption and leaves the engine not ready and quitting.
TEST(ErrorBoxes, FormatWithinTheirBufferAndFatalShutsDown) {
  EngineSession engine;
  const std::string huge(1000, 'x');
  QxErrorBox("%s", huge.c_str());
  ASSERT_EQ(engine.boxes.boxes.size(), 1u);
  EXPECT_EQ(engine.boxes.boxes[0].caption, "Error message");
  EXPECT_EQ(engine.boxes.boxes[0].text.size(), 255u);
  EXPECT_EQ(QxEngineIsReady(), 1);
  QxFatalError("No more node available. (N%02d)", 1);
  ASSERT_EQ(engine.boxes.boxes.size(), 2u);
  EXPECT_EQ(engine.boxes.boxes[1].caption, "Fatal message");
  EXPECT_EQ(engine.boxes.boxes[1].text, "No more node available. (N01)");
  EXPECT_EQ(QxEngineIsReady(), 0);
  EXPECT_EQ(QxEngineIsQuitting(), 1);
}

std::vector<std::string> seenArguments;
// Copies the argument list QxAppEntry passes and returns 0, which QxAppEntry is then expected to
// return.
int recordArguments(int count, char** arguments) {
  seenArguments.assign(arguments, arguments + count);
  return 0;
}

TEST(Entry, ArgumentTableIsCappedAtThirtyTwo) {
  platform::headless::install();
  std::vector<std::string> words{"calvadrine"};
  // The program name plus w0 to w39 makes 41 arguments. Only 32 reach the callback, so the last
  // one seen is w30.
  for (int i = 0; i < 40; ++i) words.push_back(std::string(1, 'w') += std::to_string(i));
  std::vector<const char*> argv;
  for (const auto& w : words) argv.push_back(w.c_str());
  EXPECT_EQ(QxAppEntry(static_cast<int>(argv.size()), argv.data(), recordArguments), 0);
  ASSERT_EQ(seenArguments.size(), 32u);
  EXPECT_EQ(seenArguments[0], "calvadrine");
  EXPECT_EQ(seenArguments[31], "w30");
  // The class is unregistered again, so a second entry can register it.
  EXPECT_TRUE(QxAppRegisterWindowClass());
  QxAppUnregisterWindowClass();
}

}  // namespace
