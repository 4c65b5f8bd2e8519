// The usual-case span eight pixels at a time with SSE2. Depth, colour and texture coordinates
// step in 32-bit lanes; the depth test of a whole block comes first, and a block none of whose
// pixels pass is skipped. Texels are fetched one by one, then widened, modulated and encoded
// in 16-bit lanes by the shifts the modulate tables were checked to equal.
#include "platform/device3d_fast_span_blocks.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace platform::detail {

bool blocksFit(const ModulateTables& tables, int texelPitch, int widthMask, int heightMask) {
  return kBlocksBuilt && tables.byShifts && texelPitch > 0 && texelPitch <= 0x7FFF && widthMask <= 0x7FFF &&
         heightMask <= 0x7FFF;
}

#if defined(__SSE2__) && defined(__x86_64__)
namespace {

// Lane k of eight 32-bit lanes (two registers) holds start + k x step.
struct Lanes8 {
  __m128i low, high;
  Lanes8(std::uint32_t start, std::uint32_t step) {
    low = _mm_setr_epi32(static_cast<int>(start), static_cast<int>(start + step), static_cast<int>(start + 2 * step),
                         static_cast<int>(start + 3 * step));
    high = _mm_add_epi32(low, _mm_set1_epi32(static_cast<int>(4 * step)));
  }
  void advance(__m128i eightSteps) {
    low = _mm_add_epi32(low, eightSteps);
    high = _mm_add_epi32(high, eightSteps);
  }
  // The whole parts (top 16 bits) as eight 16-bit lanes: the arithmetic shift keeps them
  // within the signed range the pack saturates to.
  __m128i whole() const { return _mm_packs_epi32(_mm_srai_epi32(low, 16), _mm_srai_epi32(high, 16)); }
};

// a x b / 255 rounded (mul255) in 16-bit lanes, for a, b in 0..255: no sum passes 65535.
__m128i mul255Lanes(__m128i a, __m128i b) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// One channel's shifts as counts for the variable-shift instructions.
struct ChannelLanes {
  __m128i texelShift, texelMask, widenLeft, widenRight, encodeRight, encodeLeft;
  explicit ChannelLanes(const ModulateTables::Channel& c)
      : texelShift(_mm_cvtsi32_si128(c.shift)),
        texelMask(_mm_set1_epi16(static_cast<short>(c.mask))),
        widenLeft(_mm_cvtsi32_si128(c.widenLeft)),
        widenRight(_mm_cvtsi32_si128(c.widenRight)),
        encodeRight(_mm_cvtsi32_si128(c.encodeRight)),
        encodeLeft(_mm_cvtsi32_si128(c.encodeLeft)) {}
  // The channel of eight texels times eight colour values, in the target's bits.
  __m128i modulate(__m128i texels, __m128i colour) const {
    const __m128i bits = _mm_and_si128(_mm_srl_epi16(texels, texelShift), texelMask);
    const __m128i wide = _mm_or_si128(_mm_sll_epi16(bits, widenLeft), _mm_srl_epi16(bits, widenRight));
    return _mm_sll_epi16(_mm_srl_epi16(mul255Lanes(wide, colour), encodeRight), encodeLeft);
  }
};

// Which orderings of value and reference a compare function passes, as lane masks.
struct CompareLanes {
  __m128i less, equal, greater;
  explicit CompareLanes(std::uint32_t function) {
    const auto all = [](bool on) { return _mm_set1_epi32(on ? -1 : 0); };
    less = all(passes(function, 0, 1));
    equal = all(passes(function, 1, 1));
    greater = all(passes(function, 1, 0));
  }
  // Lanes of unsigned 16-bit values against references.
  __m128i operator()(__m128i value, __m128i reference) const {
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i v = _mm_xor_si128(value, bias), r = _mm_xor_si128(reference, bias);
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_cmplt_epi16(v, r), less),
                                     _mm_and_si128(_mm_cmpeq_epi16(v, r), equal)),
                        _mm_and_si128(_mm_cmpgt_epi16(v, r), greater));
  }
};

__m128i select(__m128i mask, __m128i on, __m128i off) {
  return _mm_or_si128(_mm_and_si128(mask, on), _mm_andnot_si128(mask, off));
}

}  // namespace

template <bool Depth>
void drawBlocks(const BlockSpan& span, const SpanLanes& lanes, const ModulateTables& tables) {
  using L = SpanLanes;
  const ChannelLanes red(tables.red), green(tables.green), blue(tables.blue);
  const CompareLanes depthPasses(span.depthFunction);
  const __m128i columns = _mm_set1_epi32(span.widthMask), rows = _mm_set1_epi32(span.heightMask << 16);
  // Column and row as the low and high halves of a lane, then 2 x column + pitch x row.
  const __m128i offsetOf = _mm_set1_epi32(span.texelPitch << 16 | 2);
  const std::uint8_t* texels = span.texels;

  // The block of eight pixels from `first` with the lanes at it; keep: the lanes it may draw.
  const auto block = [&](int first, const Lanes8* at, __m128i keep) {
    auto* pixels = reinterpret_cast<__m128i*>(span.pixel + 2 * first);
    __m128i* depths = nullptr;
    __m128i pass = keep, depth = _mm_setzero_si128(), stored = _mm_setzero_si128();
    if constexpr (Depth) {
      depths = reinterpret_cast<__m128i*>(span.depth + 2 * first);
      depth = at[L::Z].whole();
      stored = _mm_loadu_si128(depths);
      pass = _mm_and_si128(pass, depthPasses(depth, stored));
      if (_mm_movemask_epi8(pass) == 0) return;
    }
    const auto offsets = [&](__m128i u, __m128i v) {
      const __m128i cell = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(u, 16), columns), _mm_and_si128(v, rows));
      return _mm_madd_epi16(cell, offsetOf);
    };
    alignas(16) std::int32_t offset[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(offset), offsets(at[L::U].low, at[L::V].low));
    _mm_store_si128(reinterpret_cast<__m128i*>(offset + 4), offsets(at[L::U].high, at[L::V].high));
    const auto texel = [&](int k) {
      std::uint16_t value;
      __builtin_memcpy(&value, texels + offset[k], 2);
      return static_cast<short>(value);
    };
    const __m128i fetched =
        _mm_setr_epi16(texel(0), texel(1), texel(2), texel(3), texel(4), texel(5), texel(6), texel(7));
    const __m128i colour = _mm_or_si128(_mm_or_si128(red.modulate(fetched, at[L::R].whole()),
                                                     green.modulate(fetched, at[L::G].whole())),
                                        blue.modulate(fetched, at[L::B].whole()));
    _mm_storeu_si128(pixels, select(pass, colour, _mm_loadu_si128(pixels)));
    if constexpr (Depth)
      if (span.depthWrite) _mm_storeu_si128(depths, select(pass, depth, stored));
  };

  Lanes8 at[L::Count] = {{lanes.at[L::Z], lanes.step[L::Z]}, {lanes.at[L::R], lanes.step[L::R]},
                         {lanes.at[L::G], lanes.step[L::G]}, {lanes.at[L::B], lanes.step[L::B]},
                         {lanes.at[L::U], lanes.step[L::U]}, {lanes.at[L::V], lanes.step[L::V]}};
  __m128i eightSteps[L::Count];
  for (int k = 0; k < L::Count; ++k) eightSteps[k] = _mm_set1_epi32(static_cast<int>(8 * lanes.step[k]));
  const __m128i all = _mm_set1_epi32(-1);
  int first = 0;
  for (; first + 8 <= span.count; first += 8) {
    block(first, at, all);
    for (int k = 0; k < L::Count; ++k) at[k].advance(eightSteps[k]);
  }
  if (first == span.count) return;
  // The last pixels: the block that ends at the span's end, without the lanes already drawn.
  const int last = span.count - 8;
  for (int k = 0; k < L::Count; ++k)
    at[k] = Lanes8(lanes.at[k] + static_cast<std::uint32_t>(last) * lanes.step[k], lanes.step[k]);
  const __m128i drawn = _mm_set1_epi16(static_cast<short>(first - last));
  block(last, at, _mm_cmpgt_epi16(_mm_setr_epi16(1, 2, 3, 4, 5, 6, 7, 8), drawn));
}

#else

template <bool Depth>
void drawBlocks(const BlockSpan&, const SpanLanes&, const ModulateTables&) {}

#endif

template void drawBlocks<true>(const BlockSpan&, const SpanLanes&, const ModulateTables&);
template void drawBlocks<false>(const BlockSpan&, const SpanLanes&, const ModulateTables&);

}  // namespace platform::detail
