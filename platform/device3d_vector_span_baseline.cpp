// The vector spans in four 32-bit lanes of SSE2 registers, which every x86-64 processor has
// (the lane code is device3d_vector_lanes.h).
#if defined(__x86_64__)
#include <emmintrin.h>

#include "platform/device3d_vector_lanes.h"
#include "platform/device3d_vector_sets.h"

namespace platform::detail {
namespace {

using VsUint4 = std::uint32_t __attribute__((vector_size(16)));
using VsShort4 = std::uint16_t __attribute__((vector_size(8)));
using VsShort8 = std::uint16_t __attribute__((vector_size(16)));

// The 4 x 4 transpose of rows a..d (each of four floats).
[[gnu::always_inline]] inline void vsTranspose4(VsFloat4* rows) {
  const VsFloat4 t0 = __builtin_shufflevector(rows[0], rows[1], 0, 4, 1, 5);
  const VsFloat4 t1 = __builtin_shufflevector(rows[0], rows[1], 2, 6, 3, 7);
  const VsFloat4 t2 = __builtin_shufflevector(rows[2], rows[3], 0, 4, 1, 5);
  const VsFloat4 t3 = __builtin_shufflevector(rows[2], rows[3], 2, 6, 3, 7);
  rows[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
  rows[1] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  rows[2] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  rows[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// Four lanes in SSE2 registers. The slots z, 1/w, u, v, r, g, b and a (the first eight) are
// summed pixel by pixel in two registers and turned into lanes four pixels at a time.
struct BaselineLanes {
  static constexpr int N = 4;
  using F = VsFloat4;
  using I = VsInt4;
  using U = VsUint4;
  using Pixels = VsShort4;  // N 16-bit values
  using Halves = VsShort8;  // the lanes as 16-bit halves

  struct Sums {
    F low, high, lowStep, highStep;
    Sums(const float* at, const float* step) {
      std::memcpy(&low, at, sizeof low);
      std::memcpy(&high, at + 4, sizeof high);
      std::memcpy(&lowStep, step, sizeof lowStep);
      std::memcpy(&highStep, step + 4, sizeof highStep);
    }
    // The eight slots at the next N pixels, slot by slot.
    [[gnu::always_inline]] void next(F* slots) {
      for (int i = 0; i < N; ++i) {
        slots[i] = low;
        slots[N + i] = high;
        low += lowStep;
        high += highStep;
      }
      vsTranspose4(slots);
      vsTranspose4(slots + N);
    }
  };

  // row x pitch + column x two by one multiply-add of 16-bit halves (all below 2^15).
  [[gnu::always_inline]] static I texelOffsets(I rows, I columns, I pitchAndTwo) {
    return reinterpret_cast<I>(_mm_madd_epi16(reinterpret_cast<__m128i>(rows | columns << 16),
                                              reinterpret_cast<__m128i>(pitchAndTwo)));
  }
  [[gnu::always_inline]] static bool any(I mask) {
    return _mm_movemask_ps(reinterpret_cast<__m128>(mask)) != 0;
  }
  // The high halves of the unsigned products of the 16-bit halves of a and b.
  [[gnu::always_inline]] static Halves highProducts(Halves a, Halves b) {
    return reinterpret_cast<Halves>(_mm_mulhi_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
  }
  // The signed products of the 16-bit halves of a and b, each lane's two summed.
  [[gnu::always_inline]] static I multiplyAdd(I a, I b) {
    return reinterpret_cast<I>(_mm_madd_epi16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
  }
  // The texels and pairs are loaded one by one.
  [[gnu::always_inline]] static I fetch(const std::uint8_t* texels, I offsets, I) { return vsFetchEach(texels, offsets); }
  [[gnu::always_inline]] static I fetchPairs(const std::uint8_t* texels, I offsets) {
    return vsFetchPairsEach(texels, offsets);
  }
};

}  // namespace

VectorSpanDraw::Function baselineSpanFunction(const VectorSpanDraw& draw) { return vsSpanFunction<BaselineLanes>(draw); }

}  // namespace platform::detail
#endif
