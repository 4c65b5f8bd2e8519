// Presentation converts whole rows through tables, and hands 16-bit frames to the backend as
// they stand; on seeded random surfaces the picture must be each pixel's own colour through
// the palette and the gamma ramp.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/presentation.h"

namespace {

using platform::Rect;
using platform::Result;
using platform::Surface;

class PresentedRows : public ::testing::Test {
 protected:
  void SetUp() override { platform::headless::install(); }

  void openDisplay(const platform::PixelFormat& desktop) {
    platform::headless::machine().drivers[0].desktopFormat = desktop;
    ASSERT_EQ(platform::Display::open(nullptr, display), Result::Ok);
    ASSERT_EQ(display->setCooperativeLevel(0, platform::CooperativeLevel::Normal, false), Result::Ok);
  }

  std::shared_ptr<Surface> make(platform::SurfaceKind kind, int width, int height) {
    platform::SurfaceDesc desc;
    desc.kind = kind;
    desc.width = width;
    desc.height = height;
    std::shared_ptr<Surface> surface;
    EXPECT_EQ(display->createSurface(desc, surface), Result::Ok);
    return surface;
  }

  void scatter(Surface& surface) {
    for (int y = 0; y < surface.height(); ++y)
      for (int x = 0; x < surface.width(); ++x) surface.setPixel(x, y, static_cast<std::uint32_t>(rng()));
  }

  platform::GammaRamp anyRamp() {
    platform::GammaRamp ramp;
    for (auto* channel : {&ramp.red, &ramp.green, &ramp.blue})
      for (auto& value : *channel) value = static_cast<std::uint16_t>(rng());
    return ramp;
  }

  // The area of a surface one pixel at a time: its colour, through the ramp when given.
  static std::vector<std::uint8_t> expectedRgb(const Surface& surface, const Rect& area,
                                               const platform::GammaRamp* ramp) {
    std::vector<std::uint8_t> rgb;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const platform::Rgb colour = surface.colourAt(x, y);
        rgb.push_back(ramp ? static_cast<std::uint8_t>(ramp->red[colour.r] >> 8) : colour.r);
        rgb.push_back(ramp ? static_cast<std::uint8_t>(ramp->green[colour.g] >> 8) : colour.g);
        rgb.push_back(ramp ? static_cast<std::uint8_t>(ramp->blue[colour.b] >> 8) : colour.b);
      }
    return rgb;
  }

  std::shared_ptr<platform::Display> display;
  std::mt19937 rng{777};
};

// Every depth and channel layout, the palette of an indexed surface among them.
TEST_F(PresentedRows, TheRenderedAreaIsEachPixelsColour) {
  using namespace platform::formats;
  for (const platform::PixelFormat& format : {Palette8, Rgb565, Bgr565, Rgb555, Argb4444, Rgb888, Xrgb8888}) {
    openDisplay(format);
    auto surface = make(platform::SurfaceKind::Offscreen, 37, 11);
    scatter(*surface);
    platform::Palette palette;
    for (auto& entry : palette)
      entry = platform::Rgb{static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                            static_cast<std::uint8_t>(rng())};
    surface->setPalette(palette);
    const Rect area{3, 2, 37, 9};
    const platform::Image image = platform::renderArea(*surface, Rect{3, 2, 60, 9});  // cut at the right edge
    EXPECT_EQ(image.width, area.width());
    EXPECT_EQ(image.height, area.height());
    EXPECT_EQ(image.rgb, expectedRgb(*surface, area, nullptr)) << "bits " << format.bitsPerPixel << " red mask "
                                                               << format.redMask;
  }
}

// A 565 or 555 primary at identity gamma goes to the backend in its own layout; any other
// format, or a ramp that changes colours, as 8-bit RGB. The backend's picture is the same.
TEST_F(PresentedRows, PrimaryFramesReachTheBackendInTheirOwnLayoutWhereItTakesThem) {
  using namespace platform::formats;
  struct Case {
    platform::PixelFormat desktop;
    bool dimmed;
    platform::FrameLayout handed;
  };
  const Case cases[] = {{Rgb565, false, platform::FrameLayout::Rgb565},
                        {Rgb555, false, platform::FrameLayout::Rgb555},
                        {Rgb565, true, platform::FrameLayout::Rgb24},
                        {Bgr565, false, platform::FrameLayout::Rgb24},
                        {Xrgb8888, false, platform::FrameLayout::Rgb24}};
  for (const Case& c : cases) {
    openDisplay(c.desktop);
    auto primary = make(platform::SurfaceKind::Primary, 0, 0);
    ASSERT_NE(primary->gammaControl(), nullptr);
    const platform::GammaRamp ramp = c.dimmed ? anyRamp() : platform::GammaRamp::identity();
    ASSERT_EQ(primary->gammaControl()->setRamp(ramp, false), Result::Ok);
    auto back = make(platform::SurfaceKind::Offscreen, 45, 21);
    scatter(*back);
    const Rect client{100, 50, 145, 71};
    ASSERT_EQ(primary->blit(&client, *back, nullptr, 0), Result::Ok);

    EXPECT_EQ(platform::headless::lastFrameLayout(), c.handed) << "red mask " << c.desktop.redMask;
    const platform::Image frame = platform::headless::lastFrame();
    EXPECT_EQ(frame.width, 45);
    EXPECT_EQ(frame.height, 21);
    EXPECT_EQ(frame.rgb, expectedRgb(*primary, client, &ramp)) << "red mask " << c.desktop.redMask;
  }
}

}  // namespace
