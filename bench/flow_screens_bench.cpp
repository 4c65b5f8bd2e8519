// The game flow's per-pixel work on whole screens, each against the straightforward loop it
// replaces: the world map's cross-fade step of a 640 x 480 picture, and the screen
// transition's widening of the 16-bit grab and its area-average shrink to 256 x 256.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/flow/screen_transition_texture.h"
#include "game/flow/world_map_pixels.h"

namespace {

constexpr int kFlowScreenWidth = 640;
constexpr int kFlowScreenHeight = 480;
constexpr int kFlowScreenPixels = kFlowScreenWidth * kFlowScreenHeight;
constexpr int kFlowTextureSize = 256;

// Fills a 640 x 480 picture with the index times a large odd constant plus the seed, keeping bits
// 13 to 28. Seeds 1 and 99 give the two different pictures the fade mixes.
std::vector<std::uint16_t> FlowScreenPicture(std::uint32_t seed) {
  std::vector<std::uint16_t> pixels(kFlowScreenPixels);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>((i * 2654435761u + seed) >> 13);
  return pixels;
}

// The cross-fade as the plain loop: unpack both pixels to 8-bit channels, mix, limit, pack.
void FlowPlainCrossFade(std::uint16_t* first, const std::uint16_t* second, int count, int n, int d) {
  // Each channel is widened by a plain shift, mixed as a + (b - a) * n / d with integer division,
  // clamped and narrowed again. With n = 7, d = 30, red 0 against 248 gives 248 * 7 / 30 = 57,
  // stored as 57 >> 3 = 7.
  for (int i = 0; i < count; ++i) {
    const unsigned a = first[i], b = second[i];
    const int ra = static_cast<int>((a >> 11) << 3), ga = static_cast<int>(((a >> 5) & 63) << 2),
              ba = static_cast<int>((a & 31) << 3);
    const int rb = static_cast<int>((b >> 11) << 3), gb = static_cast<int>(((b >> 5) & 63) << 2),
              bb = static_cast<int>((b & 31) << 3);
    // For n between 0 and d the mix stays between the two channels, so the clamp only acts for
    // weights outside that range.
    const int r = std::clamp(ra + (rb - ra) * n / d, 0, 255), g = std::clamp(ga + (gb - ga) * n / d, 0, 255),
              bl = std::clamp(ba + (bb - ba) * n / d, 0, 255);
    first[i] = static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | bl >> 3);
  }
}

// The weight as the map's step gives it: known only at run time.
struct FlowFadeWeight {
  // Hiding both fields from the optimiser keeps 7/30 unknown at compile time, so neither fade loop
  // can fold the division into a constant.
  FlowFadeWeight() {
    benchmark::DoNotOptimize(numerator);
    benchmark::DoNotOptimize(denominator);
  }
  int numerator = 7;
  int denominator = 30;
};

// first is faded in place on each iteration, so across iterations it keeps moving toward second;
// the plain version below starts from the same pictures and weight.
void BM_FlowCrossFadeStep(benchmark::State& state) {
  std::vector<std::uint16_t> first = FlowScreenPicture(1);
  const std::vector<std::uint16_t> second = FlowScreenPicture(99);
  const FlowFadeWeight weight;
  for (auto _ : state) {
    game::CrossFadePixels(first.data(), kFlowScreenWidth, kFlowScreenWidth, kFlowScreenHeight, second.data(),
                          kFlowScreenWidth, kFlowScreenWidth, kFlowScreenHeight, weight.numerator,
                          weight.denominator, false);
    benchmark::DoNotOptimize(first.data());
  }
}
BENCHMARK(BM_FlowCrossFadeStep);

void BM_FlowCrossFadeStepPlain(benchmark::State& state) {
  std::vector<std::uint16_t> first = FlowScreenPicture(1);
  const std::vector<std::uint16_t> second = FlowScreenPicture(99);
  const FlowFadeWeight weight;
  for (auto _ : state) {
    FlowPlainCrossFade(first.data(), second.data(), kFlowScreenPixels, weight.numerator, weight.denominator);
    benchmark::DoNotOptimize(first.data());
  }
}
BENCHMARK(BM_FlowCrossFadeStepPlain);

// rgb is sized at three bytes per pixel before the loop, so only the widening itself is timed.
void BM_FlowGrabWiden(benchmark::State& state) {
  const std::vector<std::uint16_t> grab = FlowScreenPicture(5);
  std::vector<std::uint8_t> rgb(grab.size() * 3);
  for (auto _ : state) {
    game::ExpandScreenPixels(grab.data(), kFlowScreenPixels, 1, rgb.data());
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_FlowGrabWiden);

void BM_FlowGrabWidenPlain(benchmark::State& state) {
  const std::vector<std::uint16_t> grab = FlowScreenPicture(5);
  std::vector<std::uint8_t> rgb(grab.size() * 3);
  for (auto _ : state) {
    for (std::size_t i = 0; i < grab.size(); ++i) {
      // Widening copies the top bits into the low ones, so full scale reaches 255: red 31 becomes
      // 248 | 7 and green 63 becomes 252 | 3. The cross-fade's plain shift stops at 248 and 252.
      const unsigned p = grab[i], r = p >> 11, g = (p >> 5) & 63, b = p & 31;
      rgb[i * 3] = static_cast<std::uint8_t>(r << 3 | r >> 2);
      rgb[i * 3 + 1] = static_cast<std::uint8_t>(g << 2 | g >> 4);
      rgb[i * 3 + 2] = static_cast<std::uint8_t>(b << 3 | b >> 2);
    }
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_FlowGrabWidenPlain);

// The widened grab, built once as the shared input of both shrink runs.
std::vector<std::uint8_t> FlowScreenRgb() {
  const std::vector<std::uint16_t> grab = FlowScreenPicture(5);
  std::vector<std::uint8_t> rgb(grab.size() * 3);
  game::ExpandScreenPixels(grab.data(), kFlowScreenPixels, 1, rgb.data());
  return rgb;
}

// ResizeAreaAverage returns a fresh vector each iteration, so its allocation is timed, as the
// plain loop's own allocation is.
void BM_FlowGrabShrink(benchmark::State& state) {
  const std::vector<std::uint8_t> rgb = FlowScreenRgb();
  for (auto _ : state) {
    std::vector<std::uint8_t> texture =
        game::ResizeAreaAverage(rgb.data(), kFlowScreenWidth, kFlowScreenHeight, kFlowTextureSize, kFlowTextureSize);
    benchmark::DoNotOptimize(texture.data());
  }
}
BENCHMARK(BM_FlowGrabShrink);

// The shrink as the plain loop: every target pixel sums the source pixels under it, each
// weighed by how much of it the target covers.
void BM_FlowGrabShrinkPlain(benchmark::State& state) {
  const std::vector<std::uint8_t> rgb = FlowScreenRgb();
  // Each target pixel spans 640 / 256 = 2.5 source columns and 480 / 256 = 1.875 source rows.
  const double sx = static_cast<double>(kFlowScreenWidth) / kFlowTextureSize;
  const double sy = static_cast<double>(kFlowScreenHeight) / kFlowTextureSize;
  for (auto _ : state) {
    std::vector<std::uint8_t> texture(kFlowTextureSize * kFlowTextureSize * 3);
    for (int ty = 0; ty < kFlowTextureSize; ++ty) {
      for (int tx = 0; tx < kFlowTextureSize; ++tx) {
        // For tx = 1 the span is x0 = 2.5 to x1 = 5.0, so columns 2, 3 and 4 are visited with
        // widths 0.5, 1 and 1, which add up to 2.5.
        const double x0 = tx * sx, x1 = x0 + sx, y0 = ty * sy, y1 = y0 + sy;
        double sum[3] = {0, 0, 0};
        // The scan starts at the floor of the span's start and goes on while a source pixel begins
        // before the span's end, so partly covered edge pixels count with their covered share.
        for (int y = static_cast<int>(y0); y < y1; ++y) {
          for (int x = static_cast<int>(x0); x < x1; ++x) {
            const double cover = (std::min<double>(x + 1, x1) - std::max<double>(x, x0)) *
                                 (std::min<double>(y + 1, y1) - std::max<double>(y, y0));
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kFlowScreenWidth + static_cast<std::size_t>(x)) * 3];
            for (int c = 0; c < 3; ++c) sum[c] += cover * p[c];
          }
        }
        // Dividing by the span's area, sx * sy = 4.6875, turns the weighted sum into a mean;
        // adding 0.5 rounds it before truncation to a byte.
        for (int c = 0; c < 3; ++c)
          texture[(static_cast<std::size_t>(ty) * kFlowTextureSize + static_cast<std::size_t>(tx)) * 3 +
                  static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(sum[c] / (sx * sy) + 0.5);
      }
    }
    benchmark::DoNotOptimize(texture.data());
  }
}
BENCHMARK(BM_FlowGrabShrinkPlain);

}  // namespace
