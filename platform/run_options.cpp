/*
 * Reads the unattended-run settings from the environment on first use into one mutex-guarded
 * RunOptions. noteFramePresented counts frames and picks captures, while postQuitWhenLimitReached
 * measures ticks from its first call and posts Quit once. setRunOptions resets every counter and
 * flag, so limits count again from then.
 */
#include "platform/run_options.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/clock.h"
#include "platform/window.h"

namespace platform {
namespace {

long numberFrom(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // Trailing text, zero or a negative value gives 0, meaning no limit: "12x" and "-5" both give 0.
  return (end && *end == '\0' && value > 0) ? value : 0;
}

// "n,n,...": the positive numbers of the list.
std::set<long> frameNumbersFrom(const char* text) {
  std::set<long> numbers;
  while (*text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // An entry counts only when its digits reach a comma or the end: "3,4x,,5" gives {3, 5}, and
    // the set drops duplicates.
    const bool whole = end != text && (*end == ',' || *end == '\0');
    if (whole && value > 0) numbers.insert(value);
    const char* comma = std::strchr(text, ',');
    if (!comma) break;
    text = comma + 1;
  }
  return numbers;
}

}  // namespace

RunOptions runOptionsFromEnvironment() {
  RunOptions options;
  options.frameLimit = numberFrom("CALVADRINE_FRAME_LIMIT");
  options.tickLimit = numberFrom("CALVADRINE_TICK_LIMIT");
  if (const char* dir = std::getenv("CALVADRINE_CAPTURE_DIR")) options.captureDir = dir;
  if (const char* frames = std::getenv("CALVADRINE_CAPTURE_FRAMES"); frames && *frames) {
    options.captureEveryFrame = false;
    options.captureFrames = frameNumbersFrom(frames);
  }
  const char* manual = std::getenv("CALVADRINE_MANUAL_CLOCK");
  options.manualClock = manual && *manual && *manual != '0';
  return options;
}

namespace {

std::mutex optionsMutex;
RunOptions& options() {
  static RunOptions instance = runOptionsFromEnvironment();
  return instance;
}

std::atomic<long> framesSinceOptions{0};
std::atomic<bool> quitDue{false};
std::atomic<bool> quitPosted{false};
bool tickStartKnown = false;
std::int64_t tickStart = 0;

}  // namespace

const RunOptions& runOptions() {
  std::lock_guard lock(optionsMutex);
  return options();
}

void setRunOptions(const RunOptions& replacement) {
  std::lock_guard lock(optionsMutex);
  options() = replacement;
  framesSinceOptions = 0;
  quitDue = false;
  quitPosted = false;
  tickStartKnown = false;
}

long noteFramePresented() {
  // The count is taken before the lock, so each call gets its own number even when several threads
  // present.
  const long frame = ++framesSinceOptions;
  std::lock_guard lock(optionsMutex);
  const RunOptions& current = options();
  const long limit = current.frameLimit;
  if (limit > 0 && frame >= limit) quitDue = true;
  // With a limit of 100, frame 100 makes the quit due and can still be captured; frames from 101
  // on are never captured.
  if (current.captureDir.empty() || (limit > 0 && frame > limit)) return 0;
  return current.captureEveryFrame || current.captureFrames.contains(frame) ? frame : 0;
}

void postQuitWhenLimitReached() {
  const long tickLimit = runOptions().tickLimit;
  if (tickLimit > 0) {
    const std::int64_t now = performanceCounter();
    if (!tickStartKnown) {
      tickStartKnown = true;
      tickStart = now;
    }
    // At least 1 keeps the division defined; a frequency of 1,000,000 gives ticks of 33,333
    // counts.
    const std::int64_t tickLength = std::max<std::int64_t>(performanceFrequency() / 30, 1);
    const std::int64_t ticks = (now - tickStart) / tickLength;
    if (ticks >= tickLimit) quitDue = true;
  }
  // exchange lets only the first call after a limit post Quit, until setRunOptions clears the
  // flag.
  if (quitDue && !quitPosted.exchange(true)) postQuitMessage(0);
}

}  // namespace platform
