/*
 * Keeps one process-wide fault record per DisplayCall, indexed by the enumerator's value and
 * guarded by one mutex: tests inject answers that takeDisplayFault hands out while counting every
 * call. A separate atomic counter follows DisplayObject's constructors and destructor.
 */
#include "platform/display_result.h"

#include <array>
#include <atomic>
#include <mutex>

namespace platform {
namespace {

// skip is the successes still owed before the fault, remaining how many calls still answer result,
// calls every call since the last clear.
struct Fault {
  Result result = Result::Ok;
  int skip = 0;
  int remaining = 0;
  int calls = 0;
};

std::mutex faultMutex;
std::array<Fault, static_cast<std::size_t>(DisplayCall::Count)> faults;
std::atomic<int> liveObjects{0};

Fault& faultOf(DisplayCall call) { return faults[static_cast<std::size_t>(call)]; }

}  // namespace

const char* resultName(Result result) {
  switch (result) {
    case Result::Ok: return "ok";
    case Result::StillDrawing: return "still drawing";
    case Result::SurfaceLost: return "surface lost";
    case Result::OutOfVideoMemory: return "out of video memory";
    case Result::Unsupported: return "unsupported";
    case Result::InvalidArgument: return "invalid argument";
    case Result::Busy: return "busy";
    case Result::Failed: return "failed";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}

// Replaces any earlier fault for the call but keeps its call count.
void injectDisplayFault(DisplayCall call, Result result, int times, int skip) {
  std::lock_guard lock(faultMutex);
  Fault& fault = faultOf(call);
  fault.result = result;
  fault.skip = skip;
  fault.remaining = times;
}

void clearDisplayFaults() {
  std::lock_guard lock(faultMutex);
  faults.fill(Fault{});
}

int displayCallCount(DisplayCall call) {
  std::lock_guard lock(faultMutex);
  return faultOf(call).calls;
}

Result takeDisplayFault(DisplayCall call) {
  std::lock_guard lock(faultMutex);
  Fault& fault = faultOf(call);
  ++fault.calls;
  // Skipped calls come first: inject(Flip, SurfaceLost, 2, 1) makes call 1 Ok, calls 2 and 3
  // SurfaceLost and call 4 Ok, all four counted.
  if (fault.skip > 0) {
    --fault.skip;
    return Result::Ok;
  }
  if (fault.remaining <= 0) return Result::Ok;
  --fault.remaining;
  return fault.result;
}

int liveDisplayObjects() { return liveObjects.load(); }

DisplayObject::DisplayObject() { ++liveObjects; }
// A copy is a new object and is counted; the defaulted assignment creates none and leaves the
// count alone.
DisplayObject::DisplayObject(const DisplayObject&) { ++liveObjects; }
DisplayObject::~DisplayObject() { --liveObjects; }

}  // namespace platform
