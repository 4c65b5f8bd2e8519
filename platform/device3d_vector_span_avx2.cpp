// The vector spans in eight 32-bit lanes of AVX2 registers (the lane code is
// device3d_vector_lanes.h). This source alone is compiled for AVX2 (platform/CMakeLists.txt):
// prepareVectorSpans hands its function out only where the processor has AVX2, and everything
// else it compiles is local to it.
#if defined(__x86_64__)
#include <immintrin.h>

#include "platform/device3d_vector_lanes.h"
#include "platform/device3d_vector_sets.h"

namespace platform::detail {
namespace {

using VsFloat8 = float __attribute__((vector_size(32)));
using VsInt8 = std::int32_t __attribute__((vector_size(32)));
using VsUint8 = std::uint32_t __attribute__((vector_size(32)));
using VsShort8 = std::uint16_t __attribute__((vector_size(16)));
using VsShort16 = std::uint16_t __attribute__((vector_size(32)));

// The 8 x 8 transpose of eight rows of eight floats.
[[gnu::always_inline]] inline void vsTranspose8(VsFloat8* rows) {
  VsFloat8 pairs[8], quads[8];
  for (int i = 0; i < 8; i += 2) {
    pairs[i] = __builtin_shufflevector(rows[i], rows[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
    pairs[i + 1] = __builtin_shufflevector(rows[i], rows[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
  }
  for (int i = 0; i < 8; i += 4) {
    quads[i] = __builtin_shufflevector(pairs[i], pairs[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
    quads[i + 1] = __builtin_shufflevector(pairs[i], pairs[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
    quads[i + 2] = __builtin_shufflevector(pairs[i + 1], pairs[i + 3], 0, 1, 8, 9, 4, 5, 12, 13);
    quads[i + 3] = __builtin_shufflevector(pairs[i + 1], pairs[i + 3], 2, 3, 10, 11, 6, 7, 14, 15);
  }
  for (int i = 0; i < 4; ++i) {
    rows[i] = __builtin_shufflevector(quads[i], quads[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
    rows[i + 4] = __builtin_shufflevector(quads[i], quads[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
  }
}

// Eight lanes in AVX2 registers; all eight slots are summed in one register.
struct Avx2Lanes {
  static constexpr int N = 8;
  using F = VsFloat8;
  using I = VsInt8;
  using U = VsUint8;
  using Pixels = VsShort8;
  using Halves = VsShort16;

  struct Sums {
    F all, allStep;
    Sums(const float* at, const float* step) {
      std::memcpy(&all, at, sizeof all);
      std::memcpy(&allStep, step, sizeof allStep);
    }
    [[gnu::always_inline]] void next(F* slots) {
      for (int i = 0; i < N; ++i) {
        slots[i] = all;
        all += allStep;
      }
      vsTranspose8(slots);
    }
  };

  // row x pitch + column x two (the multiply is one instruction).
  [[gnu::always_inline]] static I texelOffsets(I rows, I columns, I pitchAndTwo) {
    return rows * (pitchAndTwo & 0xFFFF) + columns * 2;
  }
  // Each lane rounded down to a whole number.
  [[gnu::always_inline]] static F floor(F x) { return reinterpret_cast<F>(_mm256_floor_ps(reinterpret_cast<__m256>(x))); }
  [[gnu::always_inline]] static bool any(I mask) {
    const auto bits = reinterpret_cast<__m256i>(mask);
    return !_mm256_testz_si256(bits, bits);
  }
  // The high halves of the unsigned products of the 16-bit halves of a and b.
  [[gnu::always_inline]] static Halves highProducts(Halves a, Halves b) {
    return reinterpret_cast<Halves>(_mm256_mulhi_epu16(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b)));
  }
  // The signed products of the 16-bit halves of a and b, each lane's two summed.
  [[gnu::always_inline]] static I multiplyAdd(I a, I b) {
    return reinterpret_cast<I>(_mm256_madd_epi16(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b)));
  }
  // Each gather loads 32 bits: a column past 0 is loaded with the texel before it (which its row
  // holds), so that none reads past the texture's memory.
  [[gnu::always_inline]] static I fetch(const std::uint8_t* texels, I offsets, I columns) {
    const I later = columns > 0;
    const auto pairs = reinterpret_cast<I>(_mm256_i32gather_epi32(reinterpret_cast<const int*>(texels),
                                                                  reinterpret_cast<__m256i>(offsets + (later & -2)), 1));
    return ((pairs >> 16) & later & 0xFFFF) | (pairs & ~later & 0xFFFF);
  }
  // The pairs are loaded one by one: for sixteen loads a block, two gathers take longer.
  [[gnu::always_inline]] static I fetchPairs(const std::uint8_t* texels, I offsets) {
    return vsFetchPairsEach(texels, offsets);
  }
};

}  // namespace

VectorSpanDraw::Function avx2SpanFunction(const VectorSpanDraw& draw) { return vsSpanFunction<Avx2Lanes>(draw); }

}  // namespace platform::detail
#endif
