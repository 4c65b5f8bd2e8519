/*
 * Converts the 16-bit screen grab into the transition's texture. ExpandScreenPixels widens each
 * pixel to r, g, b bytes through two lookup tables indexed by the pixel's high and low byte.
 * ResizeAreaAverage shrinks that picture with exact integer area weights, rows first and then
 * columns. ReduceToPalette maps the result onto a fixed 6 x 7 x 6 colour cube for palette-only
 * devices.
 */
#include "game/flow/screen_transition_texture.h"

#include <algorithm>

#include "platform/debug_trace.h"

namespace game {
namespace {

// Compared against the display's pixel-format value in ExpandScreenPixels.
constexpr int kGrabFormat565 = 1;
constexpr int kGrabFormat555 = 3;

// The r, g, b contributions of a pixel's high and of its low byte, or'ed together: every
// widened field takes its bits from disjoint parts of the two bytes.
struct GrabByteTables {
  std::array<std::uint32_t, 256> high{};
  std::array<std::uint32_t, 256> low{};
};

std::uint32_t GrabWiden(std::uint32_t field, int bits) {
  // The field moves to the top of the byte and its top bits fill the gap: 5-bit 31 gives 248 | 7 =
  // 255, and 5-bit 16 gives 128 | 4 = 132.
  return (field << (8 - bits)) | (field >> (2 * bits - 8));
}

std::uint32_t GrabPackRgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

GrabByteTables MakeGrabTables(int greenBits) {
  GrabByteTables tables;
  // The red field starts at bit 11 for 5-6-5 and at bit 10 for 5-5-5; the & 31 below drops bit 15
  // of a 5-5-5 pixel.
  const int redShift = 5 + greenBits;
  for (std::uint32_t v = 0; v < 256; ++v) {
    const std::uint32_t asHigh = v << 8;
    // The widened green of a high byte alone, and of a low byte alone, are disjoint bit sets.
    const std::uint32_t greenMask = (1u << greenBits) - 1;
    const std::uint32_t greenHigh = GrabWiden((asHigh >> 5) & greenMask, greenBits);
    const std::uint32_t greenLow = GrabWiden((v >> 5) & greenMask, greenBits);
    // Shifts distribute over or, so or-ing the high-byte and low-byte parts gives the same value
    // as widening the whole field.
    tables.high[v] = GrabPackRgb(GrabWiden((asHigh >> redShift) & 31, 5), greenHigh, 0);
    tables.low[v] = GrabPackRgb(0, greenLow, GrabWiden(v & 31, 5));
  }
  return tables;
}

// Source pixel j of n covers [j w, (j + 1) w) and target pixel i of w covers [i n, (i + 1) n)
// in units of 1 / (n w): the overlaps are whole numbers summing to n for each target pixel.
struct AreaSpan {
  int first = 0;
  std::vector<std::uint32_t> weights;
};

std::vector<AreaSpan> MakeAreaSpans(int sourceSize, int targetSize) {
  std::vector<AreaSpan> spans(static_cast<std::size_t>(targetSize));
  for (int i = 0; i < targetSize; ++i) {
    const long begin = static_cast<long>(i) * sourceSize, end = begin + sourceSize;
    AreaSpan& span = spans[static_cast<std::size_t>(i)];
    span.first = static_cast<int>(begin / targetSize);
    // For 640 to 256, target 0 gets weights 256, 256, 128 from source pixels 0..2, and target 1
    // starts at pixel 2 with 128, 256, 256; each set sums to 640.
    for (int j = span.first; j < sourceSize && static_cast<long>(j) * targetSize < end; ++j) {
      const long from = std::max(begin, static_cast<long>(j) * targetSize);
      const long to = std::min(end, static_cast<long>(j + 1) * targetSize);
      span.weights.push_back(static_cast<std::uint32_t>(to - from));
    }
  }
  return spans;
}

}  // namespace

bool ExpandScreenPixels(const std::uint16_t* pixels, int count, int format, std::uint8_t* rgb) {
  if (format != kGrabFormat565 && format != kGrabFormat555) {
    std::fill(rgb, rgb + static_cast<std::ptrdiff_t>(count) * 3, std::uint8_t{0});
    platform::debugTrace("Not supported pixel format !\n");
    return false;
  }
  // Each table set is built once, on the first call, and reused afterwards.
  static const GrabByteTables tables565 = MakeGrabTables(6);
  static const GrabByteTables tables555 = MakeGrabTables(5);
  const GrabByteTables& tables = format == kGrabFormat565 ? tables565 : tables555;
  for (int i = 0; i < count; ++i) {
    const std::uint16_t p = pixels[i];
    // The red byte lands in bits 0..7, green in 8..15 and blue in 16..23.
    const std::uint32_t c = tables.high[p >> 8] | tables.low[p & 0xFF];
    rgb[0] = static_cast<std::uint8_t>(c);
    rgb[1] = static_cast<std::uint8_t>(c >> 8);
    rgb[2] = static_cast<std::uint8_t>(c >> 16);
    rgb += 3;
  }
  return true;
}

std::vector<std::uint8_t> ResizeAreaAverage(const std::uint8_t* rgb, int sourceWidth, int sourceHeight, int width,
                                            int height) {
  if (!rgb || sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0) return {};
  const std::vector<AreaSpan> columns = MakeAreaSpans(sourceWidth, width);
  const std::vector<AreaSpan> rows = MakeAreaSpans(sourceHeight, height);
  // Rows first, each kept as sums scaled by the source width; then the columns of those.
  std::vector<std::uint32_t> narrowed(static_cast<std::size_t>(sourceHeight) * static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < sourceHeight; ++y) {
    const std::uint8_t* row = rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(sourceWidth) * 3;
    std::uint32_t* out = narrowed.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (const AreaSpan& span : columns) {
      std::uint32_t r = 0, g = 0, b = 0;
      const std::uint8_t* p = row + static_cast<std::size_t>(span.first) * 3;
      for (const std::uint32_t w : span.weights) {
        r += p[0] * w;
        g += p[1] * w;
        b += p[2] * w;
        p += 3;
      }
      out[0] = r;
      out[1] = g;
      out[2] = b;
      out += 3;
    }
  }
  // 255 x 640 x 480 stays far below 2^32; larger pictures sum in 64 bits.
  const std::uint64_t area = static_cast<std::uint64_t>(sourceWidth) * static_cast<std::uint64_t>(sourceHeight);
  std::vector<std::uint8_t> result(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(width) * 3);
  std::uint8_t* out = result.data();
  for (const AreaSpan& span : rows) {
    std::fill(sums.begin(), sums.end(), 0);
    const std::uint32_t* source = narrowed.data() + static_cast<std::size_t>(span.first) * static_cast<std::size_t>(width) * 3;
    // Each output sum is weighted by source width times source height, which is exactly the
    // divisor area.
    for (const std::uint32_t w : span.weights) {
      for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += static_cast<std::uint64_t>(source[i]) * w;
      source += static_cast<std::size_t>(width) * 3;
    }
    // Adding half the area before dividing rounds to the nearest value.
    for (const std::uint64_t sum : sums) *out++ = static_cast<std::uint8_t>((sum + area / 2) / area);
  }
  return result;
}

PaletteTexture ReduceToPalette(const std::vector<std::uint8_t>& rgb) {
  constexpr int kRedLevels = 6, kGreenLevels = 7, kBlueLevels = 6;
  PaletteTexture texture;
  for (int r = 0; r < kRedLevels; ++r) {
    for (int g = 0; g < kGreenLevels; ++g) {
      for (int b = 0; b < kBlueLevels; ++b) {
        // The index of a colour is (r x 7 + g) x 6 + b; the largest, for 5, 6, 5, is 251.
        const std::size_t index = static_cast<std::size_t>((r * kGreenLevels + g) * kBlueLevels + b) * 3;
        texture.palette[index] = static_cast<std::uint8_t>(r * 255 / (kRedLevels - 1));
        texture.palette[index + 1] = static_cast<std::uint8_t>(g * 255 / (kGreenLevels - 1));
        texture.palette[index + 2] = static_cast<std::uint8_t>(b * 255 / (kBlueLevels - 1));
      }
    }
  }
  // Rounds to the nearest level: v = 200 on 6 red levels gives (1000 + 127) / 255 = 4, whose
  // palette red is 4 x 255 / 5 = 204.
  const auto level = [](std::uint8_t v, int levels) { return (v * (levels - 1) + 127) / 255; };
  texture.texels.resize(rgb.size() / 3);
  for (std::size_t i = 0; i < texture.texels.size(); ++i) {
    const int r = level(rgb[i * 3], kRedLevels), g = level(rgb[i * 3 + 1], kGreenLevels),
              b = level(rgb[i * 3 + 2], kBlueLevels);
    texture.texels[i] = static_cast<std::uint8_t>((r * kGreenLevels + g) * kBlueLevels + b);
  }
  return texture;
}

}  // namespace game
