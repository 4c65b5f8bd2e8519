/*
 * Chooses the instruction set the span rows run with. The best set the processor supports is found
 * once and kept, and the row set starts there; a requested set can lower it but is capped at that
 * best.
 */
#include "engine/render/soft_row_dispatch.h"

#include <algorithm>

namespace qxsoft {
namespace {

InstructionSet FindProcessorInstructionSet() {
#if defined(__x86_64__)
  // These checks also ask whether the system saves the wider registers, without which a set
  // cannot be used.
  const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                    __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("fma");
  const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                      __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
  // The 512-bit set is chosen only when the AVX2 group is also present.
  if (avx2 && avx512) return InstructionSet::Avx512;
  if (avx2) return InstructionSet::Avx2;
#endif
  return InstructionSet::Baseline;
}

InstructionSet& RowSet() {
  // Starts as the processor's best on its first use.
  static InstructionSet set = ProcessorInstructionSet();
  return set;
}

}  // namespace

InstructionSet ProcessorInstructionSet() {
  static const InstructionSet best = FindProcessorInstructionSet();
  return best;
}

// std::min keeps the request at or below the processor's set, by the enum's order.
void UseInstructionSet(InstructionSet set) { RowSet() = std::min(set, ProcessorInstructionSet()); }

InstructionSet RowInstructionSet() { return RowSet(); }

}  // namespace qxsoft
