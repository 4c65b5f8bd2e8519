/*
 * Checks reading back the screen and packing colours. The fixture paints every back-surface pixel
 * with a value built from its column and its row modulo 16, so values read back name their source.
 * TearDown clears injected display faults so one test's fault does not reach the next. The tests
 * cover colour packing per display format and clipped rectangle reads into a new or a caller's
 * buffer. They also cover bounded retries while a lock reports still drawing, and locking the
 * interface buffer for 2D drawing, with an error box when that fails. Last come row reads that
 * refuse any rectangle not wholly inside the back surface.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/display_format.h"
#include "engine/core/interface_buffer.h"
#include "engine/core/qx_display.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/render/screen_read.h"
#include "engine_session.h"
#include "platform/display_result.h"

namespace {

class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    platform::Surface& back = *g_world->back;
    for (int y = 0; y < back.height(); ++y)
      for (int x = 0; x < back.width(); ++x) back.setPixel(x, y, pixel(x, y));
  }
  void TearDown() override { platform::clearDisplayFaults(); }

  // For example, (637, 478) gives 637 + 1000 * 14 = 14637; the row taken modulo 16 keeps every
  // value below 16 bits on a 640-wide surface.
  static std::uint16_t pixel(int x, int y) { return static_cast<std::uint16_t>(x + 1000 * (y % 16)); }

  testing_support::EngineSession engine;
};

TEST_F(Screen, ColoursInTheDisplayFormat) {
  // Red 255 >> 3 = 31 gives 0xF800, green 128 >> 2 = 32 gives 0x0400, and blue 8 >> 3 = 1, so the
  // sum is 0xFC01.
  EXPECT_EQ(QxColorMake(255, 128, 8), 0xFC01u);        // 5-6-5, red on top
  // 511 wraps to 255 and -256 wraps to 0, leaving pure red.
  EXPECT_EQ(QxColorMake(256 + 255, -256, 0), 0xF800u);  // each channel modulo 256
  QxDisplaySetFormat(platform::formats::Rgb555);
  // In 5-5-5: 31 << 10 = 0x7C00, 16 << 5 = 0x0200 and 1 make 0x7E01.
  EXPECT_EQ(QxColorMake(255, 128, 8), 0x7E01u);
  QxDisplaySetFormat(platform::formats::Argb4444);
  // 4 bits per channel: alpha 0xF000, red 15 << 8 = 0x0F00, green 8 << 4 = 0x0080 and blue 1 make
  // 0xFF81.
  EXPECT_EQ(QxColorMake(255, 128, 16), 0xFF81u);  // the alpha field full
  QxDisplaySetFormat(platform::formats::Xrgb8888);
  EXPECT_EQ(QxColorMake(255, 128, 8), 0xFF8008u);
  QxDisplaySetFormat(platform::formats::Rgb565);
}

TEST_F(Screen, ReadingARectangleClipsItToTheScreen) {
  // A null destination makes the call allocate the block, which the caller then frees as a byte
  // array. Rows are packed tightly, so entry 20 starts row 6.
  std::unique_ptr<std::uint8_t[]> block(QxWorldReadRect(nullptr, -10, 5, 20, 2));
  ASSERT_NE(block, nullptr);
  const auto* pixels = reinterpret_cast<const std::uint16_t*>(block.get());
  EXPECT_EQ(pixels[0], pixel(0, 5));  // from column 0, 20 wide
  EXPECT_EQ(pixels[19], pixel(19, 5));
  EXPECT_EQ(pixels[20], pixel(0, 6));

  std::vector<std::uint16_t> buffer(20, 0xABCD);
  const auto* into = reinterpret_cast<std::uint8_t*>(buffer.data());
  // Given a buffer, the call returns that same pointer. On the 640 x 480 screen, the 20 x 5
  // rectangle at (630, 479) is cut to 10 columns and 1 row, so only 10 entries are written.
  EXPECT_EQ(QxWorldReadRect(reinterpret_cast<std::uint8_t*>(buffer.data()), 630, 479, 20, 5), into);
  EXPECT_EQ(buffer[0], pixel(630, 479));
  EXPECT_EQ(buffer[9], pixel(639, 479));
  EXPECT_EQ(buffer[10], 0xABCD);  // cut at the right and bottom edges

  // A rectangle starting at or past the right or bottom edge, or with zero size, yields null.
  EXPECT_EQ(QxWorldReadRect(nullptr, 640, 0, 10, 10), nullptr);
  EXPECT_EQ(QxWorldReadRect(nullptr, 0, 480, 10, 10), nullptr);
  EXPECT_EQ(QxWorldReadRect(nullptr, 10, 10, 0, 10), nullptr);  // an empty rectangle
}

TEST_F(Screen, ABusyBackSurfaceIsRetriedABoundedNumberOfTimes) {
  // With a fault count of 999 the read still gets through, but with 5000 it gives up and returns
  // null, so the retry limit lies between those counts.
  platform::injectDisplayFault(platform::DisplayCall::Lock, platform::Result::StillDrawing, 999);
  std::unique_ptr<std::uint8_t[]> block(QxWorldReadRect(nullptr, 0, 0, 4, 4));
  EXPECT_NE(block, nullptr);
  platform::injectDisplayFault(platform::DisplayCall::Lock, platform::Result::StillDrawing, 5000);
  EXPECT_EQ(QxWorldReadRect(nullptr, 0, 0, 4, 4), nullptr);
}

TEST_F(Screen, TheInterfaceBufferIsLockedFor2dDrawing) {
  // No interface buffer exists before the first lock; the lock creates it.
  ASSERT_EQ(g_world->interfaceBuffer, nullptr);
  EXPECT_EQ(QxInterfaceLock(), 1);
  ASSERT_NE(g_world->interfaceBuffer, nullptr);
  EXPECT_TRUE(g_world->interfaceBuffer->isLocked());
  // Once locked, g_interfaceTarget exposes the buffer's pixels and pitch to 2D drawing code, and a
  // successful lock shows no message box.
  EXPECT_NE(g_interfaceTarget.pixels, nullptr);
  EXPECT_EQ(g_interfaceTarget.pitch, g_world->interfaceBuffer->pitch());
  QxWorldUnlockInterfaceBuffer();
  EXPECT_FALSE(g_world->interfaceBuffer->isLocked());
  EXPECT_TRUE(engine.boxes.boxes.empty());
}

TEST_F(Screen, ALockThatFailsIsReported) {
  // The buffer is created first, so the failure comes from the lock alone; the buffer stays
  // unlocked and one error box is shown.
  QxWorldCreateInterfaceBuffer();
  platform::injectDisplayFault(platform::DisplayCall::Lock, platform::Result::StillDrawing, 5000);
  EXPECT_EQ(QxInterfaceLock(), 0);
  EXPECT_FALSE(g_world->interfaceBuffer->isLocked());
  ASSERT_EQ(engine.boxes.boxes.size(), 1u);
  EXPECT_EQ(engine.boxes.boxes[0].caption, "Error message");
  EXPECT_EQ(engine.boxes.boxes[0].text, "Can't lock interface buffer for game world (UI01)");
}

}  // namespace

// Unlike the rectangle read, rows are copied only when the whole rectangle fits. 637 + 3 = 640
// just fits, while 638 + 3 does not.
TEST_F(Screen, ReadingRowsTakesOnlyRectanglesInsideTheBackSurface) {
  std::vector<std::uint16_t> buffer(6, 0xABCD);
  auto* into = reinterpret_cast<std::uint8_t*>(buffer.data());
  ASSERT_TRUE(QxBackSurfaceReadRows(into, 637, 478, 3, 2));
  EXPECT_EQ(buffer[0], pixel(637, 478));
  EXPECT_EQ(buffer[2], pixel(639, 478));
  EXPECT_EQ(buffer[3], pixel(637, 479));
  EXPECT_EQ(buffer[5], pixel(639, 479));

  buffer.assign(6, 0xABCD);
  const int outside[][4] = {{638, 478, 3, 2}, {637, 479, 3, 2}, {-1, 0, 3, 2}, {0, -1, 3, 2}, {0, 0, 0, 2}};
  // Each refused rectangle returns false without writing, so the buffer keeps its fill value.
  for (const auto& rect : outside) EXPECT_FALSE(QxBackSurfaceReadRows(into, rect[0], rect[1], rect[2], rect[3]));
  EXPECT_EQ(buffer, std::vector<std::uint16_t>(6, 0xABCD));
  platform::injectDisplayFault(platform::DisplayCall::Lock, platform::Result::StillDrawing, 5000);
  // A lock that stays busy also makes the row read fail.
  EXPECT_FALSE(QxBackSurfaceReadRows(into, 0, 0, 3, 2));
}
