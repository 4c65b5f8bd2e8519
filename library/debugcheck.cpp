/*
 * Sends each failed check to a replaceable sink, or formats it to standard error when the sink is
 * empty; one mutex guards both reporting and replacing, so a sink is never swapped mid-report.
 */
#include "library/debugcheck.h"

#include <cstdio>
#include <mutex>

namespace vkt {
namespace {
std::mutex sinkMutex;
DebugCheckSink& sink() {
  static DebugCheckSink instance;
  return instance;
}
}  // namespace

void ReportDebugCheck(const char* expression, const char* source, int line) {
  std::lock_guard lock(sinkMutex);
  if (sink())
    sink()(expression, source, line);
  else
    std::fprintf(stderr, "kro check failed: %s (%s, line %d)\n", expression, source, line);
}

void SetDebugCheckSink(DebugCheckSink replacement) {
  std::lock_guard lock(sinkMutex);
  sink() = std::move(replacement);
}

}  // namespace vkt
