// The vector spans' formats and the choice of their instruction set (device3d_vector_span.h);
// the lanes are device3d_vector_lanes.h, compiled by device3d_vector_span_baseline.cpp and
// device3d_vector_span_avx2.cpp.
#include "platform/device3d_vector_span.h"

#include <algorithm>
#include <bit>

#include "platform/device3d_memo.h"
#include "platform/device3d_texel.h"
#include "platform/device3d_vector_sets.h"

namespace platform::detail {

#if defined(__x86_64__)
namespace {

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
  draw.draw = vectorSet() == VectorSet::Avx2 ? avx2SpanFunction(draw) : baselineSpanFunction(draw);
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
