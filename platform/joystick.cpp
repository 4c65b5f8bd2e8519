/*
 * Maps raw stick readings onto caller-set axis ranges with a per-axis dead zone, and offers a fake
 * joystick source driven by a table that tests fill. JoystickDevice keeps the ranges, dead zones
 * and acquisition state, while subclasses supply readRaw, refusesSettings and canAcquire. A poll
 * runs only after acquire and drops the acquisition on lost input. The fake devices look up their
 * table entry by index on every call, so table edits show at the next poll.
 */
#include "platform/joystick.h"

#include <cmath>

#include "platform/device_choice.h"

namespace platform {

bool JoystickDevice::setAxisRange(int axis, int minimum, int maximum) {
  // Only axes 0 and 1 exist. A range with minimum equal to maximum is allowed, and every reading
  // then maps to that value.
  if (axis < 0 || axis > 1 || minimum > maximum || refusesSettings()) return false;
  axes_[axis].minimum = minimum;
  axes_[axis].maximum = maximum;
  return true;
}

bool JoystickDevice::setDeadZone(int axis, int tenThousandths) {
  if (axis < 0 || axis > 1 || tenThousandths < 0 || tenThousandths > 10000 || refusesSettings()) return false;
  // 2500 ten-thousandths becomes 0.25 of the travel.
  axes_[axis].deadZone = static_cast<float>(tenThousandths) / 10000.0f;
  return true;
}

JoystickResult JoystickDevice::acquire() {
  if (!canAcquire()) return JoystickResult::Failed;
  acquired_ = true;
  return JoystickResult::Ok;
}

JoystickResult JoystickDevice::poll(JoystickState& state) {
  if (!acquired_) return JoystickResult::NotAcquired;
  float raw[2] = {0.0f, 0.0f};
  std::uint32_t buttons = 0;
  const JoystickResult result = readRaw(raw, buttons);
  // After lost input, polls return NotAcquired until acquire succeeds again.
  if (result == JoystickResult::InputLost) acquired_ = false;
  if (result != JoystickResult::Ok) return result;
  std::int32_t* values[2] = {&state.x, &state.y};
  for (int i = 0; i < 2; ++i) {
    const Axis& axis = axes_[i];
    // Inside the dead zone the stick reads as centred; beyond it the rest of the travel
    // spans the whole half-range.
    const float travel = std::fabs(raw[i]);
    float scaled = 0.0f;
    // A dead zone of 1.0 keeps every reading centred and avoids dividing by zero. Example: dead
    // zone 0.25 and raw 0.5 give 0.25 / 0.75 = 0.333; on the default range that is -0.5 + 0.333 *
    // 32767.5, which rounds to 10922.
    if (travel > axis.deadZone && axis.deadZone < 1.0f)
      scaled = std::copysign(std::fmin(1.0f, (travel - axis.deadZone) / (1.0f - axis.deadZone)), raw[i]);
    const float centre = (static_cast<float>(axis.minimum) + static_cast<float>(axis.maximum)) * 0.5f;
    const float half = (static_cast<float>(axis.maximum) - static_cast<float>(axis.minimum)) * 0.5f;
    *values[i] = static_cast<std::int32_t>(std::lround(centre + scaled * half));
  }
  // Bit b of the raw mask sets button b to 0x80, and a clear bit sets it to 0.
  for (int b = 0; b < 32; ++b) state.buttons[b] = (buttons >> b & 1u) ? 0x80 : 0x00;
  return JoystickResult::Ok;
}

std::vector<FakeJoystick>& fakeJoysticks() {
  static std::vector<FakeJoystick> table;
  return table;
}

namespace {

class FakeDevice final : public JoystickDevice {
 public:
  explicit FakeDevice(std::size_t index) : index_(index) {}

 protected:
  JoystickResult readRaw(float axes[2], std::uint32_t& buttons) override {
    auto& table = fakeJoysticks();
    // A device whose table entry was removed reads as lost input.
    if (index_ >= table.size()) return JoystickResult::InputLost;
    FakeJoystick& fake = table[index_];
    if (fake.loseInput) {
      // Cleared as it fires, so only one poll reports the loss.
      fake.loseInput = false;
      return JoystickResult::InputLost;
    }
    // -32768 / 32767 falls just below -1, so it is clamped to keep the documented -1..1 range.
    axes[0] = std::fmax(-1.0f, static_cast<float>(fake.x) / 32767.0f);
    axes[1] = std::fmax(-1.0f, static_cast<float>(fake.y) / 32767.0f);
    buttons = fake.buttons;
    return JoystickResult::Ok;
  }
  bool refusesSettings() const override {
    return index_ < fakeJoysticks().size() && fakeJoysticks()[index_].refuseSettings;
  }
  bool canAcquire() const override { return index_ < fakeJoysticks().size(); }

 private:
  std::size_t index_;
};

class FakeSource final : public JoystickSource {
 public:
  int count() override { return static_cast<int>(fakeJoysticks().size()); }
  std::unique_ptr<JoystickDevice> open(int index) override {
    if (index < 0 || index >= count() || fakeJoysticks()[static_cast<std::size_t>(index)].refuseOpen) return nullptr;
    return std::make_unique<FakeDevice>(static_cast<std::size_t>(index));
  }
};

}  // namespace

std::unique_ptr<JoystickSource> openJoystickSource() {
  // SDL is tried only when windows are shown; a null SDL source falls back to the fake table.
  if (showsWindows())
    if (auto sdl = makeSdlJoystickSource()) return sdl;
  return std::make_unique<FakeSource>();
}

#ifndef CALVADRINE_HAVE_SDL
// Without SDL built in, openJoystickSource always gives the fake source.
std::unique_ptr<JoystickSource> makeSdlJoystickSource() { return nullptr; }
#endif

}  // namespace platform
