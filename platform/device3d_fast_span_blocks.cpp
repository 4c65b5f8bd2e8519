// The usual-case span eight pixels at a time with SSE2. Depth, colour and texture coordinates
// step in 32-bit lanes; the depth test of a whole block comes first, and a block none of whose
// pixels pass is skipped. Texels are fetched one by one, then widened, modulated and encoded
// in 16-bit lanes by the shifts the modulate tables were checked to equal. Pixels a block
// covers beyond its span, or that fail its tests, are written back as they were read.
#include "platform/device3d_fast_span_blocks.h"

#include "platform/device3d_raster.h"

namespace platform::detail {

#if defined(__SSE2__) && defined(__x86_64__)
namespace {

BlockConstants::Channel channelLanes(const ModulateTables::Channel& c) {
  return {_mm_cvtsi32_si128(c.shift),       _mm_set1_epi16(static_cast<short>(c.mask)),
          _mm_cvtsi32_si128(c.widenLeft),   _mm_cvtsi32_si128(c.widenRight),
          _mm_cvtsi32_si128(c.encodeRight), _mm_cvtsi32_si128(c.encodeLeft)};
}

// Whether a channel of the tables is the 5-6-5 one of `mask` at `shift` in the texture and at
// `encodeLeft` in the target.
bool channelIs(const ModulateTables::Channel& c, int shift, std::uint32_t mask, int encodeLeft) {
  const int bits = mask == 63 ? 6 : 5;
  return c.shift == shift && c.mask == mask && c.widenLeft == 8 - bits && c.widenRight == 2 * bits - 8 &&
         c.encodeRight == 8 - bits && c.encodeLeft == encodeLeft;
}

// The values the blocks step: depth, red, green, blue, then u and v.
enum { Z, R, G, B, U, V, Values };

void transpose(__m128i& a, __m128i& b, __m128i& c, __m128i& d) {
  const __m128i ab0 = _mm_unpacklo_epi32(a, b), ab1 = _mm_unpackhi_epi32(a, b);
  const __m128i cd0 = _mm_unpacklo_epi32(c, d), cd1 = _mm_unpackhi_epi32(c, d);
  a = _mm_unpacklo_epi64(ab0, cd0);
  b = _mm_unpackhi_epi64(ab0, cd0);
  c = _mm_unpacklo_epi64(ab1, cd1);
  d = _mm_unpackhi_epi64(ab1, cd1);
}

// The values at the eight pixels of a block in 32-bit lanes: pixels 0..3 in `low`, and 4..7 at
// low + four steps (made when read, so the loop keeps few registers).
struct BlockLanes {
  __m128i low[Values], fourSteps[Values], eightSteps[Values];

  // From depth, red, green, blue (zrgb) and u, v (in the low lanes of uv) at the first pixel,
  // with their steps: the values of four pixels side by side, turned into lanes per value.
  BlockLanes(__m128i zrgb, __m128i zrgbStep, __m128i uv, __m128i uvStep) {
    start(zrgb, zrgbStep, low, fourSteps, eightSteps, 4);
    start(uv, uvStep, low + U, fourSteps + U, eightSteps + U, 2);
  }
  static void start(__m128i at, __m128i step, __m128i* low, __m128i* four, __m128i* eight, int values) {
    __m128i pixel[4] = {at, _mm_add_epi32(at, step), _mm_add_epi32(at, _mm_add_epi32(step, step)), {}};
    pixel[3] = _mm_add_epi32(pixel[2], step);
    transpose(pixel[0], pixel[1], pixel[2], pixel[3]);
    const __m128i steps = _mm_slli_epi32(step, 2);
    const __m128i each[4] = {_mm_shuffle_epi32(steps, 0x00), _mm_shuffle_epi32(steps, 0x55),
                             _mm_shuffle_epi32(steps, 0xAA), _mm_shuffle_epi32(steps, 0xFF)};
    for (int q = 0; q < values; ++q) {
      low[q] = pixel[q];
      four[q] = each[q];
      eight[q] = _mm_add_epi32(each[q], each[q]);
    }
  }
  __m128i high(int q) const { return _mm_add_epi32(low[q], fourSteps[q]); }
  // The whole parts (top 16 bits) of a value as eight 16-bit lanes: the arithmetic shift keeps
  // them within the signed range the pack saturates to.
  __m128i whole(int q) const { return _mm_packs_epi32(_mm_srai_epi32(low[q], 16), _mm_srai_epi32(high(q), 16)); }
  void advance() {
    for (int q = 0; q < Values; ++q) low[q] = _mm_add_epi32(low[q], eightSteps[q]);
  }
};

// Depth, red, green and blue set up as FixedSlot does, in the lanes of one register (depth held to
// 0..1 and scaled, colours held to 0..255 and rounded): the same float and double operations.
// Colours fit 32 bits at every step; depth may not, so its lane is converted by itself.
[[gnu::always_inline]] inline void depthColourFixed(const float* at, const float* step, int steps, double perStep,
                                                    float depthScale, __m128i& value, __m128i& delta) {
  static_assert(slot::R == slot::V + 1 && slot::G == slot::V + 2 && slot::B == slot::V + 3);
  const auto slots = [](const float* s) { return _mm_move_ss(_mm_loadu_ps(s + slot::V), _mm_load_ss(s + slot::Z)); };
  const __m128 first = slots(at), per = slots(step);
  const __m128 last = _mm_add_ps(first, _mm_mul_ps(per, _mm_set1_ps(static_cast<float>(steps))));
  // min(hi, max(lo, x)): max and min take their second operand where x is not a number.
  const __m128 hi = _mm_setr_ps(1, 255, 255, 255), scale = _mm_setr_ps(depthScale, 1, 1, 1);
  const auto held = [&](__m128 x) { return _mm_mul_ps(_mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), hi), scale); };
  const __m128 a = held(first), b = held(last);
  const auto wide = [](__m128 x, int half) { return _mm_cvtps_pd(half ? _mm_movehl_ps(x, x) : x); };
  const auto truncated = [](__m128d zr, __m128d gb) {
    const __m128i lanes = _mm_unpacklo_epi64(_mm_cvttpd_epi32(zr), _mm_cvttpd_epi32(gb));
    const auto z = static_cast<int>(static_cast<std::uint32_t>(_mm_cvttsd_si64(zr)));
    return _mm_castps_si128(_mm_move_ss(_mm_castsi128_ps(lanes), _mm_castsi128_ps(_mm_cvtsi32_si128(z))));
  };
  const __m128d unit = _mm_set1_pd(65536.0), perSteps = _mm_set1_pd(perStep);
  value = truncated(_mm_mul_pd(_mm_add_pd(wide(a, 0), _mm_setr_pd(0.0, 0.5)), unit),
                    _mm_mul_pd(_mm_add_pd(wide(a, 1), _mm_set1_pd(0.5)), unit));
  const __m128 change = _mm_sub_ps(b, a);
  delta = truncated(_mm_mul_pd(wide(change, 0), perSteps), _mm_mul_pd(wide(change, 1), perSteps));
}

// u and v and their steps set up as fixedTexels does, in the low lanes; their low 32 bits.
void texelFixed(const float* at, const float* step, float wide, float high, __m128i& uv, __m128i& uvStep) {
  const auto two = [](const float* s) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)));
  };
  const __m128 t = _mm_movelh_ps(two(at + slot::U), two(step + slot::U));
  const __m128 held = _mm_min_ps(_mm_max_ps(t, _mm_set1_ps(-1.0e6f)), _mm_set1_ps(1.0e6f));
  const __m128d sizes = _mm_setr_pd(wide, high), unit = _mm_set1_pd(65536.0);
  const auto low32 = [](__m128d pair) {
    const auto first = static_cast<int>(static_cast<std::uint32_t>(_mm_cvttsd_si64(pair)));
    const auto second = static_cast<int>(static_cast<std::uint32_t>(_mm_cvttsd_si64(_mm_unpackhi_pd(pair, pair))));
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(first), _mm_cvtsi32_si128(second));
  };
  uv = low32(_mm_mul_pd(_mm_mul_pd(_mm_cvtps_pd(held), sizes), unit));
  uvStep = low32(_mm_mul_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(held, held)), sizes), unit));
}

// a x b / 255 rounded (mul255) in 16-bit lanes, for a, b in 0..255: no sum passes 65535.
__m128i mul255Lanes(__m128i a, __m128i b) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// One channel of eight texels times eight colour values, in the target's bits, by the shifts
// of the tables.
__m128i modulate(const BlockConstants::Channel& c, __m128i texels, __m128i colour) {
  const __m128i bits = _mm_and_si128(_mm_srl_epi16(texels, c.texelShift), c.texelMask);
  const __m128i wide = _mm_or_si128(_mm_sll_epi16(bits, c.widenLeft), _mm_srl_epi16(bits, c.widenRight));
  return _mm_sll_epi16(_mm_srl_epi16(mul255Lanes(wide, colour), c.encodeRight), c.encodeLeft);
}

// The same for a channel of Bits bits at Shift in both the texture and the target.
template <int Shift, int Bits>
__m128i modulate(__m128i texels, __m128i colour) {
  const __m128i bits = _mm_and_si128(_mm_srli_epi16(texels, Shift), _mm_set1_epi16((1 << Bits) - 1));
  const __m128i wide = _mm_or_si128(_mm_slli_epi16(bits, 8 - Bits), _mm_srli_epi16(bits, 2 * Bits - 8));
  return _mm_slli_epi16(_mm_srli_epi16(mul255Lanes(wide, colour), 8 - Bits), Shift);
}

__m128i select(__m128i mask, __m128i on, __m128i off) {
  return _mm_or_si128(_mm_and_si128(mask, on), _mm_andnot_si128(mask, off));
}

// Depth: with the depth test; LessEqual: its function is less-or-equal; Rgb565: texture and
// target both have the 5-6-5 layout, so the shifts are constants.
template <bool Depth, bool LessEqual, bool Rgb565>
void drawSpan(const BlockConstants& blocks, std::uint8_t* pixel, std::uint8_t* depth, int count, const float* slots,
              const float* perPixel) {
  const BlockSpan span{pixel, depth, count, slots, perPixel};
  const int steps = span.count - 1;
  const double perStep = steps ? 65536.0 / steps : 0.0;
  __m128i zrgb, zrgbStep, uv, uvStep;
  depthColourFixed(span.at, span.step, steps, perStep, blocks.depthScale, zrgb, zrgbStep);
  texelFixed(span.at, span.step, blocks.texelsWide, blocks.texelsHigh, uv, uvStep);

  // The block of eight pixels from `first` with the lanes at them; keep: the lanes it may draw.
  const auto block = [&](int first, const BlockLanes& at, __m128i keep) {
    auto* pixels = reinterpret_cast<__m128i*>(span.pixel + 2 * first);
    __m128i* depths = nullptr;
    __m128i pass = keep, depth = _mm_setzero_si128(), stored = _mm_setzero_si128();
    if constexpr (Depth) {
      depths = reinterpret_cast<__m128i*>(span.depth + 2 * first);
      depth = at.whole(Z);
      stored = _mm_loadu_si128(depths);
      // Unsigned order by the signed compares, both sides moved by 32768.
      const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
      const __m128i d = _mm_xor_si128(depth, bias), s = _mm_xor_si128(stored, bias);
      if constexpr (LessEqual) {
        pass = _mm_andnot_si128(_mm_cmpgt_epi16(d, s), pass);
      } else {
        const __m128i passes = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_cmplt_epi16(d, s), blocks.depthLess),
                                                         _mm_and_si128(_mm_cmpeq_epi16(d, s), blocks.depthEqual)),
                                            _mm_and_si128(_mm_cmpgt_epi16(d, s), blocks.depthGreater));
        pass = _mm_and_si128(pass, passes);
      }
      if (_mm_movemask_epi8(pass) == 0) return;
    }
    const auto offsets = [&](__m128i u, __m128i v) {
      const __m128i cell =
          _mm_or_si128(_mm_and_si128(_mm_srli_epi32(u, 16), blocks.columns), _mm_and_si128(v, blocks.rows));
      return _mm_madd_epi16(cell, blocks.offsetOf);
    };
    // The offsets come out two at a time; each texel is loaded into its lane.
    const __m128i low = offsets(at.low[U], at.low[V]), high = offsets(at.high(U), at.high(V));
    const std::uint64_t pairs[4] = {static_cast<std::uint64_t>(_mm_cvtsi128_si64(low)),
                                    static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(low, low))),
                                    static_cast<std::uint64_t>(_mm_cvtsi128_si64(high)),
                                    static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(high, high)))};
    const auto texel = [&](int k) {
      std::uint16_t value;
      __builtin_memcpy(&value, blocks.texels + static_cast<std::uint32_t>(pairs[k / 2] >> (k % 2 * 32)), 2);
      return value;
    };
    __m128i fetched = _mm_cvtsi32_si128(texel(0));
    fetched = _mm_insert_epi16(fetched, texel(1), 1);
    fetched = _mm_insert_epi16(fetched, texel(2), 2);
    fetched = _mm_insert_epi16(fetched, texel(3), 3);
    fetched = _mm_insert_epi16(fetched, texel(4), 4);
    fetched = _mm_insert_epi16(fetched, texel(5), 5);
    fetched = _mm_insert_epi16(fetched, texel(6), 6);
    fetched = _mm_insert_epi16(fetched, texel(7), 7);
    __m128i colour;
    if constexpr (Rgb565) {
      colour = _mm_or_si128(_mm_or_si128(modulate<11, 5>(fetched, at.whole(R)), modulate<5, 6>(fetched, at.whole(G))),
                            modulate<0, 5>(fetched, at.whole(B)));
    } else {
      colour = _mm_or_si128(_mm_or_si128(modulate(blocks.red, fetched, at.whole(R)),
                                         modulate(blocks.green, fetched, at.whole(G))),
                            modulate(blocks.blue, fetched, at.whole(B)));
    }
    _mm_storeu_si128(pixels, select(pass, colour, _mm_loadu_si128(pixels)));
    if constexpr (Depth)
      if (blocks.depthWrite) _mm_storeu_si128(depths, select(pass, depth, stored));
  };

  BlockLanes at(zrgb, zrgbStep, uv, uvStep);
  int first = 0;
  for (; first + 8 <= span.count; first += 8) {
    block(first, at, _mm_set1_epi32(-1));
    at.advance();
  }
  const int rest = span.count - first;
  if (rest == 0) return;
  const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const auto room = [&](const std::uint8_t* from, const std::uint8_t* end) { return end - from >= 2 * (first + 8); };
  if (room(span.pixel, blocks.targetEnd) && (!Depth || room(span.depth, blocks.depthEnd)))
    return block(first, at, _mm_cmplt_epi16(lane, _mm_set1_epi16(static_cast<short>(rest))));
  // At the end of memory: the block that ends with the span, without the lanes already drawn.
  const int last = span.count - 8;
  const __m128i back = _mm_set1_epi32(last);
  const auto times = [](__m128i a, __m128i b) {  // the low 32 bits of lane products
    const __m128i even = _mm_mul_epu32(a, b), odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
  };
  at = BlockLanes(_mm_add_epi32(zrgb, times(zrgbStep, back)), zrgbStep, _mm_add_epi32(uv, times(uvStep, back)), uvStep);
  block(last, at, _mm_cmpgt_epi16(lane, _mm_set1_epi16(static_cast<short>(7 - rest))));
}

template <bool Depth, bool LessEqual>
auto drawSpanOf(bool rgb565) {
  return rgb565 ? &drawSpan<Depth, LessEqual, true> : &drawSpan<Depth, LessEqual, false>;
}

}  // namespace

bool prepareBlocks(BlockConstants& blocks, const BlockDraw& draw) {
  const ModulateTables& tables = *draw.tables;
  if (!tables.byShifts || draw.texelPitch <= 0 || draw.texelPitch > 0x7FFF || draw.widthMask > 0x7FFF ||
      draw.heightMask > 0x7FFF)
    return false;
  blocks.red = channelLanes(tables.red);
  blocks.green = channelLanes(tables.green);
  blocks.blue = channelLanes(tables.blue);
  const auto all = [](bool on) { return _mm_set1_epi32(on ? -1 : 0); };
  blocks.depthLess = all(passes(draw.depthFunction, 0, 1));
  blocks.depthEqual = all(passes(draw.depthFunction, 1, 1));
  blocks.depthGreater = all(passes(draw.depthFunction, 1, 0));
  // The column and the row in the low and high halves of a lane, then 2 x column + pitch x row
  // by one multiply-add.
  blocks.columns = _mm_set1_epi32(draw.widthMask);
  blocks.rows = _mm_set1_epi32(draw.heightMask << 16);
  blocks.offsetOf = _mm_set1_epi32(draw.texelPitch << 16 | 2);
  blocks.depthScale = draw.depthScale;
  blocks.texelsWide = static_cast<float>(draw.widthMask + 1);
  blocks.texelsHigh = static_cast<float>(draw.heightMask + 1);
  blocks.texels = draw.texels;
  blocks.targetEnd = draw.targetEnd;
  blocks.depthEnd = draw.depthEnd;
  blocks.depthWrite = draw.depthWrite;
  const bool rgb565 = channelIs(tables.red, 11, 31, 11) && channelIs(tables.green, 5, 63, 5) &&
                      channelIs(tables.blue, 0, 31, 0);
  if (!draw.depth) blocks.draw = drawSpanOf<false, false>(rgb565);
  else if (draw.depthFunction == compare::LessEqual) blocks.draw = drawSpanOf<true, true>(rgb565);
  else blocks.draw = drawSpanOf<true, false>(rgb565);
  return true;
}

#else

bool prepareBlocks(BlockConstants&, const BlockDraw&) { return false; }

#endif

}  // namespace platform::detail
