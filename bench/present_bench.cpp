// Presenting one 640 x 480 16-bit frame to the headless backend: the rows handed over as they
// stand (a 565 primary at identity gamma, as the game presents), and converted to 8-bit RGB
// through the gamma ramp's tables (a ramp that changes colours).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/presentation.h"

namespace {

// A windowed 640 x 480 16-bit desktop whose primary holds seeded random pixels.
class PresentBenchScreen {
 public:
  PresentBenchScreen() {
    platform::headless::install();
    platform::headless::machine().drivers[0].desktop = platform::DisplayMode{640, 480, 16};
    if (platform::Display::open(nullptr, display_) != platform::Result::Ok) return;
    platform::SurfaceDesc desc;
    desc.kind = platform::SurfaceKind::Primary;
    if (display_->createSurface(desc, primary) != platform::Result::Ok) return;
    std::mt19937 random(5);
    for (int y = 0; y < primary->height(); ++y)
      for (int x = 0; x < primary->width(); ++x) primary->setPixel(x, y, random() & 0xFFFF);
  }

  std::shared_ptr<platform::Surface> primary;

 private:
  std::shared_ptr<platform::Display> display_;
};

void BM_PresentFrame(benchmark::State& state, bool dimmed) {
  PresentBenchScreen screen;
  if (!screen.primary || !screen.primary->gammaControl()) return state.SkipWithError("no primary with gamma control");
  platform::GammaRamp ramp = platform::GammaRamp::identity();
  if (dimmed)
    for (auto& value : ramp.green) value = static_cast<std::uint16_t>(value / 2);
  screen.primary->gammaControl()->setRamp(ramp, false);
  for (auto _ : state) platform::presentFrame(0, *screen.primary, screen.primary->bounds());
  if (platform::headless::lastFrameLayout() != (dimmed ? platform::FrameLayout::Rgb24 : platform::FrameLayout::Rgb565))
    state.SkipWithError("the frame reached the backend in another layout");
}

BENCHMARK_CAPTURE(BM_PresentFrame, AsItStands, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PresentFrame, ThroughTheGammaRamp, true)->Unit(benchmark::kMicrosecond);

}  // namespace
