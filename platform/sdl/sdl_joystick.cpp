/*
 * Exposes SDL joysticks as JoystickDevice objects through a JoystickSource. The source and each
 * opened device hold their own reference on SDL's joystick subsystem, so the subsystem stays
 * initialised while any of them lives. Each read polls SDL and fills two axes and a button mask.
 */
#include <SDL.h>

#include <algorithm>

#include "platform/joystick.h"

namespace platform {
namespace {

// Each object holds a reference on SDL's joystick subsystem, so devices outlive the source.
struct SubsystemReference {
  // True only when SDL_InitSubSystem reports success (0); only then does the destructor release
  // the reference.
  bool held = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  ~SubsystemReference() {
    if (held) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
};

class SdlJoystick final : public JoystickDevice {
 public:
  explicit SdlJoystick(SDL_Joystick* joystick) : joystick_(joystick) {}
  ~SdlJoystick() override { SDL_JoystickClose(joystick_); }

 protected:
  // A detached device reports InputLost. Axis -32768 divides to slightly below -1, so it is
  // clamped to -1. Absent axes read 0.
  JoystickResult readRaw(float axes[2], std::uint32_t& buttons) override {
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joystick_)) return JoystickResult::InputLost;
    const int axisCount = SDL_JoystickNumAxes(joystick_);
    for (int i = 0; i < 2; ++i)
      axes[i] = i < axisCount ? std::max(-1.0f, SDL_JoystickGetAxis(joystick_, i) / 32767.0f) : 0.0f;
    // At most 32 buttons, one bit each in the 32-bit mask.
    const int buttonCount = std::min(32, SDL_JoystickNumButtons(joystick_));
    buttons = 0;
    for (int b = 0; b < buttonCount; ++b)
      if (SDL_JoystickGetButton(joystick_, b)) buttons |= 1u << b;
    return JoystickResult::Ok;
  }

 private:
  SubsystemReference subsystem_;
  SDL_Joystick* joystick_;
};

class SdlSource final : public JoystickSource {
 public:
  // SDL_NumJoysticks is negative on error; that is reported as no devices.
  int count() override { return std::max(0, SDL_NumJoysticks()); }
  std::unique_ptr<JoystickDevice> open(int index) override {
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) return nullptr;
    return std::make_unique<SdlJoystick>(joystick);
  }
  SubsystemReference subsystem;
};

}  // namespace

std::unique_ptr<JoystickSource> makeSdlJoystickSource() {
  auto source = std::make_unique<SdlSource>();
  // The subsystem failed to start, so no source is returned; destroying it releases nothing.
  if (!source->subsystem.held) return nullptr;
  return source;
}

}  // namespace platform
