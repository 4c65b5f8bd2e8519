// The one engine lock. Presentation, composition and the sprite draw list take it, so that
// the loading animation's second thread can draw and present while the main thread loads.
// It is recursive because those operations call each other (presentation restores sprite
// surfaces; drawing code presents). A thread holding it must never be killed: the loading
// thread is stopped cooperatively. Internal to the engine.
#pragma once

#include <mutex>

std::recursive_mutex& QxEngineMutex();

// Holds the engine lock for its scope.
class QxEngineLock {
 public:
  QxEngineLock() : hold_(QxEngineMutex()) {}

 private:
  std::lock_guard<std::recursive_mutex> hold_;
};
