// The processor's own identification instruction, for feature probes; tests put a
// processor of their own making in its place.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

using CpuIdRegisters = std::array<std::uint32_t, 4>;  // eax, ebx, ecx, edx

// Runs the identification for `leaf`; false when the processor has none (or faults).
bool cpuId(std::uint32_t leaf, CpuIdRegisters& registers);

// Replaces the identification (null restores the processor's own).
using CpuIdSource = bool (*)(std::uint32_t leaf, CpuIdRegisters& registers);
void setCpuIdSource(CpuIdSource source);

}  // namespace platform
