// Joystick records as the core keeps them. Internal to the engine.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/qx_joystick.h"
#include "platform/joystick.h"

struct QxKeyRecord;

constexpr int kQxJoystickCodes = 36;
constexpr int kQxJoystickXNegative = 32;
constexpr int kQxJoystickXPositive = 33;
constexpr int kQxJoystickYNegative = 34;
constexpr int kQxJoystickYPositive = 35;

struct QxJoystick {
  std::int32_t xWasNegative = 0;  // the last non-zero x was negative
  std::int32_t yWasNegative = 0;
  std::int32_t pressed[kQxJoystickCodes] = {};
  QxKeyRecord* keys[kQxJoystickCodes] = {};  // null = unbound
  std::unique_ptr<platform::JoystickDevice> device;
};

// Binds joystick code `code` of joystick `index` to the key record of virtual key `key`,
// which must have been bound (QxKeyBind); key -1 unbinds. 1 on success.
int QxJoystickBindKey(int index, int code, int key);
// Re-acquires every joystick (the application was activated).
void QxJoystickAcquireAll();
// Releases and frees every joystick of the world; count 0.
void QxJoystickReleaseAll();
