// The span families' row drawers are compiled three times on x86-64: for the baseline, for AVX2
// and for AVX-512. The code is the same; the later sets' three-operand encodings, twice the
// vector registers and one-instruction selects spare a good part of the block loops'
// instructions. A triangle's rows are drawn by the version for the best set the processor has.
// Internal to engine/render.
#pragma once

#include <cstdint>

#include "engine/render/soft_triangle.h"

namespace qxsoft {

// The instruction sets the row drawers are compiled for, each including the one before.
enum class InstructionSet { Baseline, Avx2, Avx512 };

// The best of them that this processor and its system run.
InstructionSet ProcessorInstructionSet();

// The set the row drawers use from the next triangle on: the one asked for, or the processor's
// best where that is lower. It starts as the processor's best; the tests lower it to check every
// version.
void UseInstructionSet(InstructionSet set);
InstructionSet RowInstructionSet();

// A triangle's row drawer, rows.Draw(row, xl, xr, columns, values), as the DrawRow that
// DrawTriangle calls, drawn by the version for the current instruction set. Each version has all
// that Draw calls inlined into it (flatten), so that all of it is compiled for that set and the
// pixel loops keep their state in registers.
template <class Rows>
class RowsFor {
 public:
  explicit RowsFor(const Rows& rows) : rows_(rows), draw_(VersionFor(RowInstructionSet())) {}

  void DrawRow(std::int32_t row, std::int32_t xl, std::int32_t xr, const Columns& columns,
               const std::uint32_t* values) const {
    draw_(rows_, row, xl, xr, columns, values);
  }

 private:
  using Version = void (*)(const Rows&, std::int32_t, std::int32_t, std::int32_t, const Columns&,
                           const std::uint32_t*);

  [[gnu::flatten, gnu::noinline]] static void Baseline(const Rows& rows, std::int32_t row, std::int32_t xl,
                                                       std::int32_t xr, const Columns& columns,
                                                       const std::uint32_t* values) {
    rows.Draw(row, xl, xr, columns, values);
  }
#if defined(__x86_64__)
  [[gnu::flatten, gnu::noinline, gnu::target("avx2,bmi,bmi2,fma")]] static void Avx2(
      const Rows& rows, std::int32_t row, std::int32_t xl, std::int32_t xr, const Columns& columns,
      const std::uint32_t* values) {
    rows.Draw(row, xl, xr, columns, values);
  }
  [[gnu::flatten, gnu::noinline, gnu::target("avx2,bmi,bmi2,fma,avx512f,avx512vl,avx512bw,avx512dq")]] static void
  Avx512(const Rows& rows, std::int32_t row, std::int32_t xl, std::int32_t xr, const Columns& columns,
         const std::uint32_t* values) {
    rows.Draw(row, xl, xr, columns, values);
  }
#endif

  static Version VersionFor([[maybe_unused]] InstructionSet set) {
#if defined(__x86_64__)
    if (set == InstructionSet::Avx512) return Avx512;
    if (set == InstructionSet::Avx2) return Avx2;
#endif
    return Baseline;
  }

  const Rows rows_;
  const Version draw_;
};

}  // namespace qxsoft
