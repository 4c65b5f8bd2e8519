// Integer helpers of the software rasteriser. Internal to engine/render.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace qxsoft {

// The low 32 bits of a wider value, as the 32-bit registers of the fixed-point code keep them.
inline std::int32_t Wrap32(std::int64_t value) { return static_cast<std::int32_t>(value); }

// A float truncated toward zero; values beyond the 32-bit range saturate and NaN gives 0.
inline std::int32_t Trunc(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// a / b truncated toward zero, wrapped to 32 bits, for the perspective divisions; 0 when b is
// 0 (a value at infinite distance). |a| stays below 2^53, so a and b are exact doubles and the
// rounded quotient lies within |a / b| x 2^-53 < 1 / |b| of the true one, which is nearer than
// any integer the true quotient is not: truncated, it is the exact integer quotient (and a
// floating division is much faster than a 64-bit integer one).
inline std::int32_t DivOrZero(std::int64_t a, std::int32_t b) {
  if (b == 0) return 0;
  return Wrap32(static_cast<std::int64_t>(static_cast<double>(a) / static_cast<double>(b)));
}

// DivOrZero(a, b) and DivOrZero(c, b) from one packed division where there is one: each lane
// divides and truncates as the single division does.
inline void DivBothOrZero(std::int64_t a, std::int64_t c, std::int32_t b, std::int32_t& aOverB, std::int32_t& cOverB) {
#if defined(__SSE2__) && defined(__x86_64__)
  if (b == 0) {
    aOverB = cOverB = 0;
    return;
  }
  const __m128d quotients = _mm_div_pd(_mm_setr_pd(static_cast<double>(a), static_cast<double>(c)),
                                       _mm_set1_pd(static_cast<double>(b)));
  aOverB = Wrap32(_mm_cvttsd_si64(quotients));
  cOverB = Wrap32(_mm_cvttsd_si64(_mm_unpackhi_pd(quotients, quotients)));
#else
  aOverB = DivOrZero(a, b);
  cOverB = DivOrZero(c, b);
#endif
}

}  // namespace qxsoft
