/*
 * Exercises the joystick layer against the headless backend's table of fake devices. A source
 * lists the fakes, opened devices take per-axis range and dead-zone settings, and polling returns
 * state only between acquire and unacquire. A lost device reports that loss once, then counts as
 * unacquired.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/joystick.h"

using platform::JoystickResult;
using platform::JoystickState;

namespace {

class Joysticks : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::install();
    // Two fakes: index 0 opens normally and index 1 refuses, while index 2 lies past the table.
    platform::fakeJoysticks().assign(2, {});
    platform::fakeJoysticks()[1].refuseOpen = true;
  }
  void TearDown() override { platform::fakeJoysticks().clear(); }
};

TEST_F(Joysticks, HeadlessRunsListTheFakeTable) {
  auto source = platform::openJoystickSource();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->count(), 2);
  EXPECT_TRUE(source->open(0));
  EXPECT_FALSE(source->open(1));
  EXPECT_FALSE(source->open(2));
}

TEST_F(Joysticks, RangeAndDeadZoneShapeTheAxes) {
  auto device = platform::openJoystickSource()->open(0);
  for (int axis : {0, 1}) {
    ASSERT_TRUE(device->setAxisRange(axis, -1000, 1000));
    ASSERT_TRUE(device->setDeadZone(axis, 5000));
  }
  ASSERT_EQ(device->acquire(), JoystickResult::Ok);
  struct Case {
    std::int16_t raw;
    std::int32_t expected;
  };
  // With range -1000..1000 and dead zone 5000, raw values of magnitude 16000 read as 0, the
  // extremes reach the range ends, and 24575 lands halfway to 1000, at 500.
  const Case cases[] = {{0, 0}, {16000, 0}, {-16000, 0}, {32767, 1000}, {-32768, -1000}, {24575, 500}};
  for (const Case& c : cases) {
    platform::fakeJoysticks()[0].x = c.raw;
    platform::fakeJoysticks()[0].y = static_cast<std::int16_t>(-c.raw);
    JoystickState state;
    ASSERT_EQ(device->poll(state), JoystickResult::Ok);
    EXPECT_EQ(state.x, c.expected) << c.raw;
    // The y axis is fed the negated raw value, and -(-32768) does not fit in int16_t, so y cannot
    // mirror x in that one case.
    if (c.raw != -32768) {
      EXPECT_EQ(state.y, -c.expected) << c.raw;
    }
  }
  EXPECT_FALSE(device->setDeadZone(2, 100));
  EXPECT_FALSE(device->setAxisRange(0, 5, 4));
}

TEST_F(Joysticks, InputFlowsOnlyWhileAcquired) {
  auto device = platform::openJoystickSource()->open(0);
  JoystickState state;
  EXPECT_EQ(device->poll(state), JoystickResult::NotAcquired);
  device->acquire();
  // Each set button bit becomes the byte 0x80 and each clear bit 0: bits 0 and 31 fill buttons[0]
  // and buttons[31].
  platform::fakeJoysticks()[0].buttons = 0x80000001u;
  ASSERT_EQ(device->poll(state), JoystickResult::Ok);
  EXPECT_EQ(state.buttons[0], 0x80);
  EXPECT_EQ(state.buttons[1], 0x00);
  EXPECT_EQ(state.buttons[31], 0x80);
  // A lost device reports InputLost on one poll, then NotAcquired until acquire is called again.
  platform::fakeJoysticks()[0].loseInput = true;
  EXPECT_EQ(device->poll(state), JoystickResult::InputLost);
  EXPECT_EQ(device->poll(state), JoystickResult::NotAcquired);
  device->acquire();
  EXPECT_EQ(device->poll(state), JoystickResult::Ok);
  device->unacquire();
  EXPECT_EQ(device->poll(state), JoystickResult::NotAcquired);
}

TEST_F(Joysticks, ADeviceMayRefuseItsSettings) {
  platform::fakeJoysticks()[0].refuseSettings = true;
  auto device = platform::openJoystickSource()->open(0);
  EXPECT_FALSE(device->setAxisRange(0, -1000, 1000));
  EXPECT_FALSE(device->setDeadZone(0, 5000));
}

}  // namespace
