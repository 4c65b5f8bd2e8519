// The span loops eight pixels at a time with SSE2: texel addresses, depth tests and the masked
// writes are computed for a whole block in vector registers; only the table look-ups stay
// scalar. Every lane does exactly the integer steps of the scalar loops in soft_span.h, which
// draw what the blocks leave over (and everything on targets other than x86-64). Internal to
// engine/render.
#pragma once

#include <cstdint>

#include "engine/render/soft_span.h"

#if defined(__SSE2__) && defined(__x86_64__)

#include <emmintrin.h>

#include <algorithm>
#include <type_traits>

namespace qxsoft {

inline constexpr bool kBlockLoops = true;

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
  __m128i low = _mm_setzero_si128(), high = _mm_setzero_si128();
  Lanes8() = default;
  Lanes8(std::uint32_t start, const LaneSteps& steps) {
    const __m128i base = _mm_set1_epi32(static_cast<int>(start));
    low = _mm_add_epi32(base, steps.low);
    high = _mm_add_epi32(base, steps.high);
  }
  void Advance(const LaneSteps& steps) { Advance(steps.eight); }
  void Advance(__m128i eightSteps) {
    low = _mm_add_epi32(low, eightSteps);
    high = _mm_add_epi32(high, eightSteps);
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

// The 16-bit values lane(k), k = 0..7 as compile-time constants, in the lanes of one register:
// each inserted where it is read (a table look-up folds into the insert), in two independent
// chains of four.
template <int First, class F>
inline __m128i Insert4(F& lane) {
  const auto at = [&](auto k) { return static_cast<int>(lane(k)); };
  __m128i v = _mm_insert_epi16(_mm_setzero_si128(), at(std::integral_constant<int, First>{}), First);
  v = _mm_insert_epi16(v, at(std::integral_constant<int, First + 1>{}), First + 1);
  v = _mm_insert_epi16(v, at(std::integral_constant<int, First + 2>{}), First + 2);
  return _mm_insert_epi16(v, at(std::integral_constant<int, First + 3>{}), First + 3);
}
template <class F>
inline __m128i Pack8(F&& lane) {
  return _mm_or_si128(Insert4<0>(lane), Insert4<4>(lane));
}

// All ones in the 16-bit lanes from `first` on.
inline __m128i LanesFrom(std::int32_t first) {
  return _mm_cmpgt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(static_cast<short>(first - 1)));
}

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

// Depth test and write of eight screen pixels: the lanes not set in `skip` (none are, when
// not Masked) whose depth is strictly nearer than the stored one get the colour and that depth.
template <bool Depth, bool Masked>
inline void WriteGroup(std::uint16_t* pixels, std::uint16_t* depth, __m128i colour, __m128i skip, __m128i biased) {
  if constexpr (!Depth) {
    Store(pixels, Masked ? Select(skip, Load(pixels), colour) : colour);
  } else {
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i stored = _mm_xor_si128(Load(depth), flip);
    const __m128i before = Load(pixels);
    const __m128i nearer = _mm_cmplt_epi16(biased, stored);
    __m128i draw = nearer;
    if constexpr (Masked) {
      draw = _mm_andnot_si128(skip, nearer);
      Store(depth, _mm_xor_si128(Select(draw, biased, stored), flip));
    } else {
      Store(depth, _mm_xor_si128(_mm_min_epi16(biased, stored), flip));
    }
    Store(pixels, Select(draw, colour, before));
  }
}

// Writes one block of eight drawn pixels: contiguous, or (Stride 2) on the even lanes of sixteen
// screen pixels. Lanes set in `skip` (keyed texels, lanes past the run) are left as they were;
// without Masked there are none.
template <bool Masked, bool Depth, int Stride>
inline void WriteBlock(std::uint16_t* pixels, std::uint16_t* depth, __m128i colour, __m128i skip, const Lanes8& z) {
  const __m128i biased = Depth ? PackedDepth(z) : _mm_setzero_si128();
  if constexpr (Stride == 1) {
    WriteGroup<Depth, Masked>(pixels, depth, colour, skip, biased);
  } else {
    const __m128i odd = _mm_set1_epi32(static_cast<int>(0xFFFF0000u));
    WriteGroup<Depth, true>(pixels, depth, _mm_unpacklo_epi16(colour, colour),
                            _mm_or_si128(_mm_unpacklo_epi16(skip, skip), odd), _mm_unpacklo_epi16(biased, biased));
    WriteGroup<Depth, true>(pixels + 8, Depth ? depth + 8 : nullptr, _mm_unpackhi_epi16(colour, colour),
                            _mm_or_si128(_mm_unpackhi_epi16(skip, skip), odd), _mm_unpackhi_epi16(biased, biased));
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
    draw(std::true_type{}, done, left - 1, LanesFrom(left));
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

// Draws textured blocks one after another from a start pixel on, eight drawn pixels each,
// stepping every value by itself. Within a block the light level usually stays the same, so
// its look-ups use one row of the shades by level; a block where it changes looks each pixel's
// level up. Lanes past a partial block take its last pixel's light level, which the caller's
// shade check has kept in range. Keyed texels are found as the key test says (see KeyTest).
template <KeyTest Key, bool Depth, int Stride>
class TexturedBlockWriter {
 public:
  TexturedBlockWriter(const PixelRun& run, const LaneSteps& zSteps, const TextureLanes& lanes, const TexelSource& tex)
      : texels_(tex.texels),
        shadeByLevel_(tex.shadeByLevel),
        key_(tex.key),
        lanes_(lanes),
        zEight_(zSteps.eight),
        pixels_(run.pixels),
        depth_(run.depth),
        z_(run.z + kDepthBias, zSteps),
        shade_(run.s),
        shadeStep_(run.sStep) {}

  // Texture positions from t at the next block's first pixel on, stepping by `steps`.
  void StartPosition(std::uint32_t t, const LaneSteps& steps) { StartPosition(Lanes8(t, steps), steps.eight); }
  // Texture positions of the next block's eight pixels, and their step from one block to the
  // next.
  void StartPosition(const Lanes8& position, __m128i eightSteps) {
    position_ = position;
    positionSteps_ = eightSteps;
  }

  // Draws the next `count` whole blocks, testing once whether they lie at one light level.
  template <int Count>
  void WholeBlocks() {
    if (shade_ >> 20 == (shade_ + shadeStep_ * (8 * Count - 1)) >> 20) {
      for (int b = 0; b < Count; ++b) Block<false, true>(7, _mm_setzero_si128());
    } else {
      for (int b = 0; b < Count; ++b) Block<false>(7, _mm_setzero_si128());
    }
  }

  // Draws the next block: a whole one (Partial false, last 7), or one whose lanes past `last`
  // are set in skip and left as they were. OneLevel: the caller knows that all its pixels lie
  // at one light level.
  template <bool Partial, bool OneLevel = false>
  void Block(std::int32_t last, __m128i skip) {
    const LaneWords index(lanes_.Address(position_.low), lanes_.Address(position_.high));
    const std::uint32_t level = shade_ >> 20;
    const std::uint32_t lastShade = shade_ + shadeStep_ * static_cast<std::uint32_t>(Partial ? last : 7);
    // For the texel test the texels also go into the lanes of a register.
    __m128i texelLanes = _mm_setzero_si128();
    const auto texelAt = [&](auto k) {
      const std::uint32_t texel = texels_[index.Get<k>()];
      if constexpr (Key != KeyTest::None) {
        texelLanes = _mm_insert_epi16(texelLanes, static_cast<int>(texel), decltype(k)::value);
      }
      return texel;
    };
    const auto keyedTexels = [&] { return _mm_cmpeq_epi16(texelLanes, lanes_.key); };
    __m128i colour;
    if (OneLevel || level == lastShade >> 20) {
      const std::uint16_t* const row = shadeByLevel_ + (level << 8);
      if constexpr (Key == KeyTest::Texel) {
        colour = Pack8([&](auto k) { return row[texelAt(k)]; });
        skip = _mm_or_si128(skip, keyedTexels());
      } else {
        colour = Pack8([&](auto k) { return row[texels_[index.Get<k>()]]; });
        if constexpr (Key == KeyTest::Shade) {
          skip = _mm_or_si128(skip, _mm_cmpeq_epi16(colour, _mm_set1_epi16(static_cast<short>(row[key_]))));
        }
      }
    } else {
      colour = Pack8([&](auto k) {
        const std::uint32_t lane = Partial ? std::min<std::uint32_t>(k, static_cast<std::uint32_t>(last)) : k;
        return shadeByLevel_[((shade_ + shadeStep_ * lane) >> 20 << 8) + texelAt(k)];
      });
      if constexpr (Key != KeyTest::None) skip = _mm_or_si128(skip, keyedTexels());
    }
    WriteBlock<Key != KeyTest::None || Partial, Depth, Stride>(pixels_, depth_, colour, skip, z_);
    pixels_ += 8 * Stride;
    if constexpr (Depth) depth_ += 8 * Stride;
    position_.Advance(positionSteps_);
    z_.Advance(zEight_);
    shade_ += shadeStep_ * 8;
  }

 private:
  const std::uint8_t* const texels_;
  const std::uint16_t* const shadeByLevel_;
  const std::uint32_t key_;
  // Copies, not references: the blocks' stores could alias what a reference points to, which
  // would make every block load them again.
  const TextureLanes lanes_;
  const __m128i zEight_;
  std::uint16_t* pixels_;
  std::uint16_t* depth_;
  Lanes8 z_;
  std::uint32_t shade_;
  const std::uint32_t shadeStep_;
  Lanes8 position_;
  __m128i positionSteps_ = _mm_setzero_si128();  // set by StartPosition before the first block
};

// Draws the blocks of a textured run and leaves the rest of it in `run` and `t`.
template <KeyTest Key, bool Depth, int Stride>
inline void TexturedBlocks(PixelRun& run, std::uint32_t& t, std::uint32_t tStep, const LaneSteps& positionSteps,
                           const LaneSteps& zSteps, const TextureLanes& lanes, const TexelSource& tex) {
  TexturedBlockWriter<Key, Depth, Stride> writer(run, zSteps, lanes, tex);
  writer.StartPosition(t, positionSteps);
  const std::int32_t done =
      ForEachBlock<Depth, Stride>(run, [&](auto partial, std::int32_t, std::int32_t last, __m128i skip) {
        writer.template Block<decltype(partial)::value>(last, skip);
      });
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
    WriteBlock<decltype(partial)::value, Depth, Stride>(pixels + first * Stride,
                                                        Depth ? depth + first * Stride : nullptr, colour, skip, z);
    z.Advance(zSteps);
    shadeLanes.Advance(shadeSteps);
    shade += shadeStep * 8;
  });
}

}  // namespace qxsoft

#else

namespace qxsoft {

// Elsewhere there are no blocks: the scalar loops draw every pixel.
inline constexpr bool kBlockLoops = false;
template <KeyTest Key, bool Depth, int Stride>
class TexturedBlockWriter;
struct LaneSteps {
  explicit LaneSteps(std::uint32_t) {}
};
struct TextureLanes {
  explicit TextureLanes(const TexelSource&) {}
};
template <KeyTest Key, bool Depth, int Stride>
inline void TexturedBlocks(PixelRun&, std::uint32_t&, std::uint32_t, const LaneSteps&, const LaneSteps&,
                           const TextureLanes&, const TexelSource&) {}
template <bool Depth, int Stride>
inline void RampBlocks(PixelRun&, const LaneSteps&, const LaneSteps&, const std::uint16_t*) {}

}  // namespace qxsoft

#endif
