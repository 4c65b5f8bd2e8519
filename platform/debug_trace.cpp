/*
 * Sends debug text to a replaceable sink, or to standard error when none is set. One mutex guards
 * the sink and stays held during the call, so a sink must not call back into these functions.
 */
#include "platform/debug_trace.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex sinkMutex;
DebugTraceSink& sink() {
  static DebugTraceSink instance;
  return instance;
}
}  // namespace

void debugTrace(const std::string& text) {
  std::lock_guard lock(sinkMutex);
  if (sink()) {
    sink()(text);
    return;
  }
  std::fputs(text.c_str(), stderr);
  // Adds a newline when the text lacks a final one, so empty text writes just a newline.
  if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
}

void setDebugTraceSink(DebugTraceSink replacement) {
  std::lock_guard lock(sinkMutex);
  sink() = std::move(replacement);
}

}  // namespace platform
