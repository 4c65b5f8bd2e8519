// The span of the usual case with whole-number steps: a 16-bit target without alpha, no depth
// or 16-bit depth, one 16-bit texture of power-of-two sides repeated and sampled nearest or
// bilinear, modulated by the Gouraud colour, alpha from the colour (alpha test allowed), no
// colour key, specular, fog or blending. Values step in 16.16 fixed point from the same span
// starts as the general loop, so pixels agree with it to within rounding of the last step. Where
// texels are nearest and affine and there is no alpha test, device3d_fast_span_blocks.cpp draws
// eight pixels at a time, bit for bit as this loop does; this loop draws the rest.
#include <algorithm>
#include <bit>
#include <memory>
#include <mutex>
#include <type_traits>

#include "platform/device3d_fixed_steps.h"
#include "platform/device3d_raster.h"

namespace platform::detail {

namespace {

ModulateTables::Channel channelTable(std::uint32_t textureMask, std::uint32_t targetMask, const ColourDecoder& decode,
                                     const ColourEncoder& encode, std::uint32_t Colour::*channel) {
  ModulateTables::Channel table;
  table.shift = std::countr_zero(textureMask);
  table.mask = textureMask >> table.shift;
  table.products.resize((table.mask + 1) * 256);
  for (std::uint32_t bits = 0; bits <= table.mask; ++bits) {
    const std::uint32_t texel = decode(bits << table.shift).*channel;
    table.widened[bits] = static_cast<std::uint8_t>(texel);
    for (std::uint32_t colour = 0; colour < 256; ++colour) {
      Colour product;
      product.*channel = mul255(texel, colour);
      table.products[bits << 8 | colour] = static_cast<std::uint16_t>(encode(product));
    }
  }
  for (std::uint32_t value = 0; value < 256; ++value) {
    Colour alone;
    alone.*channel = value;
    table.encoded[value] = static_cast<std::uint16_t>(encode(alone));
  }
  const int texelBits = std::popcount(table.mask), targetBits = std::popcount(targetMask);
  table.widenLeft = 8 - texelBits;
  table.widenRight = 2 * texelBits - 8;
  table.encodeRight = 8 - targetBits;
  table.encodeLeft = std::countr_zero(targetMask);
  return table;
}

// The widening by repeated top bits and the encoding by cut low bits, as the blocks compute
// them, against the tables.
bool tablesByShifts(const ModulateTables::Channel& c) {
  if (c.mask >= c.widened.size() || c.widenLeft < 0 || c.widenRight < 0 || c.encodeRight < 0 || c.encodeLeft > 15)
    return false;
  for (std::uint32_t bits = 0; bits <= c.mask; ++bits)
    if (c.widened[bits] != ((bits << c.widenLeft | bits >> c.widenRight) & 0xFF)) return false;
  for (std::uint32_t value = 0; value < 256; ++value)
    if (c.encoded[value] != (value >> c.encodeRight << c.encodeLeft)) return false;
  return true;
}

}  // namespace

const ModulateTables& modulateTables(const PixelFormat& texture, const PixelFormat& target) {
  static std::mutex mutex;
  static std::vector<std::unique_ptr<ModulateTables>> built;
  std::lock_guard lock(mutex);
  for (const auto& tables : built)
    if (tables->texture == texture && tables->target == target) return *tables;
  auto tables = std::make_unique<ModulateTables>();
  tables->texture = texture;
  tables->target = target;
  const Palette unused{};
  const ColourDecoder decode(texture, unused);
  const ColourEncoder encode(target, unused);
  tables->red = channelTable(texture.redMask, target.redMask, decode, encode, &Colour::r);
  tables->green = channelTable(texture.greenMask, target.greenMask, decode, encode, &Colour::g);
  tables->blue = channelTable(texture.blueMask, target.blueMask, decode, encode, &Colour::b);
  tables->byShifts = tablesByShifts(tables->red) && tablesByShifts(tables->green) && tablesByShifts(tables->blue);
  built.push_back(std::move(tables));
  return *built.back();
}

// Rgb565: the texture has the 5-6-5 layout with red on top, so the channel positions are
// constants and the loop keeps more in registers. Linear: bilinear texels, weighed in 1/256
// steps as the sampler weighs them.
template <bool Depth, bool Rgb565, bool Linear>
void PixelStage::fastSpan(int y, int x0, int x1, const float* at, const float* step, bool perspectiveSpan) {
  const int steps = x1 - x0;
  std::uint8_t* pixel = target_ + static_cast<std::size_t>(y) * pitch_ + static_cast<std::size_t>(x0) * 2;
  std::uint8_t* depthAt = Depth ? depth_ + static_cast<std::size_t>(y) * depthPitch_ + static_cast<std::size_t>(x0) * 2
                                : nullptr;
  const double perStep = steps ? 65536.0 / steps : 0.0;
  FixedSlot z(at[slot::Z], step[slot::Z], steps, perStep, 0, 1, static_cast<float>(depthScale_), 0);
  FixedSlot r(at[slot::R], step[slot::R], steps, perStep, 0, 255, 1, 0.5f);
  FixedSlot g(at[slot::G], step[slot::G], steps, perStep, 0, 255, 1, 0.5f);
  FixedSlot b(at[slot::B], step[slot::B], steps, perStep, 0, 255, 1, 0.5f);
  // Alpha is only read by the alpha test.
  FixedSlot a = alphaTest_ ? FixedSlot(at[slot::A], step[slot::A], steps, perStep, 0, 255, 1, 0.5f) : FixedSlot();
  const float width = static_cast<float>(texelWidthMask_ + 1), height = static_cast<float>(texelHeightMask_ + 1);
  std::int64_t u = fixedTexels(at[slot::U], width), v = fixedTexels(at[slot::V], height);
  const std::int64_t du = fixedTexels(step[slot::U], width), dv = fixedTexels(step[slot::V], height);
  const float pu = at[slot::U], pv = at[slot::V], prhw = at[slot::Rhw];
  // Everything the loop reads, in locals: the pixel writes could otherwise alias it.
  const ModulateTables& t = *fast_;
  const std::uint16_t* reds = t.red.products.data();
  const std::uint16_t* greens = t.green.products.data();
  const std::uint16_t* blues = t.blue.products.data();
  const int redShift = Rgb565 ? 11 : t.red.shift, greenShift = Rgb565 ? 5 : t.green.shift,
            blueShift = Rgb565 ? 0 : t.blue.shift;
  const std::uint32_t redMask = Rgb565 ? 31 : t.red.mask, greenMask = Rgb565 ? 63 : t.green.mask,
                      blueMask = Rgb565 ? 31 : t.blue.mask;
  const std::uint8_t* texels = texels_;
  const auto texelPitch = static_cast<std::size_t>(texelPitch_);
  const int widthMask = texelWidthMask_, heightMask = texelHeightMask_;
  const std::uint32_t depthFunction = depthFunction_, alphaFunction = alphaFunction_, alphaReference = alphaReference_;
  const bool lessEqual = depthFunction == compare::LessEqual, alphaTest = alphaTest_, depthWrite = depthWrite_;
  const float du0 = step[slot::U], dv0 = step[slot::V], drhw = step[slot::Rhw];
  // Depth and colour step together in the lanes of one vector. Each value stays within
  // 0 .. 2^32 from start to end of the span (its ends are held, its step rounds towards the
  // start), so the lanes' wrapping 32-bit sums hold it exactly.
  using Lanes = std::uint32_t __attribute__((vector_size(16)));
  Lanes zrgb = {static_cast<std::uint32_t>(z.value), static_cast<std::uint32_t>(r.value),
                static_cast<std::uint32_t>(g.value), static_cast<std::uint32_t>(b.value)};
  const Lanes zrgbStep = {static_cast<std::uint32_t>(z.delta), static_cast<std::uint32_t>(r.delta),
                          static_cast<std::uint32_t>(g.delta), static_cast<std::uint32_t>(b.delta)};

  // The per-span switches become constants of the loop, so each case gets a loop of its own.
  const auto loop = [&](auto perspectiveLoop, auto alphaTestLoop, auto lessEqualLoop, auto depthWriteLoop) {
    for (int x = x0; x <= x1; ++x, pixel += 2, depthAt += Depth ? 2 : 0, zrgb += zrgbStep, a.next(), u += du, v += dv) {
      const Lanes whole = zrgb >> 16;
      const std::uint32_t depth = whole[0];
      if constexpr (Depth) {
        const std::uint32_t stored = readRaw<2>(depthAt);
        if (lessEqualLoop() ? depth > stored : !passes(depthFunction, depth, stored)) continue;
      }
      if (alphaTestLoop() && !passes(alphaFunction, a.whole(), alphaReference)) continue;
      // Texel coordinates (less half a texel when filtering) and the position between texels.
      int tx, ty;
      std::uint32_t wx = 0, wy = 0;
      const float half = Linear ? 0.5f : 0.0f;
      if (perspectiveLoop()) {
        const auto offset = static_cast<float>(x - x0);
        const float w = 1.0f / (prhw + drhw * offset);
        const float fx = std::min(1.0e6f, std::max(-1.0e6f, (pu + du0 * offset) * w)) * width - half;
        const float fy = std::min(1.0e6f, std::max(-1.0e6f, (pv + dv0 * offset) * w)) * height - half;
        tx = floorToInt(fx);
        ty = floorToInt(fy);
        if constexpr (Linear) {
          wx = static_cast<std::uint32_t>((fx - static_cast<float>(tx)) * 256.0f);
          wy = static_cast<std::uint32_t>((fy - static_cast<float>(ty)) * 256.0f);
        }
      } else {
        const std::int64_t su = Linear ? u - 32768 : u, sv = Linear ? v - 32768 : v;
        tx = static_cast<int>(su >> 16);
        ty = static_cast<int>(sv >> 16);
        if constexpr (Linear) {
          wx = static_cast<std::uint32_t>(su >> 8) & 0xFF;
          wy = static_cast<std::uint32_t>(sv >> 8) & 0xFF;
        }
      }
      const std::uint8_t* row = texels + static_cast<std::size_t>(ty & heightMask) * texelPitch;
      const std::uint32_t texel = readRaw<2>(row + static_cast<std::size_t>(tx & widthMask) * 2);
      std::uint32_t out;
      if constexpr (Linear) {
        const std::uint8_t* below = texels + static_cast<std::size_t>((ty + 1) & heightMask) * texelPitch;
        const std::size_t right = static_cast<std::size_t>((tx + 1) & widthMask) * 2;
        const std::uint32_t quad[4] = {texel, readRaw<2>(row + right),
                                       readRaw<2>(below + static_cast<std::size_t>(tx & widthMask) * 2),
                                       readRaw<2>(below + right)};
        const std::uint32_t weights[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
        const auto filtered = [&](const ModulateTables::Channel& c, int shift, std::uint32_t mask) {
          std::uint32_t sum = 32768;
          for (int k = 0; k < 4; ++k) sum += c.widened[(quad[k] >> shift) & mask] * weights[k];
          return sum >> 16;
        };
        out = t.red.encoded[mul255(filtered(t.red, redShift, redMask), whole[1])] |
              t.green.encoded[mul255(filtered(t.green, greenShift, greenMask), whole[2])] |
              t.blue.encoded[mul255(filtered(t.blue, blueShift, blueMask), whole[3])];
      } else {
        out = reds[((texel >> redShift) & redMask) << 8 | whole[1]] |
              greens[((texel >> greenShift) & greenMask) << 8 | whole[2]] |
              blues[((texel >> blueShift) & blueMask) << 8 | whole[3]];
      }
      writeRaw<2>(pixel, out);
      if constexpr (Depth)
        if (depthWriteLoop()) writeRaw<2>(depthAt, depth);
    }
  };
  using Yes = std::true_type;
  using No = std::false_type;
  const auto depthCases = [&](auto perspectiveLoop, auto alphaTestLoop) {
    if constexpr (!Depth) return loop(perspectiveLoop, alphaTestLoop, No{}, No{});
    if (lessEqual && depthWrite) return loop(perspectiveLoop, alphaTestLoop, Yes{}, Yes{});
    loop(perspectiveLoop, alphaTestLoop, No{}, [depthWrite] { return depthWrite; });
  };
  if (perspectiveSpan) return alphaTest ? depthCases(Yes{}, Yes{}) : depthCases(Yes{}, No{});
  alphaTest ? depthCases(No{}, Yes{}) : depthCases(No{}, No{});
}

template void PixelStage::fastSpan<true, true, true>(int, int, int, const float*, const float*, bool);
template void PixelStage::fastSpan<true, true, false>(int, int, int, const float*, const float*, bool);
template void PixelStage::fastSpan<true, false, true>(int, int, int, const float*, const float*, bool);
template void PixelStage::fastSpan<true, false, false>(int, int, int, const float*, const float*, bool);
template void PixelStage::fastSpan<false, true, true>(int, int, int, const float*, const float*, bool);
template void PixelStage::fastSpan<false, true, false>(int, int, int, const float*, const float*, bool);
template void PixelStage::fastSpan<false, false, true>(int, int, int, const float*, const float*, bool);
template void PixelStage::fastSpan<false, false, false>(int, int, int, const float*, const float*, bool);

}  // namespace platform::detail
