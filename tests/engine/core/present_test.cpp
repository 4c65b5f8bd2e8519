/*
 * Covers the engine's path from drawing to the screen: blending 16-bit pixels, composing the
 * interface buffer over the back surface, and presenting frames on the headless display. It also
 * covers the software pointer, surface descriptions and locks, the engine font and the device side
 * of viewports. Each display test starts a DisplaySession whose driver settings, chosen before
 * start, decide the desktop format and whether hardware is used. Results are read back from
 * g_world's surfaces and from the platform's frame and call counters. Faults are injected per
 * display call with a repeat count, so retry paths can be traced.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "display_session.h"
#include "engine/core/cursor.h"
#include "engine/core/display.h"
#include "engine/core/engine_font.h"
#include "engine/core/input.h"
#include "engine/core/interface_buffer.h"
#include "engine/core/pools.h"
#include "engine/core/surface_ops.h"
#include "engine/core/world.h"
#include "engine/render/viewport.h"
#include "platform/presentation.h"
#include "platform/run_options.h"

namespace {

using platform::DisplayCall;
using platform::Result;
using testing_support::DisplaySession;

// Pure red and blue in the 565 and 555 layouts. Blue is the low five bits in both.
constexpr std::uint16_t kRed565 = 0xF800, kBlue565 = 0x001F, kRed555 = 0x7C00, kBlue555 = 0x001F;

// ---- The blend ----

TEST(Blend, HalfOpacityWeighsBothPixelsEightSixteenths) {
  // Red over blue: each channel halved and added (31 x 8 >> 4 = 15).
  EXPECT_EQ(QxBlendPixel(kRed565, kBlue565, 8, 8, true), 0x780F);
  // 555 layout: red 31 at bits 10 to 14 halves to 15, giving 0x3C00, and blue 15 adds 0x000F.
  EXPECT_EQ(QxBlendPixel(kRed555, kBlue555, 8, 8, false), 0x3C0F);
  // Green keeps its own mask: 565 green 63 x 8 >> 4 = 31.
  EXPECT_EQ(QxBlendPixel(0x07E0, 0x0000, 8, 8, true), 31 << 5);
  // Weights 16 and 0 return the source unchanged; white loses nothing to the shift.
  EXPECT_EQ(QxBlendPixel(0xFFFF, 0xFFFF, 16, 0, true), 0xFFFF);
}

// Two pixels packed into 32 bits must blend to exactly what two single-pixel blends give. The
// seeded generator makes any failure repeatable, and weights a and 16 - a always sum to 16.
TEST(Blend, PairedPixelsEqualTwoSinglePixels) {
  std::mt19937 random(7);
  for (bool layout565 : {true, false}) {
    for (int i = 0; i < 20000; ++i) {
      const std::uint32_t s = random(), d = random();
      const int a = static_cast<int>(random() % 17);
      const int b = 16 - a;
      const std::uint32_t paired = QxBlendPixelPair(s, d, a, b, layout565);
      const std::uint16_t low = QxBlendPixel(static_cast<std::uint16_t>(s), static_cast<std::uint16_t>(d), a, b,
                                             layout565);
      const std::uint16_t high = QxBlendPixel(static_cast<std::uint16_t>(s >> 16), static_cast<std::uint16_t>(d >> 16),
                                              a, b, layout565);
      ASSERT_EQ(paired, static_cast<std::uint32_t>(high) << 16 | low) << std::hex << s << " " << d << " " << a;
    }
  }
}

// ---- Composition over the back surface ----

class Composition : public ::testing::Test {
 protected:
  // The desktop and 16-bit formats are set before start so the session comes up in that format.
  // The interface buffer that the compose tests write into is then created.
  void start(platform::PixelFormat desktop = platform::formats::Rgb565) {
    session.driver().desktopFormat = desktop;
    session.driver().format16 = desktop;
    ASSERT_TRUE(session.start(1));
    QxWorldCreateInterfaceBuffer();
    ASSERT_NE(g_world->interfaceBuffer, nullptr);
  }
  // Resets software quality after each test, since the interlaced test turns it on.
  void TearDown() override { QxDisplaySetSoftwareQuality(0, 0); }

  platform::Surface& back() { return *g_world->back; }
  platform::Surface& buffer() { return *g_world->interfaceBuffer; }

  DisplaySession session;
};

TEST_F(Composition, InterfaceBufferStartsTransparentWithItsKey) {
  start();
  EXPECT_EQ(g_world->interfaceTransparentPixel, 0u);
  ASSERT_TRUE(buffer().colourKey().has_value());
  EXPECT_EQ(buffer().colourKey()->low, 0u);
  EXPECT_FALSE(buffer().inVideoMemory());
  // A second create keeps the existing buffer instead of making another.
  auto* first = g_world->interfaceBuffer.get();
  QxWorldCreateInterfaceBuffer();
  EXPECT_EQ(g_world->interfaceBuffer.get(), first);
}

TEST_F(Composition, InterfaceBufferFailureIsReported) {
  ASSERT_TRUE(session.start(1));
  // The offscreen creation fails with out-of-video-memory, so the buffer stays null and the W03
  // message is reported.
  platform::injectDisplayFault(DisplayCall::CreateOffscreen, Result::OutOfVideoMemory);
  QxWorldCreateInterfaceBuffer();
  EXPECT_EQ(g_world->interfaceBuffer, nullptr);
  EXPECT_EQ(session.texts(), (std::vector<std::string>{"Can't create interface buffer for game world (W03)"}));
}

TEST_F(Composition, OpacityZeroChangesNothing) {
  start();
  back().fill(nullptr, kBlue565);
  QxWorldFillInterfaceRect(0, 0, 640, 480, 255, 0, 0);
  // Opacity 0, and one just above it, leave the back surface unchanged.
  QxWorldComposeRect(0, 0, 640, 480, 0, 0.0f);
  QxWorldComposeRect(0, 0, 640, 480, 0, 0.0000005f);
  EXPECT_EQ(back().pixelAt(100, 100), kBlue565);
}

TEST_F(Composition, OpacityOneCopiesHonouringTheKey) {
  start();
  back().fill(nullptr, kBlue565);
  QxWorldFillInterfaceRect(10, 10, 20, 20, 255, 0, 0);
  // At opacity 1 with the key on, buffer pixels are copied straight, except those equal to the
  // transparent value 0.
  QxWorldComposeRect(0, 0, 640, 480, 1, 1.0f);
  EXPECT_EQ(back().pixelAt(10, 10), kRed565);
  EXPECT_EQ(back().pixelAt(29, 29), kRed565);
  EXPECT_EQ(back().pixelAt(30, 30), kBlue565);  // transparent in the buffer
  QxWorldComposeRect(0, 0, 640, 480, 0, 1.0f);
  EXPECT_EQ(back().pixelAt(30, 30), 0u);        // without the key the black is copied
}

TEST_F(Composition, HalfOpacityBlendsIn565) {
  start();
  back().fill(nullptr, kBlue565);
  // Red 31 and blue 31 at half opacity become 15 and 15, so 0x780F. This holds both for the
  // two-pixel path with one leftover pixel and for the keyed pixel-by-pixel path.
  QxWorldFillInterfaceRect(0, 0, 7, 2, 255, 0, 0);
  QxWorldComposeRect(0, 0, 7, 1, 0, 0.5f);  // paired path, odd width
  QxWorldComposeRect(0, 1, 8, 1, 1, 0.5f);  // keyed, pixel by pixel
  for (int x = 0; x < 7; ++x) {
    EXPECT_EQ(back().pixelAt(x, 0), 0x780Fu) << x;
    EXPECT_EQ(back().pixelAt(x, 1), 0x780Fu) << x;
  }
  EXPECT_EQ(back().pixelAt(7, 1), kBlue565);  // the key leaves it alone
  EXPECT_EQ(back().pixelAt(7, 0), kBlue565);  // outside the rectangle
}

TEST_F(Composition, HalfOpacityBlendsIn555) {
  start(platform::formats::Rgb555);
  EXPECT_EQ(QxDisplayGetPixelFormat(), 3);
  back().fill(nullptr, kBlue555);
  QxWorldFillInterfaceRect(0, 0, 4, 1, 255, 0, 0);
  QxWorldComposeRect(0, 0, 4, 1, 0, 0.5f);
  EXPECT_EQ(back().pixelAt(0, 0), 0x3C0Fu);
  EXPECT_EQ(back().pixelAt(3, 0), 0x3C0Fu);
}

TEST_F(Composition, InterlacedVariantTouchesOnlyEvenRows) {
  start();
  QxDisplaySetSoftwareQuality(0, 1);
  for (float opacity : {1.0f, 0.5f}) {
    back().fill(nullptr, kBlue565);
    QxWorldFillInterfaceRect(0, 0, 640, 480, 255, 0, 0);
    QxWorldComposeRect(0, 3, 4, 6, 0, opacity);  // rows 3-8: rows 4, 6 and 8
    for (int y = 2; y <= 9; ++y) {
      // A row counts as composed when its pixel no longer equals the blue background.
      const bool composed = y >= 4 && y <= 8 && y % 2 == 0;
      EXPECT_EQ(back().pixelAt(1, y) != kBlue565, composed) << opacity << " row " << y;
    }
  }
}

TEST_F(Composition, RectanglesAreCutAtTheDisplayEdges) {
  start();
  back().fill(nullptr, kBlue565);
  // Both rectangles start at negative coordinates and run far past 640 by 480. They are cut to the
  // display, so both corner pixels blend.
  QxWorldFillInterfaceRect(-10, -10, 2000, 2000, 255, 0, 0);
  QxWorldComposeRect(-5, -3, 2000, 2000, 0, 0.5f);
  EXPECT_EQ(back().pixelAt(0, 0), 0x780Fu);
  EXPECT_EQ(back().pixelAt(639, 479), 0x780Fu);
  // A screen area beyond the display is cut as well.
  g_world->compositionSwitch = 0;
  // A screen area 5000 wide, with composition on, must still present without error.
  g_world->screenWidth = 5000;
  g_world->compositionOpacity = 1.0f;
  EXPECT_EQ(QxWorldPresent(), 0);
}

TEST_F(Composition, PresentComposesTheScreenAreaUnlessSwitchedOff) {
  start();
  back().fill(nullptr, kBlue565);
  QxWorldFillInterfaceRect(0, 0, 640, 480, 255, 0, 0);
  ASSERT_EQ(QxWorldPresent(), 0);  // composition is off at creation
  EXPECT_EQ(g_world->primary->pixelAt(5, 5), kBlue565);
  back().fill(nullptr, kBlue565);
  // Composition inside QxWorldPresent runs when compositionSwitch is 0. It covers the screen
  // rectangle at compositionOpacity: 5,5 lies inside the 8 by 8 area at 4,4, and 3,3 lies outside
  // it.
  g_world->compositionSwitch = 0;
  g_world->compositionOpacity = 0.5f;
  g_world->screenX = g_world->screenY = 4;
  g_world->screenWidth = g_world->screenHeight = 8;
  ASSERT_EQ(QxWorldPresent(), 0);
  EXPECT_EQ(g_world->primary->pixelAt(5, 5), 0x780Fu);
  EXPECT_EQ(g_world->primary->pixelAt(3, 3), kBlue565);
}

// ---- Presentation ----

class Presentation : public ::testing::Test {
 protected:
  DisplaySession session;
};

TEST_F(Presentation, FullScreenFlipsTheFrameToTheScreen) {
  // Full screen: one present adds one frame. The frame is captured with red in its first byte and
  // tied to the engine window.
  ASSERT_TRUE(session.start(1));
  g_world->back->fill(nullptr, kRed565);
  const long before = platform::presentedFrameCount();
  EXPECT_EQ(QxWorldPresent(), 0);
  EXPECT_EQ(platform::presentedFrameCount(), before + 1);
  const platform::Image frame = platform::headless::lastFrame();
  ASSERT_EQ(frame.width, 640);
  EXPECT_EQ(frame.rgb[0], 255);
  EXPECT_EQ(platform::headless::lastFrameWindow(), QxAppGetWindow());
}

TEST_F(Presentation, StillDrawingIsRetried) {
  ASSERT_TRUE(session.start(1));
  // Three still-drawing results make Flip run four times before it succeeds, and the frame counts
  // once.
  platform::injectDisplayFault(DisplayCall::Flip, Result::StillDrawing, 3);
  const long before = platform::presentedFrameCount();
  EXPECT_EQ(QxWorldPresent(), 0);
  EXPECT_EQ(platform::displayCallCount(DisplayCall::Flip), 4);
  EXPECT_EQ(platform::presentedFrameCount(), before + 1);
}

TEST_F(Presentation, LostSurfacesAreRestoredAndTheFrameDropped) {
  ASSERT_TRUE(session.start(1));
  // The first present after the loss restores the primary and depth surfaces and shows nothing.
  // The next one presents normally.
  g_world->display->loseSurfaces();
  const long before = platform::presentedFrameCount();
  EXPECT_EQ(QxWorldPresent(), 0);
  EXPECT_FALSE(g_world->primary->isLost());
  EXPECT_FALSE(g_world->zBuffer->isLost());
  EXPECT_EQ(platform::presentedFrameCount(), before);
  EXPECT_EQ(QxWorldPresent(), 0);
  EXPECT_EQ(platform::presentedFrameCount(), before + 1);
}

TEST_F(Presentation, RestoreThatIsStillDrawingPresentsAgain) {
  ASSERT_TRUE(session.start(1));
  g_world->display->loseSurfaces();
  // A still-drawing restore makes present try again, so one present call reaches Flip twice and
  // the primary comes back.
  platform::injectDisplayFault(DisplayCall::Restore, Result::StillDrawing);
  EXPECT_EQ(QxWorldPresent(), 0);
  EXPECT_EQ(platform::displayCallCount(DisplayCall::Flip), 2);
  EXPECT_FALSE(g_world->primary->isLost());
}

TEST_F(Presentation, ActivationRestoresAndDeactivationUnlocks) {
  ASSERT_TRUE(session.start(1));
  int bits = 0, pitch = 0;
  ASSERT_NE(QxWorldLockSurface(&bits, &pitch), nullptr);
  // ActivateApp with 0 deactivates and must release the lock taken above. With 1 it reactivates
  // and restores the lost surfaces.
  platform::headless::inject(QxAppGetWindow(), platform::msg::ActivateApp, 0, 0);
  QxAppPumpMessages();
  EXPECT_FALSE(g_world->back->isLocked());
  g_world->display->loseSurfaces();
  platform::headless::inject(QxAppGetWindow(), platform::msg::ActivateApp, 1, 0);
  QxAppPumpMessages();
  EXPECT_FALSE(g_world->primary->isLost());
}

TEST_F(Presentation, WindowedFrameGoesToTheClientPosition) {
  ASSERT_TRUE(session.start(0));
  // Windowed: a Move to 100,50 places the 640 by 480 frame there on the primary. Columns 100 to
  // 739 and rows 50 to 529 turn red, and the column to the left stays 0.
  platform::headless::inject(QxAppGetWindow(), platform::msg::Move, 0, platform::packPoint(100, 50));
  QxAppPumpMessages();
  g_world->back->fill(nullptr, kRed565);
  EXPECT_EQ(QxWorldPresent(), 0);
  EXPECT_EQ(g_world->primary->pixelAt(100, 50), kRed565);
  EXPECT_EQ(g_world->primary->pixelAt(99, 50), 0u);
  EXPECT_EQ(g_world->primary->pixelAt(739, 529), kRed565);
  EXPECT_EQ(platform::headless::lastFrame().width, 640);
}

TEST_F(Presentation, SoftwarePointerIsCutAtEveryEdge) {
  session.driver().caps.sharesWithGdi = false;
  ASSERT_TRUE(session.start(1));
  QxSoftwarePointer& pointer = g_softwarePointer;
  // Each pointer pixel holds 1 + x + 64y, so a drawn pixel names its source cell. At -5,-3 the 16
  // by 16 source is cut left and top, putting source 5,3 at 0,0 and source 15,15 at 10,12.
  const auto value = [](int x, int y) { return static_cast<std::uint32_t>(1 + x + 64 * y); };
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) pointer.surface->setPixel(x, y, value(x, y));
  pointer.source = platform::Rect{0, 0, 16, 16};
  pointer.hotX = pointer.hotY = 0;

  g_mouse.x = -5;
  g_mouse.y = -3;
  ASSERT_EQ(QxWorldPresent(), 0);
  EXPECT_EQ(g_world->primary->pixelAt(0, 0), value(5, 3));
  EXPECT_EQ(g_world->primary->pixelAt(10, 12), value(15, 15));
  EXPECT_EQ(g_world->primary->pixelAt(11, 0), 0u);

  g_world->back->fill(nullptr, 0);
  g_mouse.x = 630;
  g_mouse.y = 470;
  pointer.hotX = 2;
  ASSERT_EQ(QxWorldPresent(), 0);
  // Hot spot x 2 moves the pointer to 628. At 639,479 it is cut, showing source 11,9.
  EXPECT_EQ(g_world->primary->pixelAt(628, 470), value(0, 0));
  EXPECT_EQ(g_world->primary->pixelAt(639, 479), value(11, 9));
  // Reset so the mouse position does not carry into later tests.
  g_mouse = QxMouseState{};
}

TEST_F(Presentation, SurfaceDescriptionsReadBackAsMade) {
  ASSERT_TRUE(session.start(1));
  const platform::SurfaceDesc primary = QxSurfaceGetDesc(*g_world->primary);
  EXPECT_EQ(primary.kind, platform::SurfaceKind::Primary);
  EXPECT_EQ(primary.width, g_world->back->width());
  EXPECT_EQ(primary.withBackBuffer, g_world->primary->backBuffer() != nullptr);

  platform::SurfaceDesc made;
  made.width = 12;
  made.height = 5;
  made.memory = platform::MemoryPlace::System;
  made.texture = true;
  made.format = platform::formats::Argb4444;
  std::shared_ptr<platform::Surface> surface;
  // A surface made from a description must read back with the same size, memory place, texture
  // flag and format.
  ASSERT_EQ(g_world->display->createSurface(made, surface), Result::Ok);
  const platform::SurfaceDesc read = QxSurfaceGetDesc(*surface);
  EXPECT_EQ(read.kind, platform::SurfaceKind::Offscreen);
  EXPECT_EQ(read.width, 12);
  EXPECT_EQ(read.height, 5);
  EXPECT_EQ(read.memory, platform::MemoryPlace::System);
  EXPECT_TRUE(read.texture);
  EXPECT_FALSE(read.renderTarget3d);
  EXPECT_EQ(read.format, platform::formats::Argb4444);
}

TEST_F(Presentation, BackSurfaceClearAndLockRetryWhileDrawing) {
  ASSERT_TRUE(session.start(1));
  g_world->back->fill(nullptr, kRed565);
  // Fill and lock are retried while the display reports still drawing. Two faults still clear the
  // 2 by 2 area.
  platform::injectDisplayFault(DisplayCall::Fill, Result::StillDrawing, 2);
  QxWorldClearRect(1, 1, 2, 2);
  EXPECT_EQ(g_world->back->pixelAt(1, 1), 0u);
  EXPECT_EQ(g_world->back->pixelAt(3, 3), kRed565);

  int bits = -1, pitch = -1;
  platform::injectDisplayFault(DisplayCall::Lock, Result::StillDrawing, 999);
  void* pixels = QxWorldLockSurface(&bits, &pitch);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(bits, 16);
  EXPECT_EQ(pitch, g_world->back->pitch());
  QxWorldUnlockSurface();
  // 999 faults still lock, but 1000 make the lock fail, with bits and pitch zeroed.
  platform::injectDisplayFault(DisplayCall::Lock, Result::StillDrawing, 1000);
  EXPECT_EQ(QxWorldLockSurface(&bits, &pitch), nullptr);
  EXPECT_EQ(bits, 0);
  EXPECT_EQ(pitch, 0);
}

TEST_F(Presentation, SecondThreadPresentsUnderTheEngineLock) {
  ASSERT_TRUE(session.start(1));
  QxWorldCreateInterfaceBuffer();
  g_world->compositionSwitch = 0;
  g_world->compositionOpacity = 0.5f;
  std::atomic<int> shown{0};
  // A second thread presents while this one composes. All ten presents are expected to succeed
  // under the engine lock.
  std::thread loading([&] {
    for (int i = 0; i < 10; ++i)
      if (QxWorldPresent() == 0) ++shown;
  });
  for (int i = 0; i < 10; ++i) QxWorldComposeRect(0, 0, 640, 480, 1, 0.5f);
  loading.join();
  EXPECT_EQ(shown.load(), 10);
}

TEST_F(Presentation, HeadlessLoopRunsToItsFrameLimit) {
  platform::RunOptions options;
  // A manual clock and a four-frame limit end QxEngineRun on their own. The slot presents on each
  // call, and four or five frames are accepted.
  options.frameLimit = 4;
  options.manualClock = true;
  platform::setRunOptions(options);
  ASSERT_TRUE(session.start(1));
  const long before = platform::presentedFrameCount();
  QxTimerSet(1, 30.0f, [](int) { QxWorldPresent(); }, 1);
  QxEngineRun(1);
  EXPECT_EQ(QxEngineIsQuitting(), 1);
  EXPECT_GE(platform::presentedFrameCount() - before, 4);
  EXPECT_LE(platform::presentedFrameCount() - before, 5);
  // Options reset so later sessions run without a limit.
  platform::setRunOptions({});
}

// ---- The rest of the presentation interface ----

TEST(EngineFont, SizesAreCappedAndTheBaselineFollowsTheHeight) {
  EXPECT_EQ(QxFontCreate("face", 16, 16), 0);  // not ready
  DisplaySession session;
  ASSERT_TRUE(session.start(1));
  // Both sizes are capped at 32. The test expects baseline 18 for height 20 and 28 for height 32.
  QxFontCreate("face", 40, 20);
  EXPECT_EQ(g_engineFont.horizontalSize, 32);
  EXPECT_EQ(g_engineFont.verticalSize, 20);
  EXPECT_EQ(g_engineFont.baseline, 18);
  QxFontCreate("face", 12, 99);
  EXPECT_EQ(g_engineFont.verticalSize, 32);
  EXPECT_EQ(g_engineFont.baseline, 28);
}

TEST(CopyRoutines, KeyedRowAndOverlappingBytes) {
  std::uint16_t destination[4] = {9, 9, 9, 9};
  const std::uint16_t source[4] = {1, 0, 3, 0};
  // The keyed row copy skips source pixels equal to key 0.
  QxCopyRowKeyed(destination, source, 4, 0);
  EXPECT_EQ(std::vector<std::uint16_t>(destination, destination + 4), (std::vector<std::uint16_t>{1, 9, 3, 9}));
  char bytes[] = "abcdef";
  // An overlapping forward copy gives the result a memmove would, and returns the byte count.
  EXPECT_EQ(QxCopyBytes(bytes + 1, bytes, 4), 4);
  EXPECT_STREQ(bytes, "aabcdf");
}

TEST(TextureMemory, FreeVideoMemoryShrinksAsSurfacesAreMade) {
  DisplaySession session;
  // With no display the free texture memory reads 0. After start it matches the display's own
  // count and is under 16 MB.
  EXPECT_EQ(QxDisplayGetFreeTextureMemory(), 0);
  ASSERT_TRUE(session.start(1));
  const long long free = QxDisplayGetFreeTextureMemory();
  EXPECT_LT(free, 16 * 1024 * 1024);
  EXPECT_EQ(free, g_world->display->freeVideoMemory());
}

// ---- Viewports, device side ----

TEST(DeviceViewports, BackgroundIsPackedForEachPath) {
  {
    DisplaySession session;
    ASSERT_TRUE(session.start(1));
    // On the hardware path each channel packs to 8 bits, so 0.5 gives 0x7F. Values outside 0 to 1
    // are held at the ends.
    QxViewportSetBackground(0, 1.0f, 0.5f, 0.0f);
    EXPECT_EQ(g_world->currentViewport->packedBackground, 0x00FF7F00u);
    QxViewportSetBackground(0, 2.0f, -1.0f, 0.0f);  // held at the ends
    EXPECT_EQ(g_world->currentViewport->packedBackground, 0x00FF0000u);
  }
  {
    DisplaySession session;
    ASSERT_TRUE(session.start(1, 0));
    // On the software path, the same call packs the colour into 565.
    QxViewportSetBackground(0, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(g_world->currentViewport->packedBackground, kRed565);
  }
}

TEST(DeviceViewports, PixelClipAndDestruction) {
  DisplaySession session;
  ASSERT_TRUE(session.start(1));
  const QxHandle handle = QxViewportCreate(10, 20, 100, 50);
  QxViewport* viewport = QxViewportLookup(handle);
  ASSERT_NE(viewport, nullptr);
  EXPECT_EQ(viewport->device->viewport(), (platform::ViewportDesc{10, 20, 100, 50, -1, 1, 2, 2, 0, 1}));
  // Setting a 64 by 32 pixel rect rewrites the whole device description.
  ASSERT_EQ(QxDeviceViewportSetRect(viewport, 0, 0, 64, 32, 1), 1);
  EXPECT_EQ(viewport->device->viewport(), (platform::ViewportDesc{0, 0, 64, 32, 0, 0, 64, 32, 0, 1}));
  const std::weak_ptr<platform::Viewport3D> device = viewport->device;
  QxViewportDestroy(0);  // the current viewport stays
  EXPECT_NE(QxViewportLookup(0), nullptr);
  // Destroying handle 0 does nothing. The real handle removes the viewport and frees its device
  // object, as the expired weak pointer shows.
  QxViewportDestroy(handle);
  EXPECT_EQ(QxViewportLookup(handle), nullptr);
  EXPECT_TRUE(device.expired());  // no longer held by the device either
}

TEST(DeviceViewports, SoftwareBuffersAreCappedAndFollowHalfHeight) {
  DisplaySession session;
  ASSERT_TRUE(session.start(1, 0));
  QxViewport* viewport = QxViewportLookup(QxViewportCreate(0, 40, 320, 200));
  ASSERT_NE(viewport, nullptr);
  // Software buffers are capped at 640 by 480, so 800 by 600 becomes 640 by 480.
  QxSoftViewportResize(viewport, 0, 0, 800, 600);
  EXPECT_EQ(viewport->width, 640);
  EXPECT_EQ(viewport->height, 480);
  EXPECT_EQ(viewport->colourBuffer.size(), 640u * 480u);

  g_world->back->fill(nullptr, kRed565);
  const long before = platform::presentedFrameCount();
  // Half-height quality clears and presents once and halves every viewport's height. Creating a
  // viewport while halved halves its y and height, and full quality doubles them back.
  QxDisplaySetSoftwareQuality(1, 0);
  EXPECT_EQ(platform::presentedFrameCount(), before + 1);  // cleared and presented once
  EXPECT_EQ(g_world->primary->pixelAt(0, 0), 0u);
  EXPECT_EQ(viewport->height, 240);
  EXPECT_EQ(viewport->colourBuffer.size(), 640u * 240u);
  EXPECT_EQ(g_world->currentViewport->height, 240);
  QxSoftViewportCreate(viewport, 0, 40, 320, 200);  // created while halved
  EXPECT_EQ(viewport->y, 20);
  EXPECT_EQ(viewport->height, 100);
  QxDisplaySetSoftwareQuality(0, 0);
  EXPECT_EQ(viewport->height, 200);
  EXPECT_EQ(viewport->y, 40);
}

}  // namespace
