/*
 * Tests the engine's start-up probes and the display helpers built on them: CPU feature flags read
 * through a fake CPUID source, the counter frequency and timer periods under a manual clock,
 * colour keys worked out on headless surfaces, and mouse pointer selection. The CPU tests share
 * the globals fakeVendor and fakeFeatures, which fakeCpuId reads each time it is called; the
 * fixture installs that source before each test and removes it afterwards. The pointer tests read
 * the shared g_softwarePointer, which exists only while a DisplaySession has started a display
 * that needs it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "display_session.h"
#include "engine/core/cursor.h"
#include "engine/core/display.h"
#include "engine/core/timer_slots.h"
#include "engine/core/world.h"
#include "platform/cpu_id.h"
#include "platform/pointer.h"

namespace {

using platform::Result;
using testing_support::DisplaySession;

// ---- Processor features ----

const char* fakeVendor = "GenuineIntel";
// Returned in registers[3] for leaf 1, where the x86 feature bits for MMX (23), SSE (25) and SSE2
// (26) live.
std::uint32_t fakeFeatures = 0;

// Answers only leaves 0 and 1 and zeroes every other leaf; it always reports success, so
// identification never fails here.
bool fakeCpuId(std::uint32_t leaf, platform::CpuIdRegisters& registers) {
  registers = {};
  if (leaf == 0) {
    // Highest supported leaf is 1, so the probe may go on to ask for the feature leaf.
    registers[0] = 1;
    // The 12-character vendor string is split across EBX, EDX, ECX in that order, hence the index
    // order 1, 3, 2 for bytes 0-3, 4-7 and 8-11.
    std::memcpy(&registers[1], fakeVendor, 4);
    std::memcpy(&registers[3], fakeVendor + 4, 4);
    std::memcpy(&registers[2], fakeVendor + 8, 4);
  } else if (leaf == 1) {
    registers[3] = fakeFeatures;
  }
  return true;
}

class CpuProbe : public ::testing::Test {
 protected:
  // Every test in this fixture sees the fake until TearDown puts the real source back by passing
  // nullptr.
  void SetUp() override { platform::setCpuIdSource(fakeCpuId); }
  void TearDown() override { platform::setCpuIdSource(nullptr); }
};

TEST_F(CpuProbe, OnlyGenuineIntelReportsSseAndSse2) {
  struct Case {
    const char* vendor;
    std::uint32_t features;
    int sse, sse2, mmx;
  };
  // MMX, SSE and SSE2 bits together; the second case sets only bit 25, so it expects SSE alone.
  const std::uint32_t all = 1u << 23 | 1u << 25 | 1u << 26;
  // AMD and Cyrix report the same bits yet expect SSE and SSE2 as 0 while MMX stays 1, so only the
  // SSE flags depend on the vendor.
  const Case cases[] = {{"GenuineIntel", all, 1, 1, 1},
                        {"GenuineIntel", 1u << 25, 1, 0, 0},
                        {"AuthenticAMD", all, 0, 0, 1},
                        {"CyrixInstead", all, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vendor);
    fakeVendor = c.vendor;
    fakeFeatures = c.features;
    // The globals are changed first and the probe is rerun for each case, so the flags read below
    // come from this case's fake values.
    QxCpuProbeSse();
    EXPECT_EQ(QxCpuHasSse(), c.sse);
    EXPECT_EQ(QxCpuHasSse2(), c.sse2);
    EXPECT_EQ(QxCpuHasMmx(), c.mmx);
  }
}

TEST_F(CpuProbe, NoIdentificationMeansNoFeatures) {
  // Replaces the fixture's source for this test only; a failed identification must leave all three
  // flags at 0.
  platform::setCpuIdSource([](std::uint32_t, platform::CpuIdRegisters&) { return false; });
  QxCpuProbeSse();
  EXPECT_EQ(QxCpuHasSse(), 0);
  EXPECT_EQ(QxCpuHasSse2(), 0);
  EXPECT_EQ(QxCpuHasMmx(), 0);
}

// A counter faster than 2^32 per second keeps its whole frequency, so periods come out right.
TEST(Probe, CounterFrequencyKeepsItsFullWidth) {
  // 5e9 is above 2^32 (about 4.29e9), so it would not fit in 32 bits.
  const std::int64_t fast = 5'000'000'000;
  platform::headless::install();
  platform::useManualClock(true);
  platform::setManualFrequency(fast);
  platform::setManualClock(0);
  ASSERT_EQ(QxEngineProbe(), 1);
  EXPECT_EQ(QxCounterFrequency(), fast);
  QxTimerReset(2, 30.0f, nullptr, 1);
  // 5'000'000'000 / 30 = about 166,666,666.7 counter ticks between firings of slot 2.
  EXPECT_DOUBLE_EQ(QxTimerSlots()[2].period, static_cast<double>(fast) / 30.0);
  // Half the frequency in ticks is half a second after time 0.
  platform::setManualClock(fast / 2);
  EXPECT_DOUBLE_EQ(QxTimeSince(0.0), 0.5);
  // This is not a fixture test, so the manual clock is switched off by hand to avoid leaking into
  // later tests.
  platform::setManualFrequency(0);
  platform::useManualClock(false);
}

// ---- Colour keys ----

class ColourKeys : public ::testing::Test {
 protected:
  // Each test gets a fresh headless display to make its surfaces on.
  void SetUp() override {
    platform::headless::install();
    ASSERT_EQ(platform::Display::open(nullptr, display), Result::Ok);
  }
  // Returns a 2x2 surface of the given format with every pixel cleared to 0.
  std::shared_ptr<platform::Surface> make(platform::PixelFormat format) {
    platform::SurfaceDesc desc;
    desc.width = desc.height = 2;
    desc.format = format;
    std::shared_ptr<platform::Surface> surface;
    EXPECT_EQ(display->createSurface(desc, surface), Result::Ok);
    surface->fill(nullptr, 0);
    return surface;
  }
  std::shared_ptr<platform::Display> display;
};

TEST_F(ColourKeys, KeyIsTheSurfacesOwnValueOfTheColour) {
  struct Case {
    platform::PixelFormat format;
    std::int64_t colour;  // 0x00BBGGRR
    std::int64_t key;
  };
  using namespace platform::formats;
  // Red (0x0000FF) is 0xF800 in 565, 0x7C00 in 555 and 0x001F when blue and red swap places; white
  // fills all 16 bits; the Palette8 key is an index, not packed bits.
  const Case cases[] = {{Rgb565, 0x000000, 0},       {Rgb565, 0x0000FF, 0xF800}, {Rgb555, 0x0000FF, 0x7C00},
                        {Bgr565, 0x0000FF, 0x001F},  {Rgb565, 0xFFFFFF, 0xFFFF}, {Xrgb8888, 0x00FF00, 0x00FF00},
                        {Palette8, 0xFF0000, 0x03}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    auto surface = make(c.format);
    // A non-zero corner pixel makes it visible whether the key call leaves the pixel as it found
    // it.
    surface->setPixel(0, 0, 0x12);
    const std::uint32_t before = surface->pixelAt(0, 0);
    EXPECT_EQ(QxSurfaceSetColorKey(surface.get(), c.colour), c.key);
    // The key is set as a range whose low and high ends are both the returned value.
    ASSERT_TRUE(surface->colourKey().has_value());
    EXPECT_EQ(surface->colourKey()->low, static_cast<std::uint32_t>(c.key));
    EXPECT_EQ(surface->colourKey()->high, static_cast<std::uint32_t>(c.key));
    EXPECT_EQ(surface->pixelAt(0, 0), before);  // the borrowed pixel is put back
  }
}

TEST_F(ColourKeys, MinusOneKeysThePixelAlreadyAtTheCorner) {
  auto surface = make(platform::formats::Rgb565);
  surface->setPixel(0, 0, 0x07E0);
  // 0x07E0 is the green field of Rgb565, read back from the corner pixel rather than converted
  // from a colour.
  EXPECT_EQ(QxSurfaceSetColorKey(surface.get(), -1), 0x07E0);
  EXPECT_EQ(surface->colourKey()->low, 0x07E0u);
}

TEST_F(ColourKeys, LockThatFailsGivesMinusOneAndNoKey) {
  auto surface = make(platform::formats::Rgb565);
  // The lock fails with SurfaceLost, so the call returns -1 and leaves the surface without a key.
  platform::injectDisplayFault(platform::DisplayCall::Lock, Result::SurfaceLost);
  EXPECT_EQ(QxSurfaceSetColorKey(surface.get(), 0), -1);
  EXPECT_FALSE(surface->colourKey().has_value());
}

TEST_F(ColourKeys, LockStillDrawingIsRetried) {
  auto surface = make(platform::formats::Rgb565);
  // Five StillDrawing failures and then a success give six lock calls in all, and the key still
  // comes out right.
  platform::injectDisplayFault(platform::DisplayCall::Lock, Result::StillDrawing, 5);
  EXPECT_EQ(QxSurfaceSetColorKey(surface.get(), 0x0000FF), 0xF800);
  EXPECT_EQ(platform::displayCallCount(platform::DisplayCall::Lock), 6);
}

// ---- Mouse pointers ----

TEST(Pointers, WithoutASoftwarePointerTheSystemCursorIsSelected) {
  // A display that shares the desktop pointer gets no software pointer, so selections go to the
  // system cursor.
  DisplaySession session;
  ASSERT_TRUE(session.start(1));
  EXPECT_EQ(g_softwarePointer.surface, nullptr);
  EXPECT_EQ(platform::currentSystemCursor(), platform::SystemCursor::Arrow);
  QxCursorSelect(1);
  EXPECT_EQ(platform::currentSystemCursor(), platform::SystemCursor::Wait);
  // Both 3 and the out-of-range 7 give no visible system cursor.
  QxCursorSelect(3);
  EXPECT_EQ(platform::currentSystemCursor(), platform::SystemCursor::None);
  QxCursorSelect(7);
  EXPECT_EQ(platform::currentSystemCursor(), platform::SystemCursor::None);
  QxCursorSelect(2);
  // The cross is checked only after a refresh.
  QxCursorRefresh();
  EXPECT_EQ(platform::currentSystemCursor(), platform::SystemCursor::Cross);
}

TEST(Pointers, TheCursorShapeCallSelectsOnlyWhileTheEngineRuns) {
  {
    DisplaySession session;
    ASSERT_TRUE(session.start(1));
    QxSetCursorShape(2);
    EXPECT_EQ(platform::currentSystemCursor(), platform::SystemCursor::Cross);
    QxSetCursorShape(1);
    EXPECT_EQ(platform::currentSystemCursor(), platform::SystemCursor::Wait);
  }
  // Asserting this is not Cross makes the last check meaningful: a QxSetCursorShape(2) that still
  // worked would change it.
  const platform::SystemCursor afterShutdown = platform::currentSystemCursor();
  ASSERT_NE(afterShutdown, platform::SystemCursor::Cross);
  QxSetCursorShape(2);
  EXPECT_EQ(platform::currentSystemCursor(), afterShutdown);
}

TEST(Pointers, ExclusiveDisplayWithoutTheDesktopPointerDrawsItsOwn) {
  DisplaySession session;
  // Set before start so the display is made exclusive and has to draw its own pointer.
  session.driver().caps.sharesWithGdi = false;
  ASSERT_TRUE(session.start(1));
  ASSERT_NE(g_softwarePointer.surface, nullptr);
  EXPECT_EQ(g_softwarePointer.surface->width(), 64);
  // The 64-pixel surface lives in video memory, and the system cursor is hidden so only one
  // pointer shows.
  EXPECT_TRUE(g_softwarePointer.surface->inVideoMemory());
  EXPECT_EQ(platform::currentSystemCursor(), platform::SystemCursor::None);
  // Pointer 0 is the arrow, hot spot at its tip.
  const QxPointerImage* arrow = QxPointerResource(1);
  // The source rectangle covers the whole arrow image from its top-left corner.
  EXPECT_EQ(g_softwarePointer.source, (platform::Rect{0, 0, arrow->width, arrow->height}));
  EXPECT_EQ(g_softwarePointer.hotX, 0);
  // Pixel (1,2) lies inside the arrow's shape, so a copied image leaves it non-zero.
  EXPECT_NE(g_softwarePointer.surface->pixelAt(1, 2), 0u);  // inside the arrow
  // The cross has its hot spot at its centre; pointer 3 empties the surface.
  QxCursorSelect(2);
  EXPECT_EQ(g_softwarePointer.hotX, 7);
  EXPECT_EQ(g_softwarePointer.hotY, 7);
  QxCursorSelect(3);
  // The centre of the old cross is now empty.
  EXPECT_EQ(g_softwarePointer.surface->pixelAt(7, 7), 0u);
  // A negative number selects the remembered one again (the surface was just emptied).
  QxCursorSelect(-1);
  EXPECT_EQ(g_softwarePointer.surface->pixelAt(7, 7), 0u);
  // Selecting 3 right after the wait pointer keeps the wait pointer's hot spot, as the next check
  // shows.
  QxCursorSelect(1);
  QxCursorSelect(3);
  EXPECT_EQ(g_softwarePointer.hotX, 5);  // from the wait pointer
}

TEST(Pointers, WindowedAndSoftwarePathsKeepTheSystemPointerOrUseSystemMemory) {
  {
    DisplaySession session;
    session.driver().caps.sharesWithGdi = false;
    // Starting with 0 gives no software pointer, even on a display that does not share the desktop
    // pointer.
    ASSERT_TRUE(session.start(0));
    EXPECT_EQ(g_softwarePointer.surface, nullptr);
  }
  {
    DisplaySession session;
    session.driver().caps.sharesWithGdi = false;
    // The extra 0 argument makes the software pointer's surface land in system memory.
    ASSERT_TRUE(session.start(1, 0));
    ASSERT_NE(g_softwarePointer.surface, nullptr);
    EXPECT_FALSE(g_softwarePointer.surface->inVideoMemory());
  }
  // Once the session ends, the pointer surface is gone and the arrow system cursor is back.
  EXPECT_EQ(g_softwarePointer.surface, nullptr);  // released with the display
  EXPECT_EQ(platform::currentSystemCursor(), platform::SystemCursor::Arrow);
}

TEST(Pointers, CursorPositionGoesToTheEngineWindow) {
  DisplaySession session;
  ASSERT_TRUE(session.start(0));
  // The position goes through to the headless platform, which keeps the last one set.
  QxAppSetCursorPos(12, 34);
  int x = 0, y = 0;
  platform::headless::lastCursorPosition(x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
}

}  // namespace
