/*
 * Answers identification requests from a replaceable source when one is set, otherwise from the
 * CPUID instruction, which only x86 builds execute. The source is an atomic pointer, so it can be
 * swapped while other threads call cpuId.
 */
#include "platform/cpu_id.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace platform {
namespace {

bool processorCpuId(std::uint32_t leaf, CpuIdRegisters& registers) {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  // __get_cpuid reports failure for a leaf above the highest one the processor supports.
  if (!__get_cpuid(leaf, &a, &b, &c, &d)) return false;
  registers = {a, b, c, d};
  return true;
#else
  (void)leaf;
  (void)registers;
  return false;
#endif
}

std::atomic<CpuIdSource> source{nullptr};

}  // namespace

bool cpuId(std::uint32_t leaf, CpuIdRegisters& registers) {
  const CpuIdSource replacement = source.load();
  return replacement ? replacement(leaf, registers) : processorCpuId(leaf, registers);
}

void setCpuIdSource(CpuIdSource replacement) { source.store(replacement); }

}  // namespace platform
