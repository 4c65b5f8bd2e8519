// The pixel stage's spans in vector lanes (device3d_vector_span.h). The lane code is written
// once over GCC vector types and compiled twice: four 32-bit lanes in SSE2 registers for the
// x86-64 baseline, eight in AVX2 registers. Every lane computes what the pixel-at-a-time loop of
// device3d_pixels.cpp (or, for the usual case, of device3d_fast_span.cpp) computes for its pixel:
// the float operations are the same ones in the same order (the lanes' compiler may not fuse a
// multiply and an add, as neither set has the instruction), and integer ones stay exact.
#include "platform/device3d_vector_span.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "platform/device3d_fixed_steps.h"
#include "platform/device3d_memo.h"
#include "platform/device3d_raster.h"
#include "platform/device3d_states.h"
#include "platform/device3d_texel.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::detail {

#if defined(__x86_64__)
namespace {

using VsFloat4 = float __attribute__((vector_size(16)));
using VsInt4 = std::int32_t __attribute__((vector_size(16)));
using VsUint4 = std::uint32_t __attribute__((vector_size(16)));
using VsShort4 = std::uint16_t __attribute__((vector_size(8)));
using VsShort8 = std::uint16_t __attribute__((vector_size(16)));
using VsFloat8 = float __attribute__((vector_size(32)));
using VsInt8 = std::int32_t __attribute__((vector_size(32)));
using VsUint8 = std::uint32_t __attribute__((vector_size(32)));
using VsShort16 = std::uint16_t __attribute__((vector_size(32)));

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

std::uint32_t vsTexelAt(const std::uint8_t* at) {
  std::uint16_t texel;
  std::memcpy(&texel, at, sizeof texel);
  return texel;
}

// The texel at each lane's byte offset from `texels`, loaded one by one.
template <class I>
[[gnu::always_inline]] inline void vsFetchEach(const std::uint8_t* texels, const I& offsets, I& out) {
  for (int i = 0; i < static_cast<int>(sizeof(I) / 4); ++i) out[i] = static_cast<std::int32_t>(vsTexelAt(texels + offsets[i]));
}

// The 32 bits at each lane's byte offset from `texels` (two texels), loaded one by one.
template <class I>
[[gnu::always_inline]] inline void vsFetchPairsEach(const std::uint8_t* texels, const I& offsets, I& out) {
  for (int i = 0; i < static_cast<int>(sizeof(I) / 4); ++i) {
    std::uint32_t pair;
    std::memcpy(&pair, texels + offsets[i], sizeof pair);
    out[i] = static_cast<std::int32_t>(pair);
  }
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
  [[gnu::always_inline]] static bool any(const I& mask) {
    return _mm_movemask_ps(reinterpret_cast<__m128>(mask)) != 0;
  }
  // The signed products of the 16-bit halves of a and b, each lane's two summed.
  [[gnu::always_inline]] static void multiplyAdd(const I& a, const I& b, I& out) {
    out = reinterpret_cast<I>(_mm_madd_epi16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
  }
  static void fetch(const std::uint8_t* texels, const I& offsets, const I&, I& out) {
    vsFetchEach(texels, offsets, out);
  }
  static void fetchPairs(const std::uint8_t* texels, const I& offsets, I& out) { vsFetchPairsEach(texels, offsets, out); }
};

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

  // Written without intrinsics, which only the function compiled for AVX2 may call: once
  // inlined there, the multiply is one instruction.
  [[gnu::always_inline]] static I texelOffsets(I rows, I columns, I pitchAndTwo) {
    return rows * (pitchAndTwo & 0xFFFF) + columns * 2;
  }
  // The functions with intrinsics take and give their vectors by reference: a call with eight-lane
  // vectors by value from code not compiled for AVX would change the calling convention. The
  // draw function compiled for AVX2 inlines them (flatten).
  [[gnu::target("avx2")]] static bool any(const I& mask) {
    const __m256i bits = reinterpret_cast<__m256i>(mask);
    return !_mm256_testz_si256(bits, bits);
  }
  [[gnu::target("avx2")]] static void multiplyAdd(const I& a, const I& b, I& out) {
    out = reinterpret_cast<I>(_mm256_madd_epi16(reinterpret_cast<const __m256i&>(a), reinterpret_cast<const __m256i&>(b)));
  }
  // Each gather loads 32 bits: a column past 0 is loaded with the texel before it (which its row
  // holds), so that none reads past the texture's memory.
  [[gnu::target("avx2")]] static void fetch(const std::uint8_t* texels, const I& offsets, const I& columns, I& out) {
    const I later = columns > 0;
    const __m256i got = _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels),
                                               reinterpret_cast<__m256i>(offsets + (later & -2)), 1);
    const I pairs = reinterpret_cast<I>(got);
    out = ((pairs >> 16) & later & 0xFFFF) | (pairs & ~later & 0xFFFF);
  }
  // The pairs are loaded one by one: for sixteen loads a block, two gathers take longer.
  static void fetchPairs(const std::uint8_t* texels, const I& offsets, I& out) { vsFetchPairsEach(texels, offsets, out); }
};

// Lane helpers over a lane set L.
template <class L>
struct VsOps {
  using F = typename L::F;
  using I = typename L::I;
  using U = typename L::U;

  static I splat(std::int32_t value) { return I{} + value; }
  static F splat(float value) { return F{} + value; }
  static I lanesFromZero() {
    I lanes;
    for (int i = 0; i < L::N; ++i) lanes[i] = i;
    return lanes;
  }
  static I select(I mask, I on, I off) { return mask ? on : off; }
  static F select(I mask, F on, F off) {
    return reinterpret_cast<F>(select(mask, reinterpret_cast<I>(on), reinterpret_cast<I>(off)));
  }
  // std::min(hi, std::max(lo, x)) as the loops hold values: each comparison takes its second
  // operand where the first is not a number, or where both are zeros (as maxps and minps do).
  static F held(F x, F lo, F hi) {
    const F atLeast = x > lo ? x : lo;
    return atLeast < hi ? atLeast : hi;
  }
  static F held(F x, float lo, float hi) { return held(x, splat(lo), splat(hi)); }
  static I truncated(F x) { return __builtin_convertvector(x, I); }
  static F toFloat(I x) { return __builtin_convertvector(x, F); }
  // floorToInt of device3d_texel.h.
  static I floorOf(F x) {
    const I whole = truncated(x);
    return whole + (toFloat(whole) > x);
  }
  // toChannel of device3d_pixels.cpp: held to 0..255 and rounded.
  static I toChannel(F x) { return truncated(held(x, 0.0f, 255.0f) + 0.5f); }
  static I atMost255(I x) { return select(x < 255, x, splat(255)); }
  // mul255 of device3d_raster.h for channels 0..255: the product fits the low 16-bit half.
  static I mul255(I a, I b) {
    using H = typename L::Halves;
    const I t = reinterpret_cast<I>(reinterpret_cast<H>(a) * reinterpret_cast<H>(b)) + 128;
    return (t + (t >> 8)) >> 8;
  }
  // passes() of device3d_raster.h, lane by lane (values below 2^31).
  static I passes(std::uint32_t function, I value, I reference) {
    switch (function) {
      case compare::Never: return I{};
      case compare::Less: return value < reference;
      case compare::Equal: return value == reference;
      case compare::LessEqual: return value <= reference;
      case compare::Greater: return value > reference;
      case compare::NotEqual: return value != reference;
      case compare::GreaterEqual: return value >= reference;
      default: return splat(-1);
    }
  }
  // The blend factor of device3d_pixels.cpp for each of red, green and blue, from the source
  // colour and alpha (source[3]) and the destination colour, whose alpha is opaque.
  static void factors(std::uint32_t kind, const I* source, const I* destination, I* out) {
    const auto each = [&](auto factorOf) {
      for (int c = 0; c < 3; ++c) out[c] = factorOf(c);
    };
    switch (kind) {
      case blend::Zero: return each([](int) { return I{}; });
      case blend::SourceColour: return each([&](int c) { return source[c]; });
      case blend::InverseSourceColour: return each([&](int c) { return 255 - source[c]; });
      case blend::SourceAlpha: return each([&](int) { return source[3]; });
      case blend::InverseSourceAlpha: return each([&](int) { return 255 - source[3]; });
      case blend::InverseDestinationAlpha: return each([](int) { return I{}; });
      case blend::DestinationColour: return each([&](int c) { return destination[c]; });
      case blend::InverseDestinationColour: return each([&](int c) { return 255 - destination[c]; });
      default: return each([](int) { return splat(255); });  // one, and the opaque destination alpha
    }
  }
  // A channel of 16-bit pixels widened to 0..255.
  // (The repeated bits, bits << n | bits, are bits x (2^n + 1).)
  // (A channel at the top of the 16 bits needs no mask, one at the bottom no shift.)
  static I channel(I pixels, LaneChannel c) {
    const I bits = c.shift + c.bits == 16 ? pixels >> c.shift : (c.shift ? pixels >> c.shift : pixels) & ((1 << c.bits) - 1);
    return (bits << c.bits | bits) >> (2 * c.bits - 8);
  }
  // The same for the 16-bit halves of the lanes.
  static typename L::Halves channel(typename L::Halves pixels, LaneChannel c) {
    using H = typename L::Halves;
    const H bits = c.shift + c.bits == 16
                       ? pixels >> c.shift
                       : (c.shift ? pixels >> c.shift : pixels) & static_cast<std::uint16_t>((1 << c.bits) - 1);
    return (bits << c.bits | bits) >> (2 * c.bits - 8);
  }
  static I encoded(I value, LaneChannel c) { return value >> (8 - c.bits) << c.shift; }
  static I loadPixels(const std::uint8_t* at) {
    typename L::Pixels pixels;
    std::memcpy(&pixels, at, sizeof pixels);
    return __builtin_convertvector(pixels, I);
  }
  static void storePixels(std::uint8_t* at, I values) {
    const auto pixels = __builtin_convertvector(values, typename L::Pixels);
    std::memcpy(at, &pixels, sizeof pixels);
  }
};

// What a block of lanes starts from: its depth, diffuse colour and texture coordinates (as
// floats, or 16.16 texels for the usual case's affine spans), and for fog and specular the
// position within the span, 1/w and z.
template <class L>
struct VsValues {
  typename L::I depth, red, green, blue, alpha;
  typename L::F u, v;
  typename L::U fixedU, fixedV;
  typename L::F offset, rhw, z;
};

// The general loop's steps: the eight slots summed pixel by pixel, the rest at their offset.
template <class L, bool Perspective>
class VsFloatSteps {
 public:
  using Ops = VsOps<L>;
  VsFloatSteps(const VectorSpanDraw& draw, const VectorSpan& span)
      : sums_(span.at, span.step), offsets_(Ops::toFloat(Ops::lanesFromZero())), depthScale_(draw.depthScale) {}

  [[gnu::always_inline]] VsValues<L> next(int first) {
    typename L::F slots[8];
    sums_.next(slots);
    VsValues<L> out{};
    out.offset = offsets_ + static_cast<float>(first);
    out.depth = Ops::truncated(Ops::held(slots[slot::Z], 0.0f, 1.0f) * depthScale_);
    out.red = Ops::toChannel(slots[slot::R]);
    out.green = Ops::toChannel(slots[slot::G]);
    out.blue = Ops::toChannel(slots[slot::B]);
    out.alpha = Ops::toChannel(slots[slot::A]);
    out.u = slots[slot::U];
    out.v = slots[slot::V];
    if constexpr (Perspective) {
      const typename L::F w = 1.0f / slots[slot::Rhw];
      out.u = out.u * w;
      out.v = out.v * w;
    }
    out.rhw = slots[slot::Rhw];
    out.z = slots[slot::Z];
    return out;
  }

 private:
  typename L::Sums sums_;
  const typename L::F offsets_;
  const float depthScale_;
};

// The usual case's steps (device3d_fast_span.cpp): depth, colours and alpha in 16.16 between
// their held ends, texels in 16.16 when affine; their lanes wrap at 32 bits as its sums do.
template <class L, bool Perspective>
class VsFixedSteps {
 public:
  using Ops = VsOps<L>;
  using I = typename L::I;
  using U = typename L::U;
  using F = typename L::F;
  VsFixedSteps(const VectorSpanDraw& draw, const VectorSpan& span)
      : alphaTest_(draw.alphaTest),
        offsets_(Ops::toFloat(Ops::lanesFromZero())),
        u0_(span.at[slot::U]),
        v0_(span.at[slot::V]),
        rhw0_(span.at[slot::Rhw]),
        uStep_(span.step[slot::U]),
        vStep_(span.step[slot::V]),
        rhwStep_(span.step[slot::Rhw]) {
    const int steps = span.x1 - span.x0;
    const double perStep = steps ? 65536.0 / steps : 0.0;
    const float* at = span.at;
    const float* step = span.step;
    // Depth, red, green and blue as FixedSlot makes them, four at a time by the same float and
    // double operations (depth held to 0..1 and scaled, colours held to 0..255 and rounded).
    using Floats = VsOps<BaselineLanes>;
    using Doubles = double __attribute__((vector_size(32)));
    const VsFloat4 first = {at[slot::Z], at[slot::R], at[slot::G], at[slot::B]};
    const VsFloat4 per = {step[slot::Z], step[slot::R], step[slot::G], step[slot::B]};
    const VsFloat4 last = first + per * static_cast<float>(steps);
    const VsFloat4 top = {1, 255, 255, 255}, scale = {draw.depthScale, 1, 1, 1};
    const VsFloat4 from = Floats::held(first, VsFloat4{}, top) * scale, to = Floats::held(last, VsFloat4{}, top) * scale;
    const Doubles values = (__builtin_convertvector(from, Doubles) + Doubles{0, 0.5, 0.5, 0.5}) * 65536.0;
    const Doubles deltas = __builtin_convertvector(to - from, Doubles) * perStep;
    // The colours stay far below 2^31; depth can pass it, so its lane is converted by itself.
    const VsInt4 colourValues = __builtin_convertvector(values, VsInt4);
    const VsInt4 colourDeltas = __builtin_convertvector(deltas, VsInt4);
    start(depth_, static_cast<std::uint32_t>(static_cast<std::int64_t>(values[0])),
          static_cast<std::uint32_t>(static_cast<std::int64_t>(deltas[0])));
    start<1>(red_, colourValues, colourDeltas);
    start<2>(green_, colourValues, colourDeltas);
    start<3>(blue_, colourValues, colourDeltas);
    // Alpha is only read by the alpha test.
    if (alphaTest_) {
      const FixedSlot alpha(at[slot::A], step[slot::A], steps, perStep, 0, 255, 1, 0.5f);
      start(alpha_, static_cast<std::uint32_t>(alpha.value), static_cast<std::uint32_t>(alpha.delta));
    }
    // u and v in texels, when affine (perspective spans divide per pixel instead).
    if constexpr (!Perspective) {
      // fixedTexels of u, v and their steps side by side: held, then in doubles times the sides.
      const auto wide = static_cast<double>(static_cast<float>(draw.texelsWide));
      const auto high = static_cast<double>(static_cast<float>(draw.texelsHigh));
      const VsFloat4 texture = {at[slot::U], at[slot::V], step[slot::U], step[slot::V]};
      const Doubles fixed = __builtin_convertvector(Floats::held(texture, -1.0e6f, 1.0e6f), Doubles) *
                            Doubles{wide, high, wide, high} * 65536.0;
      const auto low32 = [&](int k) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(fixed[k])); };
      start(u_, low32(0), low32(2));
      start(v_, low32(1), low32(3));
    }
  }

  [[gnu::always_inline]] VsValues<L> next(int first) {
    VsValues<L> out{};
    out.depth = depth_.whole();
    out.red = red_.whole();
    out.green = green_.whole();
    out.blue = blue_.whole();
    if (alphaTest_) out.alpha = alpha_.whole();
    if constexpr (!Perspective) {
      out.fixedU = u_.lanes;
      out.fixedV = v_.lanes;
    } else {
      // As the loop: u / w and v / w at the pixel's offset, held, in texels of the texture.
      const F offset = offsets_ + static_cast<float>(first);
      const F w = 1.0f / (rhw0_ + rhwStep_ * offset);
      out.u = Ops::held((u0_ + uStep_ * offset) * w, -1.0e6f, 1.0e6f);
      out.v = Ops::held((v0_ + vStep_ * offset) * w, -1.0e6f, 1.0e6f);
    }
    depth_.next();
    red_.next();
    green_.next();
    blue_.next();
    if (alphaTest_) alpha_.next();
    if constexpr (!Perspective) {
      u_.next();
      v_.next();
    }
    return out;
  }

 private:
  // A value's lanes at a block's pixels, and their change from one block to the next.
  struct Lanes {
    U lanes{}, step{};
    I whole() const { return reinterpret_cast<I>(lanes >> 16); }
    void next() { lanes += step; }
  };
  static void start(Lanes& lanes, std::uint32_t value, std::uint32_t delta) {
    const U deltas = U{} + delta;
    lanes.lanes = (U{} + value) + deltas * reinterpret_cast<U>(Ops::lanesFromZero());
    lanes.step = deltas * static_cast<std::uint32_t>(L::N);
  }
  // The same from lane K of four values and deltas.
  template <int K>
  static void start(Lanes& lanes, VsInt4 values, VsInt4 deltas) {
    U value, delta;
    if constexpr (L::N == 8) {
      value = reinterpret_cast<U>(__builtin_shufflevector(values, values, K, K, K, K, K, K, K, K));
      delta = reinterpret_cast<U>(__builtin_shufflevector(deltas, deltas, K, K, K, K, K, K, K, K));
    } else {
      value = reinterpret_cast<U>(__builtin_shufflevector(values, values, K, K, K, K));
      delta = reinterpret_cast<U>(__builtin_shufflevector(deltas, deltas, K, K, K, K));
    }
    lanes.lanes = value + delta * reinterpret_cast<U>(Ops::lanesFromZero());
    lanes.step = delta * static_cast<std::uint32_t>(L::N);
  }

  Lanes depth_, red_, green_, blue_, alpha_, u_, v_;
  const bool alphaTest_;
  const F offsets_;
  const float u0_, v0_, rhw0_, uStep_, vStep_, rhwStep_;
};

enum class VsTexels { None, Nearest, Linear };

// The channels of a format.
struct VsChannels {
  LaneChannel red, green, blue, alpha;
  LaneChannel of(int c) const { return c == 0 ? red : c == 1 ? green : c == 2 ? blue : alpha; }
};

// A texel index of any integer under the addressing mode (wrapIndex of device3d_texel.h for
// repeating with power-of-two sides and for clamping).
template <class L>
[[gnu::always_inline]] inline typename L::I vsTexelIndex(const VectorSpanDraw& draw, typename L::I i, int size) {
  using Ops = VsOps<L>;
  if (!draw.clamp) return i & (size - 1);
  const typename L::I low = Ops::select(i < 0, typename L::I{}, i);
  return Ops::select(low >= size, Ops::splat(size - 1), low);
}

// The texture's colour (and alpha where read) at each lane's coordinates, and which lanes the
// colour key hides: Sampler::nearest and Sampler::bilinear lane by lane.
template <class L, VsTexels Texels, bool FixedCoordinates>
[[gnu::always_inline]] inline void vsSample(const VectorSpanDraw& draw, VsChannels channels, const VsValues<L>& at,
                                            typename L::I* colour, typename L::I& hidden) {
  using Ops = VsOps<L>;
  using I = typename L::I;
  using F = typename L::F;
  const I pitchAndTwo = Ops::splat(draw.texelPitch | 2 << 16);
  const int wide = draw.texelsWide, high = draw.texelsHigh;
  // Keys are within 16 bits (prepareVectorSpans).
  const auto keyedOf = [&](I raw) {
    return (raw >= static_cast<std::int32_t>(draw.keyLow)) & (raw <= static_cast<std::int32_t>(draw.keyHigh));
  };
  // Red, green and blue, and alpha where the stage reads it and the texture has it (the texture's
  // alpha channel is set then, by prepareVectorSpans), else opaque: each channel by itself, so
  // that its shifts stay constants of the code.
  const bool alphaTexel = channels.alpha.bits != 0;
  const auto eachChannel = [&](auto sampleChannel) {
    colour[0] = sampleChannel(channels.red);
    colour[1] = sampleChannel(channels.green);
    colour[2] = sampleChannel(channels.blue);
    colour[3] = alphaTexel ? sampleChannel(channels.alpha) : Ops::splat(255);
  };

  if constexpr (Texels == VsTexels::Nearest) {
    I x, y;
    if constexpr (FixedCoordinates) {
      x = reinterpret_cast<I>(at.fixedU >> 16) & (wide - 1);
      y = reinterpret_cast<I>(at.fixedV >> 16) & (high - 1);
    } else {
      x = vsTexelIndex<L>(draw, Ops::floorOf(Ops::held(at.u, -1.0e6f, 1.0e6f) * static_cast<float>(wide)), wide);
      y = vsTexelIndex<L>(draw, Ops::floorOf(Ops::held(at.v, -1.0e6f, 1.0e6f) * static_cast<float>(high)), high);
    }
    I raw;
    L::fetch(draw.texels, L::texelOffsets(y, x, pitchAndTwo), x, raw);
    if (draw.keyed) hidden = keyedOf(raw);
    eachChannel([&](LaneChannel c) { return Ops::channel(raw, c); });
  } else {
    // The two columns and rows around the sample point and its position between them (0..256).
    I x0, y0, x1, y1, wx, wy;
    if constexpr (FixedCoordinates) {
      const typename L::U su = at.fixedU - 32768u, sv = at.fixedV - 32768u;
      x0 = reinterpret_cast<I>(su >> 16);
      y0 = reinterpret_cast<I>(sv >> 16);
      wx = reinterpret_cast<I>(su >> 8) & 0xFF;
      wy = reinterpret_cast<I>(sv >> 8) & 0xFF;
      x1 = (x0 + 1) & (wide - 1);
      y1 = (y0 + 1) & (high - 1);
      x0 &= wide - 1;
      y0 &= high - 1;
    } else {
      const F fx = Ops::held(at.u, -1.0e6f, 1.0e6f) * static_cast<float>(wide) - 0.5f;
      const F fy = Ops::held(at.v, -1.0e6f, 1.0e6f) * static_cast<float>(high) - 0.5f;
      x0 = Ops::floorOf(fx);
      y0 = Ops::floorOf(fy);
      wx = Ops::truncated((fx - Ops::toFloat(x0)) * 256.0f);
      wy = Ops::truncated((fy - Ops::toFloat(y0)) * 256.0f);
      x1 = vsTexelIndex<L>(draw, x0 + 1, wide);
      y1 = vsTexelIndex<L>(draw, y0 + 1, high);
      x0 = vsTexelIndex<L>(draw, x0, wide);
      y0 = vsTexelIndex<L>(draw, y0, high);
    }
    // The four texels by two 32-bit loads, one per row, of the left column's texel and its
    // neighbour, which is mostly the right column's. In the last column the loads take the
    // texel before (so that none reads past the row). Held, the right column is also the left
    // one (at an edge); repeated, it is the first column, which those lanes load by themselves.
    using U = typename L::U;
    using H = typename L::Halves;
    const I lastColumn = x0 == wide - 1;
    const I pairColumn = Ops::select(lastColumn, Ops::splat(wide - 2), x0);
    I topPairs, bottomPairs;
    L::fetchPairs(draw.texels, L::texelOffsets(y0, pairColumn, pitchAndTwo), topPairs);
    L::fetchPairs(draw.texels, L::texelOffsets(y1, pairColumn, pitchAndTwo), bottomPairs);
    const auto low = [](I pairs) { return pairs & 0xFFFF; };
    const auto high = [](I pairs) { return reinterpret_cast<I>(reinterpret_cast<U>(pairs) >> 16); };
    I topLeft, bottomLeft, topRight, bottomRight, apart;
    if (draw.clamp) {
      const I same = x1 == x0;
      topLeft = Ops::select(lastColumn, high(topPairs), low(topPairs));
      bottomLeft = Ops::select(lastColumn, high(bottomPairs), low(bottomPairs));
      topRight = Ops::select(same, topLeft, high(topPairs));
      bottomRight = Ops::select(same, bottomLeft, high(bottomPairs));
      apart = ~(same | (x1 == x0 + 1));
    } else {
      topLeft = low(topPairs);
      bottomLeft = low(bottomPairs);
      topRight = high(topPairs);
      bottomRight = high(bottomPairs);
      apart = lastColumn;
    }
    if (L::any(apart)) {
      const I topRow = L::texelOffsets(y0, x0, pitchAndTwo), bottomRow = L::texelOffsets(y1, x0, pitchAndTwo);
      const I across = (x1 - x0) * 2;
      for (int i = 0; i < L::N; ++i)
        if (apart[i]) {
          topLeft[i] = static_cast<std::int32_t>(vsTexelAt(draw.texels + topRow[i]));
          bottomLeft[i] = static_cast<std::int32_t>(vsTexelAt(draw.texels + bottomRow[i]));
          topRight[i] = static_cast<std::int32_t>(vsTexelAt(draw.texels + topRow[i] + across[i]));
          bottomRight[i] = static_cast<std::int32_t>(vsTexelAt(draw.texels + bottomRow[i] + across[i]));
        }
    }
    // Each lane's texels in the 16-bit halves of two lanes: the left column's, then the
    // right's, each with the top row's texel low and the bottom row's high.
    const H left = reinterpret_cast<H>(topLeft | bottomLeft << 16);
    const H right = reinterpret_cast<H>(topRight | bottomRight << 16);
    H leftWeight = reinterpret_cast<H>((256 - wx) | (256 - wx) << 16);
    H rightWeight = reinterpret_cast<H>(wx | wx << 16);
    // A channel weighed across in the halves (at most 255 x 256, so it stays within them), then
    // down in the lanes: the sampler's weighted sum in 1/65536, a whole number under 2^24.
    // Down is one multiply-add of signed halves: each half less 32768 (its top bit flipped)
    // times its row's weight, the 32768 x 256 taken off added back.
    const I downWeights = (256 - wy) | wy << 16;
    const auto down = [&](H weighedAcross) {
      const H centred = weighedAcross ^ static_cast<std::uint16_t>(0x8000);
      I products;
      L::multiplyAdd(reinterpret_cast<I>(centred), downWeights, products);
      return products + 32768 * 256;
    };
    const auto weighed = [&](LaneChannel c) {
      return down(Ops::channel(left, c) * leftWeight + Ops::channel(right, c) * rightWeight);
    };
    if (draw.keyed) {
      // Keyed texels take no part; the sample is keyed when they weigh more than half (when
      // the others weigh less than half).
      const auto keyed = [&](H texels) {
        return reinterpret_cast<H>((texels >= static_cast<std::uint16_t>(draw.keyLow)) &
                                   (texels <= static_cast<std::uint16_t>(draw.keyHigh)));
      };
      leftWeight &= ~keyed(left);
      rightWeight &= ~keyed(right);
      const I total = down(leftWeight + rightWeight);
      hidden = total < 32768;
      // (sum + total / 2) / total, rounded down: the quotient of whole numbers under 2^24 by
      // one to 2^16, below 256, so the float division lands below the next whole number.
      const F divisor = Ops::toFloat(total);
      eachChannel([&](LaneChannel c) { return Ops::truncated(Ops::toFloat(weighed(c) + (total >> 1)) / divisor); });
    } else {
      eachChannel([&](LaneChannel c) { return (weighed(c) + 32768) >> 16; });
    }
  }
}

// Copies `count` 16-bit pixels, fewer than a block.
[[gnu::always_inline]] inline void vsCopyPixels(void* to, const void* from, int count) {
  for (int i = 0; i < count; ++i) std::memcpy(static_cast<std::uint8_t*>(to) + 2 * i, static_cast<const std::uint8_t*>(from) + 2 * i, 2);
}

// The 5-6-5 channels, red on top.
constexpr LaneChannel kVsRgb565[3] = {{11, 5}, {5, 6}, {0, 5}};

// One span. Fixed: the usual case's steps; Texels: none, nearest or bilinear; Perspective: the
// texture slots hold u / w and v / w; Rgb565: the target and texture (if any) have the 5-6-5
// layout, so the channels' shifts are constants.
template <class L, bool Fixed, VsTexels Texels, bool Perspective, bool Rgb565>
[[gnu::always_inline]] inline void vsDrawSpan(const VectorSpanDraw& sharedDraw, const VectorSpan& span) {
  using Ops = VsOps<L>;
  using I = typename L::I;
  using F = typename L::F;
  constexpr int N = L::N;
  // The span works on copies of what it reads, which its pixel writes cannot alias: so the
  // compiler keeps them in registers instead of reading them again after every write.
  VectorSpanDraw draw;
  std::memcpy(&draw, &sharedDraw, sizeof draw);
  float extraAt[4], extraStep[4];
  std::memcpy(extraAt, span.at + slot::SR, sizeof extraAt);
  std::memcpy(extraStep, span.step + slot::SR, sizeof extraStep);
  const int count = span.x1 - span.x0 + 1;
  const auto row = static_cast<std::size_t>(span.y), first = static_cast<std::size_t>(span.x0);
  std::uint8_t* const pixelRow = draw.target + row * static_cast<std::size_t>(draw.targetPitch) + first * 2;
  std::uint8_t* const depthRow =
      draw.depth ? draw.depth + row * static_cast<std::size_t>(draw.depthPitch) + first * 2 : nullptr;
  // The next span of a triangle mostly lies on the next row about here: its pixels and depths
  // are asked for now, so that they are in the cache when it starts.
  const auto prefetchBelow = [&](const std::uint8_t* rowStart, int pitch) {
    const auto below = reinterpret_cast<std::uintptr_t>(rowStart) + static_cast<std::uintptr_t>(pitch);
    __builtin_prefetch(reinterpret_cast<const void*>(below), 1);
    __builtin_prefetch(reinterpret_cast<const void*>(below + 2 * static_cast<std::uintptr_t>(count) - 2), 1);
  };
  prefetchBelow(pixelRow, draw.targetPitch);
  if (depthRow) prefetchBelow(depthRow, draw.depthPitch);
  using Steps = std::conditional_t<Fixed, VsFixedSteps<L, Perspective>, VsFloatSteps<L, Perspective>>;
  Steps steps(draw, span);
  const I lanes = Ops::lanesFromZero();
  // By value, so that the 5-6-5 shifts stay constants of the code.
  const VsChannels texelChannels = Rgb565 ? VsChannels{kVsRgb565[0], kVsRgb565[1], kVsRgb565[2], draw.texelAlpha}
                                          : VsChannels{draw.texelRed, draw.texelGreen, draw.texelBlue, draw.texelAlpha};
  const VsChannels targetChannels = Rgb565 ? VsChannels{kVsRgb565[0], kVsRgb565[1], kVsRgb565[2], {}}
                                           : VsChannels{draw.targetRed, draw.targetGreen, draw.targetBlue, {}};
  // The specular and fog slots at a lane: their start plus their step times its offset.
  const auto extra = [&](int k, F offset) { return extraAt[k - slot::SR] + extraStep[k - slot::SR] * offset; };

  for (int start = 0; start < count; start += N) {
    const VsValues<L> at = steps.next(start);
    const int left = count - start;
    std::uint8_t* pixels = pixelRow + 2 * start;
    std::uint8_t* depths = depthRow ? depthRow + 2 * start : nullptr;
    // A block past the span's end reads the pixels after it and writes them back unchanged;
    // where the surfaces' memory ends first, it works on a copy of the pixels left.
    alignas(16) std::uint16_t pixelCopy[N], depthCopy[N];
    const auto room = [&](const std::uint8_t* from, const std::uint8_t* end) { return end - from >= 2 * N; };
    const bool copied = left < N && !(room(pixels, draw.targetEnd) && (!depths || room(depths, draw.depthEnd)));
    if (copied) {
      vsCopyPixels(pixelCopy, pixels, left);
      pixels = reinterpret_cast<std::uint8_t*>(pixelCopy);
      if (depths) {
        vsCopyPixels(depthCopy, depths, left);
        depths = reinterpret_cast<std::uint8_t*>(depthCopy);
      }
    }
    I write = lanes < left;

    I stored{};
    if (depths) {
      stored = Ops::loadPixels(depths);
      write &= Ops::passes(draw.depthFunction, at.depth, stored);
      if (!L::any(write)) continue;
    }

    I texel[4] = {Ops::splat(255), Ops::splat(255), Ops::splat(255), Ops::splat(255)};
    if constexpr (Texels != VsTexels::None) {
      I hidden{};
      vsSample<L, Texels, Fixed && !Perspective>(draw, texelChannels, at, texel, hidden);
      write &= ~hidden;
    }

    // Stage 0.
    const I diffuse[4] = {at.red, at.green, at.blue, at.alpha};
    const auto argument = [&](bool texture, int c) { return texture ? texel[c] : diffuse[c]; };
    I colour[4];
    for (int c = 0; c < 4; ++c) {
      const VectorSpanDraw::Operation& operation = c < 3 ? draw.colour : draw.alpha;
      colour[c] = operation.product
                      ? Ops::mul255(argument(operation.firstTexture, c), argument(operation.secondTexture, c))
                      : argument(operation.firstTexture, c);
    }

    if constexpr (!Fixed) {
      if (draw.specular)
        for (int c = 0; c < 3; ++c) colour[c] = Ops::atMost255(colour[c] + Ops::toChannel(extra(slot::SR + c, at.offset)));
      if (draw.fog != VectorSpanDraw::Fog::None) {
        F factor;
        if (draw.fog == VectorSpanDraw::Fog::Vertex) {
          factor = extra(slot::Fog, at.offset);
        } else {
          const F distance = draw.fog == VectorSpanDraw::Fog::TableW ? 1.0f / at.rhw : at.z;
          factor = draw.fogEnd == draw.fogStart
                       ? Ops::select(distance < draw.fogEnd, Ops::splat(1.0f), F{})
                       : (draw.fogEnd - distance) / (draw.fogEnd - draw.fogStart);
        }
        const I kept = Ops::toChannel(Ops::held(factor, 0.0f, 1.0f) * 255.0f);
        const std::uint32_t fog[3] = {draw.fogRed, draw.fogGreen, draw.fogBlue};
        for (int c = 0; c < 3; ++c)
          colour[c] = Ops::mul255(colour[c], kept) + Ops::mul255(Ops::splat(static_cast<std::int32_t>(fog[c])), 255 - kept);
      }
    }

    if (draw.alphaTest)
      write &= Ops::passes(draw.alphaFunction, colour[3], Ops::splat(static_cast<std::int32_t>(draw.alphaReference)));

    const I under = Ops::loadPixels(pixels);
    if constexpr (!Fixed) {
      if (draw.blend) {
        // The target has no alpha: it reads as opaque.
        const I destination[3] = {Ops::channel(under, targetChannels.red), Ops::channel(under, targetChannels.green),
                                  Ops::channel(under, targetChannels.blue)};
        I sourceFactors[3], destinationFactors[3];
        Ops::factors(draw.sourceBlend, colour, destination, sourceFactors);
        Ops::factors(draw.destinationBlend, colour, destination, destinationFactors);
        for (int c = 0; c < 3; ++c)
          colour[c] = Ops::atMost255(Ops::mul255(colour[c], sourceFactors[c]) +
                                     Ops::mul255(destination[c], destinationFactors[c]));
      }
    }
    I out{};
    for (int c = 0; c < 3; ++c) out |= Ops::encoded(colour[c], targetChannels.of(c));
    Ops::storePixels(pixels, Ops::select(write, out, under));
    if (depths && draw.depthWrite) Ops::storePixels(depths, Ops::select(write, at.depth, stored));

    if (copied) {
      vsCopyPixels(pixelRow + 2 * start, pixelCopy, left);
      if (depths) vsCopyPixels(depthRow + 2 * start, depthCopy, left);
    }
  }
}

// The span's case as constants of its loop.
template <class L, bool Rgb565>
[[gnu::always_inline]] inline void vsDispatchCase(const VectorSpanDraw& draw, const VectorSpan& span) {
  if (draw.fixedSteps) {
    if (span.linear)
      return span.perspective ? vsDrawSpan<L, true, VsTexels::Linear, true, Rgb565>(draw, span)
                              : vsDrawSpan<L, true, VsTexels::Linear, false, Rgb565>(draw, span);
    return span.perspective ? vsDrawSpan<L, true, VsTexels::Nearest, true, Rgb565>(draw, span)
                            : vsDrawSpan<L, true, VsTexels::Nearest, false, Rgb565>(draw, span);
  }
  if (!draw.texels) return vsDrawSpan<L, false, VsTexels::None, false, Rgb565>(draw, span);
  if (span.linear)
    return span.perspective ? vsDrawSpan<L, false, VsTexels::Linear, true, Rgb565>(draw, span)
                            : vsDrawSpan<L, false, VsTexels::Linear, false, Rgb565>(draw, span);
  return span.perspective ? vsDrawSpan<L, false, VsTexels::Nearest, true, Rgb565>(draw, span)
                          : vsDrawSpan<L, false, VsTexels::Nearest, false, Rgb565>(draw, span);
}

template <class L>
[[gnu::always_inline]] inline void vsDispatch(const VectorSpanDraw& draw, const VectorSpan& span) {
  if (draw.rgb565) return vsDispatchCase<L, true>(draw, span);
  vsDispatchCase<L, false>(draw, span);
}

[[gnu::flatten, gnu::noinline]] void vsDrawBaseline(const VectorSpanDraw& draw, const VectorSpan& span) {
  vsDispatch<BaselineLanes>(draw, span);
}

[[gnu::flatten, gnu::noinline, gnu::target("avx2")]] void vsDrawAvx2(const VectorSpanDraw& draw,
                                                                     const VectorSpan& span) {
  vsDispatch<Avx2Lanes>(draw, span);
}

// A channel of a 16-bit format as the lanes read it, checked against the decoder the loops use;
// false when the lanes would read it otherwise.
bool vsReadChannel(const ColourDecoder& decode, std::uint32_t mask, std::uint32_t Colour::*field, LaneChannel& out) {
  if (!mask) return true;
  const int bits = std::popcount(mask), shift = std::countr_zero(mask);
  if (bits < 4 || bits > 8 || mask >> shift != (1u << bits) - 1) return false;
  out = LaneChannel{shift, bits};
  for (std::uint32_t value = 0; value < (1u << bits); ++value) {
    const std::uint32_t wide = (value << bits | value) >> (2 * bits - 8);
    if (decode(value << shift).*field != wide) return false;
  }
  return true;
}

// How the lanes read a 16-bit format's channels and whether they write it as the loops do.
struct VsFormatLanes {
  LaneChannel red, green, blue, alpha;  // an absent channel: no bits
  bool coloursRead = false, alphaRead = false, written = false;
};

VsFormatLanes vsFormatLanesOf(const PixelFormat& format) {
  VsFormatLanes out;
  const ColourDecoder decode(format, Palette{});
  out.coloursRead = vsReadChannel(decode, format.redMask, &Colour::r, out.red) &&
                    vsReadChannel(decode, format.greenMask, &Colour::g, out.green) &&
                    vsReadChannel(decode, format.blueMask, &Colour::b, out.blue);
  out.alphaRead = vsReadChannel(decode, format.alphaMask, &Colour::a, out.alpha);
  if (!out.coloursRead || !out.red.bits || !out.green.bits || !out.blue.bits) return out;
  const ColourEncoder encode(format, Palette{});
  const auto lanes = [](std::uint32_t value, LaneChannel c) { return value >> (8 - c.bits) << c.shift; };
  for (std::uint32_t value = 0; value < 256; ++value)
    if (encode(Colour{value, 0, 0, 0}) != lanes(value, out.red) ||
        encode(Colour{0, value, 0, 0}) != lanes(value, out.green) ||
        encode(Colour{0, 0, value, 0}) != lanes(value, out.blue) || encode(Colour{0, 0, 0, value}) != 0)
      return out;
  out.written = true;
  return out;
}

// The same, made once per format.
VsFormatLanes vsFormatLanes(const PixelFormat& format) {
  return rememberedFor(format, [](const PixelFormat& key) { return vsFormatLanesOf(key); });
}

VectorSet findProcessorVectorSet() {
  // The check also asks whether the system saves the wider registers.
  return __builtin_cpu_supports("avx2") ? VectorSet::Avx2 : VectorSet::Baseline;
}

}  // namespace

bool prepareVectorSpans(VectorSpanDraw& draw, const PixelFormat& target, const PixelFormat* texture) {
  draw.draw = nullptr;
  const auto sixteenBits = [](const PixelFormat& format) {
    return format.bitsPerPixel == 16 && (format.flags & pixel_flag::Rgb) && !(format.flags & pixel_flag::PaletteIndexed8);
  };
  if (!sixteenBits(target) || target.alphaMask) return false;
  const VsFormatLanes targetLanes = vsFormatLanes(target);
  if (!targetLanes.written) return false;
  draw.targetRed = targetLanes.red;
  draw.targetGreen = targetLanes.green;
  draw.targetBlue = targetLanes.blue;
  if (draw.texels) {
    if (!texture || !sixteenBits(*texture)) return false;
    const VsFormatLanes texelLanes = vsFormatLanes(*texture);
    if (!texelLanes.coloursRead) return false;
    draw.texelRed = texelLanes.red;
    draw.texelGreen = texelLanes.green;
    draw.texelBlue = texelLanes.blue;
    // Alpha is read only when the stage takes it from the texture.
    const bool alphaRead = draw.alpha.firstTexture || (draw.alpha.product && draw.alpha.secondTexture);
    if (alphaRead && !texelLanes.alphaRead) return false;
    draw.texelAlpha = alphaRead ? texelLanes.alpha : LaneChannel{};
    // Texels are 16 bits: a key from beyond them keys none, one to beyond them keys all above.
    if (draw.keyLow > 0xFFFF) draw.keyed = false;
    draw.keyHigh = std::min<std::uint32_t>(draw.keyHigh, 0xFFFF);
    // Texel indices and offsets fit the 16-bit halves of the offset multiply-add, held
    // coordinates times the sides stay within the 32-bit lanes, and a row holds two texels
    // (the gathers load two at a time).
    if (draw.texelsWide < 2 || draw.texelsWide > 2048 || draw.texelsHigh < 1 || draw.texelsHigh > 2048 ||
        draw.texelPitch <= 0 || draw.texelPitch > 0x7FFF)
      return false;
    if (!draw.clamp && !(std::has_single_bit(static_cast<unsigned>(draw.texelsWide)) &&
                         std::has_single_bit(static_cast<unsigned>(draw.texelsHigh))))
      return false;
  } else if (draw.fixedSteps) {
    return false;
  } else {
    // Without a texture the texel is white: a product with it is the other argument alone.
    for (VectorSpanDraw::Operation* operation : {&draw.colour, &draw.alpha})
      if (operation->product && operation->firstTexture != operation->secondTexture)
        *operation = VectorSpanDraw::Operation{false, false, false};
      else if (operation->product && operation->firstTexture)
        *operation = VectorSpanDraw::Operation{false, true, false};
  }
  const auto is565 = [](LaneChannel red, LaneChannel green, LaneChannel blue) {
    return red.shift == 11 && red.bits == 5 && green.shift == 5 && green.bits == 6 && blue.shift == 0 && blue.bits == 5;
  };
  draw.rgb565 = is565(draw.targetRed, draw.targetGreen, draw.targetBlue) &&
                (!draw.texels || is565(draw.texelRed, draw.texelGreen, draw.texelBlue));
  draw.draw = vectorSet() == VectorSet::Avx2 ? vsDrawAvx2 : vsDrawBaseline;
  return true;
}

VectorSet processorVectorSet() {
  static const VectorSet best = findProcessorVectorSet();
  return best;
}

#else

bool prepareVectorSpans(VectorSpanDraw& draw, const PixelFormat&, const PixelFormat*) {
  draw.draw = nullptr;
  return false;
}

VectorSet processorVectorSet() { return VectorSet::Baseline; }

#endif

namespace {
VectorSet& vsChosenSet() {
  static VectorSet set = processorVectorSet();
  return set;
}
}  // namespace

void useVectorSet(VectorSet set) { vsChosenSet() = std::min(set, processorVectorSet()); }

VectorSet vectorSet() { return vsChosenSet(); }

}  // namespace platform::detail
