#include "engine/core/joystick.h"

#include "engine/core/world.h"

// No joystick device layer exists yet: the input system "opens" with no joystick attached.
int QxJoystickInit() {
  if (!g_world) return 0;
  g_world->joystickCount = 0;
  return 1;
}
void QxJoystickAcquireAll() {}
void QxJoystickPollAll() {}
void QxJoystickReleaseAll() {
  if (g_world) g_world->joystickCount = 0;
}
