#include <cstring>

#include "engine/core/cursor.h"
#include "engine/core/display.h"
#include "engine/core/timer_slots.h"
#include "engine/core/world.h"
#include "engine/math/qx_random.h"
#include "platform/clock.h"
#include "platform/cpu_id.h"

namespace {
std::int64_t counterFrequency = 0;
int cpuSse = 0, cpuSse2 = 0;

constexpr std::uint32_t kEdxMmx = 1u << 23, kEdxSse = 1u << 25, kEdxSse2 = 1u << 26;
}  // namespace

std::int64_t QxCounterFrequency() { return counterFrequency; }
int QxCpuHasSse() { return cpuSse; }
int QxCpuHasSse2() { return cpuSse2; }

int QxCpuHasMmx() {
  platform::CpuIdRegisters registers{};
  if (!platform::cpuId(1, registers)) return 0;
  return (registers[3] & kEdxMmx) ? 1 : 0;
}

// Only a processor that names itself "GenuineIntel" is asked for SSE and SSE2.
void QxCpuProbeSse() {
  cpuSse = cpuSse2 = 0;
  platform::CpuIdRegisters registers{};
  if (!platform::cpuId(0, registers)) return;
  char vendor[13] = {};
  std::memcpy(vendor, &registers[1], 4);
  std::memcpy(vendor + 4, &registers[3], 4);
  std::memcpy(vendor + 8, &registers[2], 4);
  if (std::strcmp(vendor, "GenuineIntel") != 0) return;
  if (!platform::cpuId(1, registers)) return;
  cpuSse = (registers[3] & kEdxSse) ? 1 : 0;
  cpuSse2 = (registers[3] & kEdxSse2) ? 1 : 0;
}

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
  QxCpuProbeSse();
  counterFrequency = platform::performanceFrequency();
  const auto warmUp = platform::performanceCounter() % 40;
  for (std::int64_t i = 0; i < warmUp; ++i) QxRandomPick(0, 10, 11);
  QxCursorReset();
  return 1;
}
