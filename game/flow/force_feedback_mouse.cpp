/*
 * Drives a force-feedback mouse through a device made by a factory, falling back to a device that
 * never starts. Init makes and starts the device once and sets the state that Play reads. Play
 * reuses the first effect not reported playing, or asks the device for a new one, then starts it.
 * Release, run by the destructor, stops every effect before dropping the effects and the device.
 */
#include "game/flow/force_feedback_mouse.h"

namespace game {

namespace {
// This machine has no force-feedback mouse: the device never starts.
class AbsentForceMouseDevice : public ForceMouseDevice {
 public:
  bool Initialize(platform::WindowHandle) override { return false; }
  std::unique_ptr<ForceMouseEffect> CreatePeriodicEffect(int, int, int) override { return nullptr; }
};
}  // namespace

ForceMouse::ForceMouse(DeviceFactory factory) : factory_(std::move(factory)) {
  if (!factory_) factory_ = [] { return std::make_unique<AbsentForceMouseDevice>(); };
}

ForceMouse::~ForceMouse() { Release(); }

void ForceMouse::Release() {
  for (auto& effect : effects_) effect->Stop();
  effects_.clear();
  device_.reset();
}

int ForceMouse::Init(platform::WindowHandle window) {
  if (device_) return -3;
  device_ = factory_();
  if (device_ && device_->Initialize(window)) {
    state_ = 1;
    return 0;
  }
  device_.reset();
  state_ = -1;
  return -1;
}

int ForceMouse::Play(int strength, int period, int duration) {
  if (state_ == -1) return -2;
  if (state_ == 0) return -3;
  ForceMouseEffect* chosen = nullptr;
  for (auto& effect : effects_) {
    unsigned status = 0;
    // An effect whose status cannot be read is passed over like a playing one, so it is never
    // reused.
    if (!effect->GetStatus(&status) || (status & kPlayingBit)) continue;
    effect->ChangeParameters(strength, period, duration);
    chosen = effect.get();
    break;
  }
  if (!chosen) {
    std::unique_ptr<ForceMouseEffect> created = device_->CreatePeriodicEffect(strength, period, duration);
    if (!created) return -1;
    chosen = created.get();
    effects_.push_back(std::move(created));
  }
  chosen->Start();
  return 0;
}

ForceMouse& TheForceMouse() {
  static ForceMouse mouse;
  return mouse;
}

}  // namespace game
