/*
 * Holds the single process-wide backend, which is created on the first backend() call. It is SDL
 * unless headless is wanted or makeSdlBackend returns null; otherwise it is headless. setBackend
 * replaces the instance and destroys the old one, so references taken from backend() earlier no
 * longer refer to a live object.
 */
#include "platform/backend.h"

#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

std::unique_ptr<Backend>& current() {
  static std::unique_ptr<Backend> instance;
  return instance;
}

bool wantsHeadless() {
  const char* forced = std::getenv("CALVADRINE_HEADLESS");
  // Any non-empty value not starting with '0' forces headless, for example "1" or "yes". A value
  // of "0" falls through to the display check.
  if (forced && *forced && *forced != '0') return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(x11 && *x11) && !(wayland && *wayland);
}

}  // namespace

Backend& backend() {
  auto& instance = current();
  if (!instance) {
    if (!wantsHeadless()) instance = makeSdlBackend();
    if (!instance) instance = makeHeadlessBackend();
  }
  return *instance;
}

void setBackend(std::unique_ptr<Backend> replacement) { current() = std::move(replacement); }

#ifndef CALVADRINE_HAVE_SDL
std::unique_ptr<Backend> makeSdlBackend() { return nullptr; }
#endif

}  // namespace platform
