// The span loops eight pixels at a time with SSE2: texel addresses, depth tests and the masked
// writes are computed for a whole block in vector registers; only the table look-ups stay
// scalar. Every lane does exactly the integer steps of the scalar loops in soft_span.h, which
// draw what the blocks leave over (and everything on targets without SSE2). Internal to
// engine/render.
#pragma once

#include <cstdint>

#include "engine/render/soft_span.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace qxsoft {

// The lane offsets k x step (k = 0..7) of a step, and eight steps; they stay the same over a
// triangle (or a perspective run), so they are made once for it.
struct LaneSteps {
  __m128i low, high, eight;
  explicit LaneSteps(std::uint32_t step) {
    low = _mm_setr_epi32(0, static_cast<int>(step), static_cast<int>(step * 2), static_cast<int>(step * 3));
    high = _mm_add_epi32(low, _mm_set1_epi32(static_cast<int>(step * 4)));
    eight = _mm_set1_epi32(static_cast<int>(step * 8));
  }
};

// Start + k x step in lane k of eight 32-bit lanes (two registers).
struct Lanes8 {
  __m128i low, high;
  Lanes8(std::uint32_t start, const LaneSteps& steps) {
    const __m128i base = _mm_set1_epi32(static_cast<int>(start));
    low = _mm_add_epi32(base, steps.low);
    high = _mm_add_epi32(base, steps.high);
  }
  void Advance(const LaneSteps& steps) {
    low = _mm_add_epi32(low, steps.eight);
    high = _mm_add_epi32(high, steps.eight);
  }
};

// How the blocks address a texture. The high halves of (u fraction x width) and (v fraction x
// height) are the column and the row (a side of 1 gives 0), and row x width + column is one
// multiply-add: no variable shifts.
struct TextureLanes {
  __m128i scale, rowWidth, key;
  explicit TextureLanes(const TexelSource& tex) {
    const std::uint32_t width = 1u << tex.widthShift;
    const std::uint32_t height = static_cast<std::uint32_t>(1ull << (32 - tex.vShift));
    scale = _mm_set1_epi32(static_cast<int>(height << 16 | width));
    rowWidth = _mm_set1_epi32(static_cast<int>(width << 16 | 1));
    key = _mm_set1_epi16(static_cast<short>(tex.key));
  }
  __m128i Address(__m128i position) const { return _mm_madd_epi16(_mm_mulhi_epu16(position, scale), rowWidth); }
};

// The eight 32-bit lanes of two registers, moved out two at a time.
struct LaneWords {
  std::uint64_t pair[4];
  LaneWords(__m128i low, __m128i high)
      : pair{static_cast<std::uint64_t>(_mm_cvtsi128_si64(low)),
             static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(low, low))),
             static_cast<std::uint64_t>(_mm_cvtsi128_si64(high)),
             static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(high, high)))} {}
  template <int K>
  std::uint32_t Get() const {
    return static_cast<std::uint32_t>(pair[K >> 1] >> (K & 1 ? 32 : 0));
  }
};

// Calls f(k) for k = 0..7 as compile-time constants, unrolled.
template <class F, int... K>
inline void UnrollEach(F&& f, std::integer_sequence<int, K...>) {
  (f(std::integral_constant<int, K>{}), ...);
}
template <class F>
inline void Unroll8(F&& f) {
  UnrollEach(f, std::make_integer_sequence<int, 8>{});
}

// The 16-bit values lane(k), k = 0..7 as compile-time constants, in the lanes of one register,
// built as two 64-bit words.
template <int First, class F>
inline std::uint64_t Word4(F& lane) {
  const auto at = [&](auto k) { return static_cast<std::uint64_t>(lane(k)); };
  return at(std::integral_constant<int, First>{}) | at(std::integral_constant<int, First + 1>{}) << 16 |
         at(std::integral_constant<int, First + 2>{}) << 32 | at(std::integral_constant<int, First + 3>{}) << 48;
}
template <class F>
inline __m128i Pack8(F&& lane) {
  const std::uint64_t low = Word4<0>(lane);
  const std::uint64_t high = Word4<4>(lane);
  return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}

// Lane masks for the eight bits of a byte: 16-bit lane k all ones when bit k is set.
struct ByteLanes {
  alignas(16) std::uint16_t lane[256][8];
  constexpr ByteLanes() : lane{} {
    for (int bits = 0; bits < 256; ++bits)
      for (int k = 0; k < 8; ++k) lane[bits][k] = (bits >> k & 1) ? 0xFFFF : 0;
  }
};
inline constexpr ByteLanes kByteLanes;

inline __m128i LanesOf(unsigned bits) { return _mm_load_si128(reinterpret_cast<const __m128i*>(kByteLanes.lane[bits])); }

inline __m128i Select(__m128i mask, __m128i chosen, __m128i other) {
  return _mm_or_si128(_mm_and_si128(mask, chosen), _mm_andnot_si128(mask, other));
}

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// Depth lanes hold the 16.16 depth plus 2^31, so that their integer parts, packed to 16 bits,
// are the depths minus 32768: signed compares and minimums then order them as unsigned depths.
inline constexpr std::uint32_t kDepthBias = 0x80000000u;
inline __m128i PackedDepth(const Lanes8& z) {
  return _mm_packs_epi32(_mm_srai_epi32(z.low, 16), _mm_srai_epi32(z.high, 16));
}

// Depth test and write of eight screen pixels: the lanes of `wanted` (all of them when not
// Masked) whose depth is strictly nearer than the stored one get the colour and that depth.
template <bool Depth, bool Masked>
inline void WriteGroup(std::uint16_t* pixels, std::uint16_t* depth, __m128i colour, __m128i wanted, __m128i biased) {
  if constexpr (!Depth && !Masked) {
    Store(pixels, colour);
    return;
  }
  __m128i draw = wanted;
  if constexpr (Depth) {
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i stored = _mm_xor_si128(Load(depth), flip);
    const __m128i nearer = _mm_cmplt_epi16(biased, stored);
    if constexpr (Masked) {
      draw = _mm_and_si128(draw, nearer);
      Store(depth, _mm_xor_si128(Select(draw, biased, stored), flip));
    } else {
      draw = nearer;
      Store(depth, _mm_xor_si128(_mm_min_epi16(biased, stored), flip));
    }
  }
  Store(pixels, Select(draw, colour, Load(pixels)));
}

// Writes one block of eight drawn pixels: contiguous, or (Stride 2) on the even lanes of sixteen
// screen pixels. Lanes set in `skip` (keyed texels, lanes past the run) are left as they were;
// without Masked there are none.
template <bool Masked, bool Depth, int Stride>
inline void WriteBlock(std::uint16_t* pixels, std::uint16_t* depth, __m128i colour, __m128i skip, const Lanes8& z) {
  const __m128i biased = Depth ? PackedDepth(z) : _mm_setzero_si128();
  if constexpr (Stride == 1) {
    WriteGroup<Depth, Masked>(pixels, depth, colour, _mm_xor_si128(skip, _mm_set1_epi32(-1)), biased);
  } else {
    const __m128i even = _mm_set1_epi32(0x0000FFFF);
    WriteGroup<Depth, true>(pixels, depth, _mm_unpacklo_epi16(colour, colour),
                            _mm_andnot_si128(_mm_unpacklo_epi16(skip, skip), even), _mm_unpacklo_epi16(biased, biased));
    WriteGroup<Depth, true>(pixels + 8, Depth ? depth + 8 : nullptr, _mm_unpackhi_epi16(colour, colour),
                            _mm_andnot_si128(_mm_unpackhi_epi16(skip, skip), even), _mm_unpackhi_epi16(biased, biased));
  }
}

// Walks a run in blocks of eight drawn pixels while a block's screen pixels (8, or 16 for
// Stride 2) lie inside the drawing area, then moves the run past what was drawn and returns
// that count. draw(partial, first, last, skip) draws the block `first` pixels into the run:
// whole blocks with partial = false_type, last = 7 and no skip; the run's last block, when
// shorter, with partial = true_type, its lanes 0..last in the run and the others set in skip.
template <bool Depth, int Stride, class DrawBlock>
inline std::int32_t ForEachBlock(PixelRun& run, DrawBlock&& draw) {
  const std::int32_t blocks = std::min(run.count / 8, run.room / (8 * Stride));
  std::int32_t done = 0;
  for (std::int32_t b = 0; b < blocks; ++b, done += 8) draw(std::false_type{}, done, 7, _mm_setzero_si128());
  const std::int32_t left = run.count - done;
  if (left > 0 && left < 8 && run.room - done * Stride >= 8 * Stride) {
    draw(std::true_type{}, done, left - 1, LanesOf(0xFFu & ~((1u << left) - 1)));
    done = run.count;
  }
  const auto n = static_cast<std::uint32_t>(done);
  run.pixels += done * Stride;
  if constexpr (Depth) run.depth += done * Stride;
  run.room -= done * Stride;
  run.count -= done;
  run.z += run.zStep * n;
  run.s += run.sStep * n;
  return done;
}

// Draws the blocks of a textured run and leaves the rest of it in `run` and `t`. Within a block
// the light level usually stays the same, so its look-ups use one level of the shade table; a
// block where it changes looks each pixel's level up. Lanes past the run take the run's last
// light level, which the shade check has kept in range.
template <bool Key, bool Depth, int Stride>
inline void TexturedBlocks(PixelRun& run, std::uint32_t& t, std::uint32_t tStep, const LaneSteps& positionSteps,
                           const LaneSteps& zSteps, const TextureLanes& lanes, const TexelSource& tex) {
  const std::uint8_t* const texels = tex.texels;
  const std::uint16_t* const shadeTable = tex.shade;
  const std::uint32_t shadeStep = run.sStep;
  std::uint16_t* const pixels = run.pixels;
  std::uint16_t* const depth = run.depth;
  Lanes8 position(t, positionSteps), z(run.z + kDepthBias, zSteps);
  std::uint32_t shade = run.s;  // at the block's first pixel
  const auto block = [&](auto partial, std::int32_t first, std::int32_t last, __m128i skip) {
    const LaneWords index(lanes.Address(position.low), lanes.Address(position.high));
    const std::uint32_t level = shade >> 20;
    const std::uint32_t lastShade = shade + shadeStep * static_cast<std::uint32_t>(decltype(partial)::value ? last : 7);
    // The texels also go, four 16-bit lanes to a word, to the key test.
    std::uint64_t texelsLow = 0, texelsHigh = 0;
    const auto texelAt = [&](auto k) {
      const std::uint32_t texel = texels[index.Get<k>()];
      if constexpr (Key) (k < 4 ? texelsLow : texelsHigh) |= static_cast<std::uint64_t>(texel) << (16 * (k % 4));
      return texel;
    };
    __m128i pixelVector;
    if (level == lastShade >> 20) {
      const std::uint16_t* const row = shadeTable + level;
      pixelVector = Pack8([&](auto k) { return row[texelAt(k) * 16]; });
    } else {
      // Lanes past the run repeat its last pixel's shade.
      pixelVector = Pack8([&](auto k) {
        const int lane = decltype(partial)::value ? std::min<int>(k, last) : k;
        return shadeTable[texelAt(k) * 16 + ((shade + shadeStep * static_cast<std::uint32_t>(lane)) >> 20)];
      });
    }
    constexpr bool kMasked = Key || decltype(partial)::value;
    if constexpr (Key) {
      const __m128i texelVector = _mm_set_epi64x(static_cast<long long>(texelsHigh), static_cast<long long>(texelsLow));
      skip = _mm_or_si128(skip, _mm_cmpeq_epi16(texelVector, lanes.key));
    }
    WriteBlock<kMasked, Depth, Stride>(pixels + first * Stride, Depth ? depth + first * Stride : nullptr, pixelVector,
                                       skip, z);
    position.Advance(positionSteps);
    z.Advance(zSteps);
    shade += shadeStep * 8;
  };
  const std::int32_t done = ForEachBlock<Depth, Stride>(run, block);
  t += tStep * static_cast<std::uint32_t>(done);
}

// Draws the blocks of an untextured run and leaves the rest of it in `run`.
template <bool Depth, int Stride>
inline void RampBlocks(PixelRun& run, const LaneSteps& zSteps, const LaneSteps& shadeSteps, const std::uint16_t* ramp) {
  std::uint16_t* const pixels = run.pixels;
  std::uint16_t* const depth = run.depth;
  const std::uint32_t shadeStep = run.sStep;
  std::uint32_t shade = run.s;  // at the block's first pixel
  Lanes8 z(run.z + kDepthBias, zSteps), shadeLanes(run.s, shadeSteps);
  ForEachBlock<Depth, Stride>(run, [&](auto partial, std::int32_t first, std::int32_t last, __m128i skip) {
    const LaneWords level(_mm_srli_epi32(shadeLanes.low, 16), _mm_srli_epi32(shadeLanes.high, 16));
    // Lanes past the run repeat its last pixel's level.
    const std::uint32_t lastLevel = (shade + shadeStep * static_cast<std::uint32_t>(last)) >> 16;
    const __m128i colour =
        Pack8([&](auto k) { return ramp[!decltype(partial)::value || k <= last ? level.Get<k>() : lastLevel]; });
    WriteBlock<decltype(partial)::value, Depth, Stride>(pixels + first * Stride, Depth ? depth + first * Stride : nullptr,
                                                        colour, skip, z);
    z.Advance(zSteps);
    shadeLanes.Advance(shadeSteps);
    shade += shadeStep * 8;
  });
}

}  // namespace qxsoft

#else

namespace qxsoft {

// Without SSE2 there are no blocks: the scalar loops draw every pixel.
struct LaneSteps {
  explicit LaneSteps(std::uint32_t) {}
};
struct TextureLanes {
  explicit TextureLanes(const TexelSource&) {}
};
template <bool Key, bool Depth, int Stride>
inline void TexturedBlocks(PixelRun&, std::uint32_t&, std::uint32_t, const LaneSteps&, const LaneSteps&,
                           const TextureLanes&, const TexelSource&) {}
template <bool Depth, int Stride>
inline void RampBlocks(PixelRun&, const LaneSteps&, const LaneSteps&, const std::uint16_t*) {}

}  // namespace qxsoft

#endif
