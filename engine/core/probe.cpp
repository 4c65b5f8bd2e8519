#include "engine/core/display.h"
#include "engine/core/timer_slots.h"
#include "engine/core/world.h"
#include "engine/math/qx_random.h"
#include "platform/clock.h"

namespace {
std::int32_t counterFrequency = 0;
int cpuMmx = 0, cpuSse = 0, cpuSse2 = 0;

// The features this machine's processor reports; other architectures report none.
void probeCpu() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  cpuMmx = __builtin_cpu_supports("mmx") ? 1 : 0;
  cpuSse = __builtin_cpu_supports("sse") ? 1 : 0;
  cpuSse2 = __builtin_cpu_supports("sse2") ? 1 : 0;
#endif
}
}  // namespace

std::int32_t QxCounterFrequency() { return counterFrequency; }
int QxCpuHasSse() { return cpuSse; }
int QxCpuHasSse2() { return cpuSse2; }
int QxCpuHasMmx() { return cpuMmx; }

// The platform layer stands in for the whole display and input system the engine needs,
// so the version check always finds what it asks for.
void QxDirectXVersion(int* version, int* platformId) {
  if (version) *version = 0x600;
  if (platformId) *platformId = 2;
}

int QxEngineProbe() {
  int version = 0;
  QxDirectXVersion(&version, nullptr);
  if (version < 0x600) {
    QxFatalError("This Application needs DirectX 6.0 or higher");
    return 0;
  }
  probeCpu();
  counterFrequency = static_cast<std::int32_t>(platform::performanceFrequency() & 0xFFFFFFFF);
  const auto warmUp = platform::performanceCounter() % 40;
  for (std::int64_t i = 0; i < warmUp; ++i) QxRandomPick(0, 10, 11);
  return 1;
}
