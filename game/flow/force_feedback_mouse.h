// The force-feedback mouse: makes such a mouse jolt with a periodic effect on field events. The
// device itself sits behind a small interface; this machine has none, so the default device
// fails to start and every Play is refused.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/window.h"

namespace game {

// A periodic effect on the device.
class ForceMouseEffect {
 public:
  virtual ~ForceMouseEffect() = default;
  // The effect's status bits (bit 0: playing); false when the device cannot tell.
  virtual bool GetStatus(unsigned* status) = 0;
  // Strength, period and duration of the effect; false on failure.
  virtual bool ChangeParameters(int strength, int period, int duration) = 0;
  virtual bool Start() = 0;
  virtual void Stop() = 0;
};

class ForceMouseDevice {
 public:
  virtual ~ForceMouseDevice() = default;
  // False when no device answers for the window.
  virtual bool Initialize(platform::WindowHandle window) = 0;
  // A new periodic effect with those values, or null when it cannot be made.
  virtual std::unique_ptr<ForceMouseEffect> CreatePeriodicEffect(int strength, int period, int duration) = 0;
};

class ForceMouse {
 public:
  using DeviceFactory = std::function<std::unique_ptr<ForceMouseDevice>()>;
  static constexpr unsigned kPlayingBit = 1;

  // Without a factory the device of this machine: none.
  explicit ForceMouse(DeviceFactory factory = {});
  // Stops and destroys every effect, then the device.
  ~ForceMouse();
  ForceMouse(const ForceMouse&) = delete;
  ForceMouse& operator=(const ForceMouse&) = delete;

  // -3 when a device exists already; 0 when it started; -1 (device dropped) when it failed.
  int Init(platform::WindowHandle window);
  // -2 after a failed Init, -3 before Init; -1 when a new effect cannot be made; else 0, the
  // first effect that is not playing reused or a new one appended, and started.
  int Play(int strength, int period, int duration);
  // 0 before Init, 1 ready, -1 failed.
  int State() const { return state_; }
  std::size_t EffectCount() const { return effects_.size(); }

 private:
  void Release();

  DeviceFactory factory_;
  std::unique_ptr<ForceMouseDevice> device_;
  std::vector<std::unique_ptr<ForceMouseEffect>> effects_;
  int state_ = 0;
};

// The program's one force-feedback mouse.
ForceMouse& TheForceMouse();

}  // namespace game
