/*
 * Maps up to eight joystick devices onto the world's key records. QxJoystickInit opens and
 * configures the attached devices. QxJoystickPoll reads one device and turns each of 32 buttons
 * and the four axis directions (codes 32-35) into press and release calls. Those calls invoke the
 * bound record's handler and keep the joystick's pressed array and the record's pressed flag in
 * step. Lost or unacquired input triggers a re-acquire instead of a read. Bindings point into
 * g_world->keys, so a joystick code shares its record with a keyboard key.
 */
#include "engine/core/joystick.h"

#include "engine/core/world.h"

namespace {

// The index is checked against joystickCount, so a joystick released by QxJoystickRelease is still
// found; callers then test its device.
QxJoystick* joystickAt(int index) {
  if (!QxEngineHasWorld() || index < 0 || index >= g_world->joystickCount) return nullptr;
  return g_world->joysticks[index];
}

void press(QxJoystick& joystick, int code) {
  QxKeyRecord* key = joystick.keys[code];
  // A code already held only repeats the handler, and only when the record has autoRepeat set.
  if (joystick.pressed[code]) {
    if (key && key->autoRepeat && key->handler) key->handler(key->keyCode, 1);
    return;
  }
  if (key) {
    if (key->handler) key->handler(key->keyCode, 1);
    key->pressed = 1;
  }
  if (code >= kQxJoystickXNegative) {
    // The opposite direction of the axis lets go without its release handler.
    const int opposite = code ^ 1;
    joystick.pressed[opposite] = 0;
    if (QxKeyRecord* other = joystick.keys[opposite]) other->pressed = 0;
  }
  joystick.pressed[code] = 1;
}

void release(QxJoystick& joystick, int code) {
  // Codes not held are ignored, so the handler gets down = 0 once per press.
  if (!joystick.pressed[code]) return;
  if (QxKeyRecord* key = joystick.keys[code]) {
    if (key->handler) key->handler(key->keyCode, 0);
    key->pressed = 0;
  }
  joystick.pressed[code] = 0;
}

void axis(QxJoystick& joystick, std::int32_t value, std::int32_t& wasNegative, int negative, int positive) {
  if (value < 0) {
    press(joystick, negative);
    release(joystick, positive);
    wasNegative = 1;
  } else if (value > 0) {
    press(joystick, positive);
    release(joystick, negative);
    wasNegative = 0;
  } else {
    // Zero releases only the direction last held: x = -300 presses code 32, and a later x = 0
    // releases code 32.
    release(joystick, wasNegative ? negative : positive);
  }
}

// Range and dead zone of both axes; false when the device refuses one.
bool configure(platform::JoystickDevice& device) {
  // Axes 0 and 1 each get the range -1000 to 1000 and a dead zone of 5000.
  for (int which : {0, 1})
    if (!device.setAxisRange(which, -1000, 1000) || !device.setDeadZone(which, 5000)) return false;
  return true;
}

}  // namespace

int QxJoystickInit() {
  if (!g_world) return 0;
  g_world->joystickCount = 0;
  auto source = platform::openJoystickSource();
  const int attached = source->count();
  for (int i = 0; i < attached; ++i) {
    auto device = source->open(i);
    if (!device) continue;
    if (!configure(*device)) break;  // stops opening further devices
    // Past eight joysticks, devices are still opened and configured, then dropped when the loop
    // iteration ends.
    if (g_world->joystickCount >= 8) continue;
    auto* joystick = new QxJoystick;
    joystick->device = std::move(device);
    g_world->joysticks[g_world->joystickCount++] = joystick;
  }
  // Returns 1 even when no device was found or configuration stopped the loop.
  return 1;
}

void QxJoystickPoll(int index) {
  QxJoystick* joystick = joystickAt(index);
  if (!joystick || !joystick->device) return;
  platform::JoystickState state;
  const platform::JoystickResult result = joystick->device->poll(state);
  if (result == platform::JoystickResult::InputLost || result == platform::JoystickResult::NotAcquired) {
    // This poll reads nothing; state is read again on the next poll.
    QxJoystickAcquire(index);
    return;
  }
  if (result != platform::JoystickResult::Ok) return;
  axis(*joystick, state.x, joystick->xWasNegative, kQxJoystickXNegative, kQxJoystickXPositive);
  axis(*joystick, state.y, joystick->yWasNegative, kQxJoystickYNegative, kQxJoystickYPositive);
  for (int button = 0; button < 32; ++button) {
    // A button counts as down when its byte has the high bit set.
    if (state.buttons[button] & 0x80)
      press(*joystick, button);
    else
      release(*joystick, button);
  }
}

void QxJoystickPollAll() {
  if (!QxEngineHasWorld()) return;
  for (int i = 0; i < g_world->joystickCount; ++i) QxJoystickPoll(i);
}

int QxJoystickAcquire(int index) {
  QxJoystick* joystick = joystickAt(index);
  if (!joystick || !joystick->device) return 0;
  return joystick->device->acquire() == platform::JoystickResult::Ok ? 1 : 0;
}

void QxJoystickRelease(int index) {
  QxJoystick* joystick = joystickAt(index);
  if (!joystick || !joystick->device) return;
  // The device is destroyed but the record and the count stay, so later polls and acquires of this
  // index do nothing.
  joystick->device->unacquire();
  joystick->device.reset();
}

void QxJoystickAcquireAll() {
  if (!QxEngineHasWorld()) return;
  for (int i = 0; i < g_world->joystickCount; ++i) QxJoystickAcquire(i);
}

void QxJoystickReleaseAll() {
  if (!g_world) return;
  // Walks all eight slots rather than joystickCount.
  for (int i = 0; i < 8; ++i) {
    if (!g_world->joysticks[i]) continue;
    if (g_world->joysticks[i]->device) g_world->joysticks[i]->device->unacquire();
    delete g_world->joysticks[i];
    g_world->joysticks[i] = nullptr;
  }
  g_world->joystickCount = 0;
}

int QxJoystickBindKey(int index, int code, int key) {
  QxJoystick* joystick = joystickAt(index);
  if (!joystick || code < 0 || code >= kQxJoystickCodes || key < -1 || key > 255) return 0;
  if (key == -1) {
    joystick->keys[code] = nullptr;
    return 1;
  }
  // The key must already have a record; otherwise 0 is returned and the old binding stays.
  QxKeyRecord* record = g_world->keys[key];
  if (!record) return 0;
  joystick->keys[code] = record;
  return 1;
}
