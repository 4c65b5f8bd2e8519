/*
 * Exercises the headless display's surfaces and screens: colour packing, padded rows and locking,
 * clipped, keyed and stretched blits, device-context colours, lost and exhausted video memory,
 * refused oversized surfaces, injected faults, and presentation through flips, clippers and gamma.
 * Before each test the Surfaces fixture installs the headless platform and opens a display. `make`
 * then builds zeroed surfaces on that display, and `pixels` reads them back through a lock.
 * Screens adds a popup window, because the exclusive and windowed levels need a window handle. It
 * destroys that window after each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display.h"
#include "platform/headless/headless.h"

namespace {

using platform::Rect;
using platform::Result;
using platform::Surface;

class Surfaces : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::install();
    ASSERT_EQ(platform::Display::open(nullptr, display), Result::Ok);
  }

  // EXPECT rather than ASSERT is used because gtest's fatal assertions only work in functions
  // returning void. The surface can therefore be null on failure, which the next lines guard
  // against.
  std::shared_ptr<Surface> make(int width, int height, platform::PixelFormat format = platform::formats::Rgb565,
                                platform::MemoryPlace memory = platform::MemoryPlace::System) {
    platform::SurfaceDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.memory = memory;
    std::shared_ptr<Surface> surface;
    EXPECT_EQ(display->createSurface(desc, surface), Result::Ok);
    // A null rect fills the whole surface, so every test can expect 0 wherever it drew nothing.
    if (surface) surface->fill(nullptr, 0);
    return surface;
  }

  // Every pixel of a surface, row by row, read through a lock.
  static std::vector<std::uint32_t> pixels(Surface& surface) {
    std::vector<std::uint32_t> values;
    Surface::Locked locked;
    // The read walks `locked.pitch` bytes per row rather than width times pixel size, because rows
    // are padded (see the pitch test below).
    EXPECT_EQ(surface.lock(locked), Result::Ok);
    const int bytes = platform::bytesPerPixel(surface.format());
    for (int y = 0; y < surface.height(); ++y)
      for (int x = 0; x < surface.width(); ++x) {
        std::uint32_t value = 0;
        // Only the pixel's own bytes are copied into a zeroed word, so the bytes past a 2-byte
        // Rgb565 pixel stay 0.
        std::memcpy(&value, locked.pixels + y * locked.pitch + x * bytes, static_cast<std::size_t>(bytes));
        values.push_back(value);
      }
    // Without this unlock, later fills and locks on the surface answer Busy.
    surface.unlock();
    return values;
  }

  std::shared_ptr<platform::Display> display;
};

TEST(PixelFormats, PackAndUnpackEachLayout) {
  using namespace platform::formats;
  struct Case {
    platform::PixelFormat format;
    std::uint32_t red, white;
  };
  const Case cases[] = {{Rgb565, 0xF800, 0xFFFF},      {Bgr565, 0x001F, 0xFFFF},   {Rgb555, 0x7C00, 0x7FFF},
                        {Bgr555, 0x001F, 0x7FFF},      {Argb4444, 0xFF00, 0xFFFF}, {Rgb888, 0xFF0000, 0xFFFFFF},
                        {Xrgb8888, 0xFF0000, 0xFFFFFF}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::packColour(c.format, {255, 0, 0}), c.red) << c.format.redMask;
    EXPECT_EQ(platform::packColour(c.format, {255, 255, 255}), c.white) << c.format.redMask;
    EXPECT_EQ(platform::unpackColour(c.format, c.white), (platform::Rgb{255, 255, 255}));
  }
  // Widening repeats the top bits: the 5-bit value 0x10 becomes 0x84.
  EXPECT_EQ(platform::unpackColour(Rgb565, 0x8000).r, 0x84);
}

TEST_F(Surfaces, RowsArePaddedAndLockedSurfacesRefuseDrawing) {
  auto surface = make(10, 4);
  EXPECT_EQ(surface->pitch(), 24 + 32);  // 20 bytes rounded up to 24, plus the machine's 32
  // Right and bottom are exclusive, so this covers x 2..3 and y 1..2, four pixels in all.
  const Rect area{2, 1, 4, 3};
  ASSERT_EQ(surface->fill(&area, 0xABCD), Result::Ok);
  const auto values = pixels(*surface);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(values[y * 10 + x], (x >= 2 && x < 4 && y >= 1 && y < 3) ? 0xABCDu : 0u) << x << "," << y;

  Surface::Locked locked;
  ASSERT_EQ(surface->lock(locked), Result::Ok);
  // A second lock while one is held is Busy. An unlock with no lock held is InvalidArgument.
  EXPECT_EQ(surface->lock(locked), Result::Busy);
  EXPECT_EQ(surface->fill(nullptr, 1), Result::Busy);
  EXPECT_EQ(surface->unlock(), Result::Ok);
  EXPECT_EQ(surface->unlock(), Result::InvalidArgument);
}

TEST_F(Surfaces, BlitsClipAtEveryEdgeAndHonourTheSourceKey) {
  auto source = make(4, 4);
  auto target = make(6, 6);
  // Source: its pixel value is 1 + x + 4 y; the key is the value of (1, 1).
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) source->setPixel(x, y, static_cast<std::uint32_t>(1 + x + 4 * y));
  // The key range is inclusive on both ends. The value 6 is 1 + 1 + 4·1, source pixel (1, 1).
  source->setColourKey(platform::ColourKey{6, 6});

  // Two pixels left of and above the target: only the source's lower right 2 x 2 lands.
  const Rect hanging{-2, -2, 2, 2};
  // A null source rect means the whole 4 × 4 source. Source columns and rows 2..3 reach target
  // 0..1, so target (0, 0) gets 1 + 2 + 8 = 11.
  ASSERT_EQ(target->blit(&hanging, *source, nullptr, 0), Result::Ok);
  // Past the right and bottom edges, keyed: (1, 1) of the source stays unwritten.
  const Rect corner{4, 4, 8, 8};
  // Clipped at 6, only source columns and rows 0..1 land, at target 4..5.
  ASSERT_EQ(target->blit(&corner, *source, nullptr, platform::blit_flag::KeySource), Result::Ok);
  const auto values = pixels(*target);
  EXPECT_EQ(values[0], 11u);           // source (2, 2)
  EXPECT_EQ(values[1 * 6 + 1], 16u);   // source (3, 3)
  EXPECT_EQ(values[2 * 6 + 2], 0u);    // nothing beyond the source
  EXPECT_EQ(values[4 * 6 + 4], 1u);    // source (0, 0)
  EXPECT_EQ(values[5 * 6 + 5], 0u);    // source (1, 1) is the key
  EXPECT_EQ(values[5 * 6 + 4], 5u);    // source (0, 1)
}

TEST_F(Surfaces, StretchedBlitTakesTheNearestPixel) {
  auto source = make(2, 2);
  auto target = make(4, 4);
  source->setPixel(0, 0, 1);
  source->setPixel(1, 0, 2);
  source->setPixel(0, 1, 3);
  source->setPixel(1, 1, 4);
  // With both rects null, 2 × 2 is stretched over 4 × 4. Target x maps to source x·2/4, so each
  // source pixel covers a 2 × 2 block.
  ASSERT_EQ(target->blit(nullptr, *source, nullptr, 0), Result::Ok);
  const std::vector<std::uint32_t> expected{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4};
  EXPECT_EQ(pixels(*target), expected);
}

TEST_F(Surfaces, BlitNeedsOneFormatAndAKeyWhenKeyed) {
  auto source = make(2, 2, platform::formats::Rgb555);
  auto target = make(2, 2);
  EXPECT_EQ(target->blit(nullptr, *source, nullptr, 0), Result::Unsupported);
  auto same = make(2, 2);
  // This blit has the same format but asks for the source key without one ever being set on
  // `same`.
  EXPECT_EQ(target->blit(nullptr, *same, nullptr, platform::blit_flag::KeySource), Result::InvalidArgument);
}

TEST_F(Surfaces, DeviceContextSpeaksColourReferences) {
  auto surface = make(2, 1);
  // The low byte of the reference is red. Packed as Rgb565 it is 0xF800, and reading back converts
  // it to the reference again.
  ASSERT_EQ(surface->setDcPixel(0, 0, 0x0000FF), Result::Ok);  // red as 0x00BBGGRR
  EXPECT_EQ(surface->pixelAt(0, 0), 0xF800u);
  std::uint32_t ref = 0;
  ASSERT_EQ(surface->getDcPixel(0, 0, ref), Result::Ok);
  EXPECT_EQ(ref, 0x0000FFu);
  EXPECT_EQ(surface->getDcPixel(2, 0, ref), Result::InvalidArgument);

  auto indexed = make(1, 1, platform::formats::Palette8);
  ASSERT_EQ(indexed->setDcPixel(0, 0, 0xFF0000), Result::Ok);  // blue: the palette's pure blue entry
  EXPECT_EQ(indexed->pixelAt(0, 0), 0x03u);
}

TEST_F(Surfaces, LostVideoSurfacesRefuseUntilRestored) {
  auto video = make(2, 2, platform::formats::Rgb565, platform::MemoryPlace::Video);
  auto system = make(2, 2);
  // This value is lost with the surface. The check after restore expects zeros.
  video->fill(nullptr, 7);
  // Only the Video-memory surface is lost; the system one carries on.
  display->loseSurfaces();
  EXPECT_TRUE(video->isLost());
  EXPECT_FALSE(system->isLost());
  Surface::Locked locked;
  EXPECT_EQ(video->lock(locked), Result::SurfaceLost);
  // A lost source also makes the blit fail, not only a lost target.
  EXPECT_EQ(system->blit(nullptr, *video, nullptr, 0), Result::SurfaceLost);
  ASSERT_EQ(video->restore(), Result::Ok);
  EXPECT_FALSE(video->isLost());
  EXPECT_EQ(pixels(*video), std::vector<std::uint32_t>(4, 0));  // contents are gone
}

TEST_F(Surfaces, VideoMemoryRunsOut) {
  // The budget is set before reopening, because the fixture's display was opened with the
  // machine's previous amount.
  platform::headless::machine().drivers[0].videoMemory = 4096;
  ASSERT_EQ(platform::Display::open(nullptr, display), Result::Ok);
  EXPECT_EQ(display->freeVideoMemory(), 4096);
  // The row is 16 × 2 = 32 bytes plus the 32 bytes of padding, which makes 64. Over 16 rows that
  // is 1024.
  auto first = make(16, 16, platform::formats::Rgb565, platform::MemoryPlace::Video);  // 16 x (32 + 32) bytes
  EXPECT_EQ(display->freeVideoMemory(), 4096 - 1024);
  platform::SurfaceDesc big;
  big.width = big.height = 64;
  std::shared_ptr<Surface> refused;
  EXPECT_EQ(display->createSurface(big, refused), Result::OutOfVideoMemory);
  EXPECT_EQ(refused, nullptr);
  // Dropping the only reference gives the surface's video memory back.
  first.reset();
  EXPECT_EQ(display->freeVideoMemory(), 4096);
}

// A size whose row pitch or whole size leaves a signed 32-bit int is refused before any
// memory is taken for it; the largest sizes that fit are still described.
TEST_F(Surfaces, SizesWhosePitchOrTotalOverflowAreRefused) {
  struct Case {
    int width, height;
    platform::PixelFormat format;
  };
  const Case refusedSizes[] = {
      {0x40000000, 1, platform::formats::Rgb565},        // width x 2 bytes leaves the int
      {0x7FFFFFFF, 1, platform::formats::Palette8},      // rounding the row up to 8 bytes leaves it
      {16384, 65536, platform::formats::Xrgb8888},       // a 64 KB pitch, 4 GB in all
      {0x40000000, 2, platform::formats::Palette8},      // a 1 GB pitch, 2 GB in all
      {-1, 4, platform::formats::Rgb565},
  };
  // The amount is recorded to show that refused sizes reserve nothing.
  const std::int64_t free = display->freeVideoMemory();
  for (const Case& c : refusedSizes) {
    platform::SurfaceDesc desc;
    desc.width = c.width;
    desc.height = c.height;
    desc.format = c.format;
    std::shared_ptr<Surface> surface;
    EXPECT_EQ(display->createSurface(desc, surface), Result::InvalidArgument) << c.width << " x " << c.height;
    EXPECT_EQ(surface, nullptr);
    // `surfacePitch` gives an empty result on overflow. This shows the refusal comes from the
    // pitch calculation itself.
    EXPECT_FALSE(platform::surfacePitch(c.width, c.height, platform::bytesPerPixel(c.format), 0));
  }
  EXPECT_EQ(display->freeVideoMemory(), free);
  // 3 × 2 = 6 bytes is rounded up to 8. The last argument adds padding, giving 8 + 4 = 12 with 4.
  EXPECT_EQ(platform::surfacePitch(3, 5, 2, 0), 8);
  EXPECT_EQ(platform::surfacePitch(3, 5, 2, 4), 12);
  EXPECT_EQ(platform::surfacePitch(0x7FFFFFF0, 1, 1, 0), 0x7FFFFFF0);
  // 0x7FFFFFF0 already fits and is a multiple of 8, but 16 more bytes of padding pass 0x7FFFFFFF.
  EXPECT_FALSE(platform::surfacePitch(0x7FFFFFF0, 1, 1, 16));
}

TEST_F(Surfaces, InjectedFaultsAnswerOnceAndAreCounted) {
  auto surface = make(2, 2);
  // The fault answers the next two Lock calls. The call count includes those faulted calls, giving
  // 3 in all.
  platform::injectDisplayFault(platform::DisplayCall::Lock, Result::StillDrawing, 2);
  Surface::Locked locked;
  EXPECT_EQ(surface->lock(locked), Result::StillDrawing);
  EXPECT_EQ(surface->lock(locked), Result::StillDrawing);
  EXPECT_EQ(surface->lock(locked), Result::Ok);
  EXPECT_EQ(platform::displayCallCount(platform::DisplayCall::Lock), 3);
  // Only the third lock succeeded, so this releases that one.
  surface->unlock();
}

class Screens : public Surfaces {
 protected:
  void SetUp() override {
    Surfaces::SetUp();
    // The window procedure answers 0 to every message, since these tests only need a live handle.
    platform::registerWindowClass({"screen test", [](platform::WindowHandle, std::uint32_t, std::uintptr_t,
                                                     std::intptr_t) -> std::intptr_t { return 0; }});
    window = platform::createWindow("screen test", "screen", platform::WindowStyle::Popup, 0, 0, 640, 480);
    ASSERT_NE(window, 0u);
  }
  void TearDown() override {
    // The window is destroyed before its class is unregistered.
    platform::destroyWindow(window);
    platform::unregisterWindowClass("screen test");
  }
  platform::WindowHandle window = 0;
};

TEST_F(Screens, FullScreenModesAreListedAndNeedTheExclusiveLevel) {
  // Mode changes are refused until the exclusive level is held. Taking that level needs a real
  // window, and a handle of 0 is refused.
  EXPECT_EQ(display->setDisplayMode(640, 480, 16), Result::InvalidArgument);
  EXPECT_EQ(display->setCooperativeLevel(0, platform::CooperativeLevel::FullScreenExclusive, false),
            Result::InvalidArgument);
  ASSERT_EQ(display->setCooperativeLevel(window, platform::CooperativeLevel::FullScreenExclusive, false),
            Result::Ok);
  // 640 × 400 is not among the listed modes, unlike 640 × 480.
  EXPECT_EQ(display->setDisplayMode(640, 400, 16), Result::Unsupported);
  ASSERT_EQ(display->setDisplayMode(640, 480, 32), Result::Ok);
  EXPECT_EQ(display->currentMode(), (platform::DisplayMode{640, 480, 32}));
  EXPECT_EQ(display->currentFormat(), platform::formats::Xrgb8888);
  // This returns to the desktop mode the headless machine started in.
  display->restoreDisplayMode();
  EXPECT_EQ(display->currentMode(), (platform::DisplayMode{1024, 768, 16}));
}

TEST_F(Screens, FlipExchangesTheBuffersAndPresentsTheFront) {
  ASSERT_EQ(display->setCooperativeLevel(window, platform::CooperativeLevel::FullScreenExclusive, false),
            Result::Ok);
  ASSERT_EQ(display->setDisplayMode(640, 480, 16), Result::Ok);
  platform::SurfaceDesc chain;
  chain.kind = platform::SurfaceKind::Primary;
  chain.withBackBuffer = true;
  std::shared_ptr<Surface> primary;
  ASSERT_EQ(display->createSurface(chain, primary), Result::Ok);
  std::shared_ptr<Surface> second;
  // A second primary is refused while the first one is still held.
  EXPECT_EQ(display->createSurface(chain, second), Result::Failed);  // one primary at a time
  Surface& back = *primary->backBuffer();
  primary->fill(nullptr, 0);
  back.fill(nullptr, 0xF800);
  // Each flip presents one frame, so the count rises by exactly one.
  const long before = platform::presentedFrameCount();
  ASSERT_EQ(primary->flip(), Result::Ok);
  EXPECT_EQ(primary->pixelAt(0, 0), 0xF800u);
  EXPECT_EQ(back.pixelAt(0, 0), 0u);
  EXPECT_EQ(platform::presentedFrameCount(), before + 1);
  const platform::Image frame = platform::headless::lastFrame();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  // The presented frame is 8-bit RGB. The first pixel's red is 255, coming from the back buffer's
  // 0xF800.
  EXPECT_EQ(frame.rgb[0], 255);
  EXPECT_EQ(frame.rgb[1], 0);
  EXPECT_EQ(platform::headless::lastFrameWindow(), window);
  // The desktop's own buffer comes back in front for a message box.
  ASSERT_EQ(display->flipToGdi(), Result::Ok);
  EXPECT_EQ(primary->pixelAt(0, 0), 0u);
}

TEST_F(Screens, WindowedPrimaryPresentsTheBlittedAreaIntoItsClippersWindow) {
  ASSERT_EQ(display->setCooperativeLevel(window, platform::CooperativeLevel::Normal, false), Result::Ok);
  platform::SurfaceDesc desc;
  desc.kind = platform::SurfaceKind::Primary;
  std::shared_ptr<Surface> primary;
  ASSERT_EQ(display->createSurface(desc, primary), Result::Ok);
  // A windowed primary spans the whole desktop, not the window.
  EXPECT_EQ(primary->width(), 1024);
  std::shared_ptr<platform::Clipper> clipper;
  ASSERT_EQ(display->createClipper(window, clipper), Result::Ok);
  ASSERT_EQ(primary->setClipper(clipper), Result::Ok);
  auto back = make(8, 4);
  back->fill(nullptr, 0x001F);
  const Rect client{100, 50, 108, 54};
  // With a clipper attached, the blit itself presents only the destination area. That is why the
  // frame is 8 × 4.
  ASSERT_EQ(primary->blit(&client, *back, nullptr, 0), Result::Ok);
  const platform::Image frame = platform::headless::lastFrame();
  EXPECT_EQ(frame.width, 8);
  EXPECT_EQ(frame.height, 4);
  EXPECT_EQ(frame.rgb[2], 255);  // blue
  EXPECT_EQ(primary->pixelAt(100, 50), 0x001Fu);
  EXPECT_EQ(primary->pixelAt(99, 50), 0u);
}

TEST_F(Screens, GammaRampAppliesToWhatIsPresented) {
  ASSERT_EQ(display->setCooperativeLevel(window, platform::CooperativeLevel::Normal, false), Result::Ok);
  platform::SurfaceDesc desc;
  desc.kind = platform::SurfaceKind::Primary;
  std::shared_ptr<Surface> primary;
  ASSERT_EQ(display->createSurface(desc, primary), Result::Ok);
  platform::GammaControl* gamma = primary->gammaControl();
  ASSERT_NE(gamma, nullptr);
  EXPECT_FALSE(gamma->canCalibrate());
  platform::GammaRamp dim = platform::GammaRamp::identity();
  for (auto& value : dim.red) value = static_cast<std::uint16_t>(value / 2);
  // The primary cannot calibrate, so asking for a calibrated ramp is Unsupported.
  EXPECT_EQ(gamma->setRamp(dim, true), Result::Unsupported);
  ASSERT_EQ(gamma->setRamp(dim, false), Result::Ok);
  primary->fill(nullptr, 0xFFFF);
  const platform::Image image = platform::renderArea(*primary, Rect{0, 0, 1, 1});
  // White passes through the ramp. Red's halved entry gives 127, while green and blue keep 255.
  EXPECT_EQ(image.rgb, (std::vector<std::uint8_t>{127, 255, 255}));
}

}  // namespace
