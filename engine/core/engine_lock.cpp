/*
 * One recursive mutex, built on the first call and shared by every caller.
 */
#include "engine/core/engine_lock.h"

std::recursive_mutex& QxEngineMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
