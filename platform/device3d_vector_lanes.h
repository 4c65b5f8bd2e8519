// The lane code of the vector spans (device3d_vector_span.h), written once over GCC vector types
// for a lane set L that the source including it defines: four 32-bit lanes in SSE2 registers for
// the x86-64 baseline (device3d_vector_span_baseline.cpp) or eight in AVX2 registers
// (device3d_vector_span_avx2.cpp, compiled for AVX2). Every lane computes what the
// pixel-at-a-time loop of device3d_pixels.cpp (or, for the usual case, of device3d_fast_span.cpp)
// computes for its pixel: the float operations are the same ones in the same order (the lanes'
// compiler may not fuse a multiply and an add, as neither set has the instruction), and integer
// ones stay exact.
//
// A lane set gives N lanes, their vector types F (floats), I and U (32-bit integers), Pixels (N
// 16-bit values) and Halves (the lanes as 16-bit halves); Sums, the first eight slots summed pixel
// by pixel and turned into lanes; texelOffsets, any, multiplyAdd, highProducts, fetch and
// fetchPairs (and, where it has its own, floor).
//
// Everything here is local to the source that includes it (an unnamed namespace), so that no
// code compiled for AVX2 can stand in, at link time, for a baseline caller's copy of the same
// function. Internal to platform/; x86-64 only.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include <immintrin.h>

#include "platform/device3d_raster.h"
#include "platform/device3d_states.h"
#include "platform/device3d_vector_span.h"

namespace platform::detail {
namespace {

using VsFloat4 = float __attribute__((vector_size(16)));
using VsInt4 = std::int32_t __attribute__((vector_size(16)));

inline std::uint32_t vsTexelAt(const std::uint8_t* at) {
  std::uint16_t texel;
  std::memcpy(&texel, at, sizeof texel);
  return texel;
}

// The texel at each lane's byte offset from `texels` (not negative), loaded one by one.
template <class I>
[[gnu::always_inline]] inline I vsFetchEach(const std::uint8_t* texels, I offsets) {
  I out;
  for (int i = 0; i < static_cast<int>(sizeof(I) / 4); ++i)
    out[i] = static_cast<std::int32_t>(vsTexelAt(texels + static_cast<std::uint32_t>(offsets[i])));
  return out;
}

// The 32 bits at each lane's byte offset from `texels` (two texels), loaded one by one.
template <class I>
[[gnu::always_inline]] inline I vsFetchPairsEach(const std::uint8_t* texels, I offsets) {
  I out;
  for (int i = 0; i < static_cast<int>(sizeof(I) / 4); ++i) {
    std::uint32_t pair;
    std::memcpy(&pair, texels + static_cast<std::uint32_t>(offsets[i]), sizeof pair);
    out[i] = static_cast<std::int32_t>(pair);
  }
  return out;
}

// std::min(hi, std::max(lo, x)) as the loops hold values: each comparison takes its second
// operand where the first is not a number, or where both are zeros (as maxps and minps do).
// Registers take maxps and minps themselves (the compiler makes a compare and a blend of the
// conditional form).
template <class F>
[[gnu::always_inline]] inline F vsHeld(F x, F lo, F hi) {
  if constexpr (sizeof(F) == 32) {
    return reinterpret_cast<F>(_mm256_min_ps(
        _mm256_max_ps(reinterpret_cast<__m256>(x), reinterpret_cast<__m256>(lo)), reinterpret_cast<__m256>(hi)));
  } else if constexpr (sizeof(F) == 16) {
    return reinterpret_cast<F>(
        _mm_min_ps(_mm_max_ps(reinterpret_cast<__m128>(x), reinterpret_cast<__m128>(lo)), reinterpret_cast<__m128>(hi)));
  } else {
    const F atLeast = x > lo ? x : lo;
    return atLeast < hi ? atLeast : hi;
  }
}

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
  static F held(F x, float lo, float hi) { return vsHeld(x, splat(lo), splat(hi)); }
  static I truncated(F x) { return __builtin_convertvector(x, I); }
  static F toFloat(I x) { return __builtin_convertvector(x, F); }
  // floorToInt of device3d_texel.h, and the whole number as a float; for values within 2^31 (the
  // texel coordinates), where a lane set's own rounding down gives the same whole number.
  static I floorOf(F x, F& whole) {
    if constexpr (requires { L::floor(x); }) {
      whole = L::floor(x);
      return truncated(whole);
    } else {
      const I down = truncated(x) + (toFloat(truncated(x)) > x);
      whole = toFloat(down);
      return down;
    }
  }
  static I floorOf(F x) {
    F whole;
    return floorOf(x, whole);
  }
  // toChannel of device3d_pixels.cpp: held to 0..255 and rounded.
  static I toChannel(F x) { return truncated(held(x, 0.0f, 255.0f) + 0.5f); }
  static I atMost255(I x) { return select(x < 255, x, splat(255)); }
  // mul255 of device3d_raster.h for channels 0..255: the product fits the low 16-bit half, and
  // (t + (t >> 8)) >> 8 of a t below 2^16 is the high half of t x 257.
  static I mul255(I a, I b) {
    using H = typename L::Halves;
    const I t = reinterpret_cast<I>(reinterpret_cast<H>(a) * reinterpret_cast<H>(b)) + 128;
    return reinterpret_cast<I>(L::highProducts(reinterpret_cast<H>(t), H{} + static_cast<std::uint16_t>(257)));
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
  // A channel of 16-bit pixels widened to 0..255, the repeated bits (bits << n | bits, that is
  // bits x (2^n + 1)) shifted right by 2n - 8: the channel alone at the top of the 16 bits, then
  // the high half of its product with (2^n + 1) x 2^(8 - n), one multiply for the rest.
  // (A channel at the bottom needs no mask, one at the top no shift.) The factor is a 16-bit
  // variable of its own, as the mask is: with the cast written where the vector takes it, GCC
  // under -fsanitize=shift sees the checked shift's int, which may not fit the 16-bit halves.
  static typename L::Halves channel(typename L::Halves pixels, LaneChannel c) {
    using H = typename L::Halves;
    const auto mask = static_cast<std::uint16_t>(((1 << c.bits) - 1) << c.shift);
    const int up = 16 - c.shift - c.bits;
    const H top = c.shift == 0 ? pixels << up : up == 0 ? pixels & mask : (pixels & mask) << up;
    const auto factor = static_cast<std::uint16_t>(((1 << c.bits) + 1) << (8 - c.bits));
    return L::highProducts(top, H{} + factor);
  }
  // The same for 16-bit pixels in the lanes' low halves.
  static I channel(I pixels, LaneChannel c) {
    return reinterpret_cast<I>(channel(reinterpret_cast<typename L::Halves>(pixels), c));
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
    // Red, green, blue and alpha as FixedSlot makes them, four at a time by the same float and
    // double operations (held to 0..255 and rounded); depth by itself (held to 0..1 and scaled),
    // as its 16.16 value can pass 2^31. Alpha is only read by the alpha test.
    using Doubles = double __attribute__((vector_size(32)));
    const VsFloat4 first = {at[slot::R], at[slot::G], at[slot::B], at[slot::A]};
    const VsFloat4 per = {step[slot::R], step[slot::G], step[slot::B], step[slot::A]};
    const VsFloat4 top = VsFloat4{} + 255.0f;
    const VsFloat4 from = vsHeld(first, VsFloat4{}, top);
    const VsFloat4 to = vsHeld(first + per * static_cast<float>(steps), VsFloat4{}, top);
    const VsInt4 values = __builtin_convertvector((__builtin_convertvector(from, Doubles) + 0.5) * 65536.0, VsInt4);
    const VsInt4 deltas = __builtin_convertvector(__builtin_convertvector(to - from, Doubles) * perStep, VsInt4);
    start<0>(red_, values, deltas);
    start<1>(green_, values, deltas);
    start<2>(blue_, values, deltas);
    if (alphaTest_) start<3>(alpha_, values, deltas);
    const float depthFrom = vsHeld(at[slot::Z], 0.0f, 1.0f) * draw.depthScale;
    const float depthTo = vsHeld(at[slot::Z] + step[slot::Z] * static_cast<float>(steps), 0.0f, 1.0f) * draw.depthScale;
    const auto low32 = [](double fixed) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(fixed)); };
    start(depth_, low32(static_cast<double>(depthFrom) * 65536.0),
          low32(static_cast<double>(depthTo - depthFrom) * perStep));
    // u and v in texels, when affine (perspective spans divide per pixel instead).
    if constexpr (!Perspective) {
      // fixedTexels of u, v and their steps side by side: held, then in doubles times the sides.
      const auto wide = static_cast<double>(static_cast<float>(draw.texelsWide));
      const auto high = static_cast<double>(static_cast<float>(draw.texelsHigh));
      const VsFloat4 texture = {at[slot::U], at[slot::V], step[slot::U], step[slot::V]};
      const VsFloat4 held = vsHeld(texture, VsFloat4{} - 1.0e6f, VsFloat4{} + 1.0e6f);
      const Doubles fixed = __builtin_convertvector(held, Doubles) * Doubles{wide, high, wide, high} * 65536.0;
      start(u_, low32(fixed[0]), low32(fixed[2]));
      start(v_, low32(fixed[1]), low32(fixed[3]));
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
    const I raw = L::fetch(draw.texels, L::texelOffsets(y, x, pitchAndTwo), x);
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
      F wholeX, wholeY;
      x0 = Ops::floorOf(fx, wholeX);
      y0 = Ops::floorOf(fy, wholeY);
      wx = Ops::truncated((fx - wholeX) * 256.0f);
      wy = Ops::truncated((fy - wholeY) * 256.0f);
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
    const I topPairs = L::fetchPairs(draw.texels, L::texelOffsets(y0, pairColumn, pitchAndTwo));
    const I bottomPairs = L::fetchPairs(draw.texels, L::texelOffsets(y1, pairColumn, pitchAndTwo));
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
      return L::multiplyAdd(reinterpret_cast<I>(centred), downWeights) + 32768 * 256;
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

// A state a span function is compiled for: off, on, or as the draw has it.
enum class VsState : std::uint8_t { Off, On, Drawn };

// What a span function is compiled for: the steps (the usual case's or the general loop's), the
// 5-6-5 layout of the target and texture, whether there is a texture and which filters its
// spans take (Drawn: either), whether stage 0 is the usual one (the texel times the diffuse
// colour, the diffuse alpha) or the draw's, and the states below; a function or factor of 0 is
// the draw's.
struct VsCase {
  bool fixed = false, rgb565 = false, textured = true;
  bool modulate = false;
  VsState linear = VsState::Drawn;
  VsState depth = VsState::Drawn, keyed = VsState::Drawn, specular = VsState::Drawn, fog = VsState::Drawn,
          alphaTest = VsState::Drawn, blend = VsState::Drawn;
  std::uint32_t depthFunction = 0, alphaFunction = 0, sourceBlend = 0, destinationBlend = 0;
};

constexpr bool vsFits(VsState state, bool drawn) { return state == VsState::Drawn || drawn == (state == VsState::On); }
constexpr bool vsFits(std::uint32_t value, std::uint32_t drawn) { return value == 0 || value == drawn; }

// Stage 0's usual operations: the texel times the diffuse colour (in either order, which gives
// the same product), the diffuse alpha.
constexpr VectorSpanDraw::Operation kVsModulate{true, true, false}, kVsDiffuse{false, false, false};
inline bool vsModulates(const VectorSpanDraw& draw) {
  const auto same = [](const VectorSpanDraw::Operation& a, const VectorSpanDraw::Operation& b) {
    return a.product == b.product && a.firstTexture == b.firstTexture && a.secondTexture == b.secondTexture;
  };
  return (same(draw.colour, kVsModulate) || same(draw.colour, {true, false, true})) && same(draw.alpha, kVsDiffuse);
}

// Whether a prepared draw has what a case is compiled for (its spans' filters apart).
inline bool vsCaseFits(const VsCase& k, const VectorSpanDraw& draw) {
  return k.fixed == draw.fixedSteps && k.rgb565 == draw.rgb565 && k.textured == (draw.texels != nullptr) &&
         (!k.modulate || vsModulates(draw)) &&
         vsFits(k.depth, draw.depth != nullptr) && vsFits(k.keyed, draw.keyed) && vsFits(k.specular, draw.specular) &&
         vsFits(k.fog, draw.fog != VectorSpanDraw::Fog::None) && vsFits(k.alphaTest, draw.alphaTest) &&
         vsFits(k.blend, draw.blend) && vsFits(k.depthFunction, draw.depthFunction) &&
         vsFits(k.alphaFunction, draw.alphaFunction) && vsFits(k.sourceBlend, draw.sourceBlend) &&
         vsFits(k.destinationBlend, draw.destinationBlend);
}

// The case's constants written over a span's copy of the draw that fits it, where the compiler
// takes them in place of the draw's values.
template <VsCase K>
[[gnu::always_inline]] inline void vsApplyCase(VectorSpanDraw& draw) {
  const auto apply = [](VsState state, bool& value) {
    if (state != VsState::Drawn) value = state == VsState::On;
  };
  if (K.modulate) {
    draw.colour = kVsModulate;
    draw.alpha = kVsDiffuse;
  }
  apply(K.keyed, draw.keyed);
  apply(K.specular, draw.specular);
  apply(K.alphaTest, draw.alphaTest);
  apply(K.blend, draw.blend);
  if (K.fog == VsState::Off) draw.fog = VectorSpanDraw::Fog::None;
  if (K.depth == VsState::Off) draw.depth = nullptr;
  if (K.depth == VsState::On && !draw.depth) __builtin_unreachable();
  if (K.depthFunction) draw.depthFunction = K.depthFunction;
  if (K.alphaFunction) draw.alphaFunction = K.alphaFunction;
  if (K.sourceBlend) draw.sourceBlend = K.sourceBlend;
  if (K.destinationBlend) draw.destinationBlend = K.destinationBlend;
}

// Stage 0's operation on one channel of the texel and the diffuse colour.
template <class L>
[[gnu::always_inline]] inline typename L::I vsOperate(const VectorSpanDraw::Operation& operation, typename L::I texel,
                                                      typename L::I diffuse) {
  const auto argument = [&](bool texture) { return texture ? texel : diffuse; };
  return operation.product ? VsOps<L>::mul255(argument(operation.firstTexture), argument(operation.secondTexture))
                           : argument(operation.firstTexture);
}

// The alpha test over a span with the general loop's steps: where the stage's alpha takes no
// texel alpha and the diffuse alpha does not change across the span, it is one value for all of
// its pixels, which fails them all or passes them all.
enum class VsSpanAlpha { Each, Fails, Passes };
template <class L>
[[gnu::always_inline]] inline VsSpanAlpha vsSpanAlpha(const VectorSpanDraw& draw, const VectorSpan& span) {
  using Ops = VsOps<L>;
  const VectorSpanDraw::Operation& operation = draw.alpha;
  const bool texelAlpha = draw.texels && (operation.firstTexture || (operation.product && operation.secondTexture));
  if (!draw.alphaTest || texelAlpha || span.step[slot::A] != 0.0f) return VsSpanAlpha::Each;
  // Without a texture the texel is white.
  const typename L::I alpha = vsOperate<L>(operation, Ops::splat(255), Ops::toChannel(Ops::splat(span.at[slot::A])));
  const bool passes =
      L::any(Ops::passes(draw.alphaFunction, alpha, Ops::splat(static_cast<std::int32_t>(draw.alphaReference))));
  return passes ? VsSpanAlpha::Passes : VsSpanAlpha::Fails;
}

// Whether a span's specular colour is black all across it (each channel without a step, and
// rounding to 0), so that it adds nothing.
template <class L>
[[gnu::always_inline]] inline bool vsSpecularBlack(const VectorSpan& span) {
  using Ops = VsOps<L>;
  for (int k = slot::SR; k <= slot::SB; ++k)
    if (span.step[k] != 0.0f || Ops::toChannel(Ops::splat(span.at[k]))[0] != 0) return false;
  return true;
}

// One span of a case K. Texels: none, nearest or bilinear; Perspective: the texture slots hold
// u / w and v / w. With the 5-6-5 layout, the channels' shifts are constants.
template <class L, VsCase K, VsTexels Texels, bool Perspective>
[[gnu::always_inline]] inline void vsDrawSpan(const VectorSpanDraw& sharedDraw, const VectorSpan& span) {
  using Ops = VsOps<L>;
  using I = typename L::I;
  using F = typename L::F;
  constexpr int N = L::N;
  constexpr bool Fixed = K.fixed, Rgb565 = K.rgb565;
  // The span works on copies of what it reads, which its pixel writes cannot alias: so the
  // compiler keeps them in registers instead of reading them again after every write. (A copy,
  // not a default-constructed record: no constructor of the shared header is compiled here.)
  VectorSpanDraw draw = sharedDraw;
  vsApplyCase<K>(draw);
  // What is the same all across the span is settled once: an alpha test that fails every pixel
  // leaves the span, one that passes them all and black specular are left out.
  if constexpr (!Fixed) {
    switch (vsSpanAlpha<L>(draw, span)) {
      case VsSpanAlpha::Fails: return;
      case VsSpanAlpha::Passes: draw.alphaTest = false; break;
      case VsSpanAlpha::Each: break;
    }
    if (draw.specular && vsSpecularBlack<L>(span)) draw.specular = false;
  }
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
    I colour[4];
    for (int c = 0; c < 4; ++c) colour[c] = vsOperate<L>(c < 3 ? draw.colour : draw.alpha, texel[c], diffuse[c]);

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

// The general case of the same steps, layout and texture as K: every state as the draw has it.
constexpr VsCase vsGeneral(VsCase k) { return VsCase{.fixed = k.fixed, .rgb565 = k.rgb565, .textured = k.textured}; }

// The span function of a case: the span's filter and perspective chosen per span (a span of a
// filter the case is not compiled for is drawn by the general case).
template <class L, VsCase K>
[[gnu::noinline, gnu::flatten]] void vsDrawCase(const VectorSpanDraw& draw, const VectorSpan& span) {
  if constexpr (!K.textured) {
    vsDrawSpan<L, K, VsTexels::None, false>(draw, span);
  } else {
    if constexpr (K.linear != VsState::Drawn)
      if (span.linear != (K.linear == VsState::On)) return vsDrawCase<L, vsGeneral(K)>(draw, span);
    if (K.linear != VsState::Off && span.linear)
      return span.perspective ? vsDrawSpan<L, K, VsTexels::Linear, true>(draw, span)
                              : vsDrawSpan<L, K, VsTexels::Linear, false>(draw, span);
    if constexpr (K.linear != VsState::On)
      return span.perspective ? vsDrawSpan<L, K, VsTexels::Nearest, true>(draw, span)
                              : vsDrawSpan<L, K, VsTexels::Nearest, false>(draw, span);
  }
}

// The cases compiled by themselves: the states the engine draws its scenes' surfaces with, with the
// general loop's steps (bilinear, alpha-tested, depth-tested, opaque or blended, and untextured),
// and the usual case's steps without the alpha test.
constexpr VsState kVsOn = VsState::On, kVsOff = VsState::Off;
constexpr VsCase kVsOpaque{.rgb565 = true, .modulate = true, .linear = kVsOn, .depth = kVsOn, .keyed = kVsOff,
                           .fog = kVsOff, .alphaTest = kVsOn, .blend = kVsOff, .depthFunction = compare::LessEqual,
                           .alphaFunction = compare::GreaterEqual};
constexpr VsCase kVsBlended{.rgb565 = true, .modulate = true, .linear = kVsOn, .depth = kVsOn, .keyed = kVsOff,
                            .specular = kVsOff, .fog = kVsOff, .alphaTest = kVsOn, .blend = kVsOn,
                            .depthFunction = compare::LessEqual, .alphaFunction = compare::GreaterEqual};
constexpr VsCase kVsUntextured{.rgb565 = true, .textured = false, .depth = kVsOn, .specular = kVsOff, .fog = kVsOff,
                               .alphaTest = kVsOn, .depthFunction = compare::LessEqual,
                               .alphaFunction = compare::GreaterEqual};
constexpr VsCase kVsUsual{.fixed = true, .rgb565 = true, .modulate = true, .depth = kVsOn, .keyed = kVsOff,
                          .alphaTest = kVsOff};

// The span function for a prepared draw's states.
template <class L>
VectorSpanDraw::Function vsSpanFunction(const VectorSpanDraw& draw) {
  struct Choice {
    VsCase k;
    VectorSpanDraw::Function function;
  };
  for (const Choice& choice :
       {Choice{kVsOpaque, &vsDrawCase<L, kVsOpaque>}, Choice{kVsBlended, &vsDrawCase<L, kVsBlended>},
        Choice{kVsUntextured, &vsDrawCase<L, kVsUntextured>}, Choice{kVsUsual, &vsDrawCase<L, kVsUsual>}})
    if (vsCaseFits(choice.k, draw)) return choice.function;
  const auto general = [&](auto rgb565) -> VectorSpanDraw::Function {
    if (draw.fixedSteps) return &vsDrawCase<L, VsCase{.fixed = true, .rgb565 = rgb565()}>;
    if (!draw.texels) return &vsDrawCase<L, VsCase{.rgb565 = rgb565(), .textured = false}>;
    return &vsDrawCase<L, VsCase{.rgb565 = rgb565()}>;
  };
  return draw.rgb565 ? general(std::true_type{}) : general(std::false_type{});
}

}  // namespace
}  // namespace platform::detail
