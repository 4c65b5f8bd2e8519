// Joysticks: attached devices read as two main axes and 32 buttons. Real devices come
// through SDL when the program shows windows; otherwise (headless runs, tests) they come
// from a table of fake devices that tests fill.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

enum class JoystickResult { Ok, InputLost, NotAcquired, Failed };

struct JoystickState {
  std::int32_t x = 0;  // in the axis range, its centre inside the dead zone
  std::int32_t y = 0;
  std::uint8_t buttons[32] = {};  // high bit set while the button is held
};

class JoystickDevice {
 public:
  virtual ~JoystickDevice() = default;
  // Axis 0 is x, 1 is y. The range maps the stick's travel; false when refused.
  bool setAxisRange(int axis, int minimum, int maximum);
  // The dead zone in ten-thousandths of the travel from the centre; false when refused.
  bool setDeadZone(int axis, int tenThousandths);
  // Input flows only while acquired.
  JoystickResult acquire();
  void unacquire() { acquired_ = false; }
  // Reads the device: NotAcquired before acquire, InputLost when the device went away or
  // input was taken from the program (acquire again).
  JoystickResult poll(JoystickState& state);

 protected:
  // Axes in -1..1, buttons as bits; InputLost drops the acquisition.
  virtual JoystickResult readRaw(float axes[2], std::uint32_t& buttons) = 0;
  virtual bool refusesSettings() const { return false; }
  virtual bool canAcquire() const { return true; }

 private:
  struct Axis {
    int minimum = -32768;
    int maximum = 32767;
    float deadZone = 0.0f;
  };
  Axis axes_[2];
  bool acquired_ = false;
};

// The joysticks attached when it was made.
class JoystickSource {
 public:
  virtual ~JoystickSource() = default;
  virtual int count() = 0;
  // Null when the device cannot be opened. A device outlives its source.
  virtual std::unique_ptr<JoystickDevice> open(int index) = 0;
};

// SDL's joysticks when the program shows windows, else the fake table's.
std::unique_ptr<JoystickSource> openJoystickSource();
// Null when SDL is not built in or its joystick subsystem cannot start.
std::unique_ptr<JoystickSource> makeSdlJoystickSource();

// A fake device for tests; the fake source lists the table's entries in order.
struct FakeJoystick {
  std::int16_t x = 0;  // raw stick position, -32768..32767
  std::int16_t y = 0;
  std::uint32_t buttons = 0;  // bit i: button i held
  bool refuseOpen = false;
  bool refuseSettings = false;  // range and dead zone
  bool loseInput = false;       // the next poll reports lost input
};
std::vector<FakeJoystick>& fakeJoysticks();

}  // namespace platform
