/*
 * Tests how joystick axes and buttons become bound key events, using a fake device table that the
 * platform reads when the engine opens devices. The fixture declares the table before the session,
 * so the fake stick exists at start-up and outlives the engine. SetUp binds Left, Right and Space
 * to a recording handler and maps the X axis sides and button 3 onto them. It then polls once to
 * acquire. Each test changes the fake stick and polls, then reads the recorded strings and
 * QxKeyIsDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/joystick.h"
#include "engine/core/world.h"
#include "engine_session.h"
#include "platform/joystick.h"
#include "platform/keys.h"

using testing_support::EngineSession;

namespace {

std::vector<std::string> calls;
// Records each call as the key code and a direction, such as "37 down", so sequences compare as
// string vectors.
void handler(int key, int down) { calls.push_back(std::to_string(key) + (down ? " down" : " up")); }

// The fake devices are in place before the engine starts and opens them.
struct FakeTable {
  // Replaces the platform's fake devices on construction and empties them on destruction, so no
  // device carries into the next test.
  explicit FakeTable(std::vector<platform::FakeJoystick> devices) { platform::fakeJoysticks() = std::move(devices); }
  ~FakeTable() { platform::fakeJoysticks().clear(); }
};

class Joystick : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    ASSERT_TRUE(engine.started);
    ASSERT_EQ(g_world->joystickCount, 1);
    QxKeyBind(platform::vk::Left, handler, 0);
    QxKeyBind(platform::vk::Right, handler, 0);
    // Space is bound with 1 as its last argument, which the button test shows as a call on every
    // poll while held. Left and Right use 0.
    QxKeyBind(platform::vk::Space, handler, 1);
    ASSERT_EQ(QxJoystickBindKey(0, kQxJoystickXNegative, platform::vk::Left), 1);
    ASSERT_EQ(QxJoystickBindKey(0, kQxJoystickXPositive, platform::vk::Right), 1);
    ASSERT_EQ(QxJoystickBindKey(0, 3, platform::vk::Space), 1);
    QxJoystickPoll(0);  // not acquired yet: acquires
    ASSERT_TRUE(calls.empty());
  }

  static platform::FakeJoystick& stick() { return platform::fakeJoysticks()[0]; }

  FakeTable table{{platform::FakeJoystick{}}};
  EngineSession engine;
};

TEST_F(Joystick, HoldingADirectionPressesOnceAndCentringReleases) {
  // Full left travel. The first poll presses Left; the second sees it still held and adds no call.
  stick().x = -32767;
  QxJoystickPoll(0);
  QxJoystickPoll(0);
  EXPECT_EQ(QxKeyIsDown(platform::vk::Left), 1);
  stick().x = 0;
  QxJoystickPoll(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"37 down", "37 up"}));
  EXPECT_EQ(QxKeyIsDown(platform::vk::Left), 0);
}

TEST_F(Joystick, TheDeadZoneReadsAsCentred) {
  stick().x = 12000;  // under half the travel
  QxJoystickPoll(0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Joystick, SwitchingSidesClearsTheOppositeWithoutItsRelease) {
  // Going straight from one side to the other presses Right and marks Left up without calling
  // Left's handler. Centring then releases Right, the side last pressed.
  stick().x = -32767;
  QxJoystickPoll(0);
  stick().x = 32767;
  QxJoystickPoll(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"37 down", "39 down"}));
  EXPECT_EQ(QxKeyIsDown(platform::vk::Left), 0);
  EXPECT_EQ(QxKeyIsDown(platform::vk::Right), 1);
  stick().x = 0;  // the memory names the positive side now
  QxJoystickPoll(0);
  EXPECT_EQ(calls.back(), "39 up");
}

TEST_F(Joystick, AButtonWithAutoRepeatCallsOnEveryPoll) {
  stick().buttons = 1u << 3;
  QxJoystickPoll(0);
  QxJoystickPoll(0);
  stick().buttons = 0;
  QxJoystickPoll(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"32 down", "32 down", "32 up"}));
}

TEST_F(Joystick, LostInputIsAcquiredAgainAtTheNextPoll) {
  // With input lost, the poll acquires again and returns without reading, so the held button shows
  // only on the next poll.
  stick().buttons = 1u << 3;
  stick().loseInput = true;
  QxJoystickPoll(0);  // lost: acquires again, reads nothing
  EXPECT_TRUE(calls.empty());
  QxJoystickPoll(0);
  EXPECT_EQ(calls, std::vector<std::string>{"32 down"});
}

TEST_F(Joystick, BindingNeedsABoundKeyAndAValidCode) {
  // Refused: code 36, a key with no binding, and joystick 1, past the single opened device.
  // Binding a side to -1 succeeds and unmaps it, so full left then calls nothing.
  EXPECT_EQ(QxJoystickBindKey(0, 36, platform::vk::Left), 0);
  EXPECT_EQ(QxJoystickBindKey(0, 5, 'Q'), 0);  // no key record for Q
  EXPECT_EQ(QxJoystickBindKey(1, 5, platform::vk::Left), 0);
  EXPECT_EQ(QxJoystickBindKey(0, kQxJoystickXNegative, -1), 1);
  stick().x = -32767;
  QxJoystickPoll(0);
  EXPECT_TRUE(calls.empty());
}

TEST(JoystickInit, KeepsEightSkipsRefusalsAndStopsAtRefusedSettings) {
  std::vector<platform::FakeJoystick> devices(11);
  // Of eleven devices, the second refuses to open and is skipped, and the eleventh refuses its
  // settings.
  devices[1].refuseOpen = true;
  devices[10].refuseSettings = true;
  FakeTable table{devices};
  {
    EngineSession engine;
    ASSERT_TRUE(engine.started);
    EXPECT_EQ(g_world->joystickCount, 8);  // ten opened, the ninth and tenth ignored
    EXPECT_EQ(g_qx.joysticksPresent, 1);
  }
  // devices is a copy, so the changed list must be assigned back to the platform's table before
  // the next session opens it.
  devices.assign(4, {});
  devices[1].refuseSettings = true;
  platform::fakeJoysticks() = devices;
  {
    EngineSession engine;
    EXPECT_EQ(g_world->joystickCount, 1);  // opening stopped at the second
  }
}

}  // namespace
