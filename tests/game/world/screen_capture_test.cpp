/*
 * Tests that ScreenCapture shrinks the headless engine's 640x480 back surface into a 220x160
 * picture in blue-green-red byte order and writes it as a 24-bit BMP. Each test starts an
 * EngineSession inside a fresh TempFolder, paints the back surface, calls Grab and then checks
 * either SaveBmp's file or Picture(). SaveBmp returns 0 after a write and -1 while nothing has
 * been grabbed. A display format it cannot read still yields a picture, but an all-black one.
 */
#include "game/world/screen_capture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/display_format.h"
#include "engine/core/qx_display.h"
#include "back_surface.h"
#include "engine_session.h"
#include "platform/debug_trace.h"
#include "platform/headless/headless.h"
#include "temp_folder.h"

namespace {

// Reads the whole file in binary; a file that cannot be opened gives an empty vector, so the size
// check fails instead of reading past the end.
std::vector<std::uint8_t> CaptureFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets every pixel of the back surface to one 16-bit value.
void FillCaptureScreen(std::uint16_t value) {
  testing_support::PaintBackSurface([value](int, int) { return value; });
}

// Each row holds 220 * 3 = 660 bytes, a multiple of 4, so there is no row padding. The pixel data
// is 105,600 bytes (0x019C80) and the file is 105,654 bytes (0x019CB6).
std::vector<std::uint8_t> ThumbnailHeader() {
  return {'B', 'M', 0xB6, 0x9C, 0x01, 0x00,  // 54 + 105,600
          0,   0,   0,    0,    54,   0,    0, 0, 40, 0, 0, 0,
          220, 0,   0,    0,    160,  0,    0, 0,  // width, height
          1,   0,   24,   0,    0,    0,    0, 0,  // planes, bits, no compression
          0x80, 0x9C, 0x01, 0x00,                  // 105,600 bytes of pixels
          0x10, 0x27, 0, 0, 0x10, 0x27, 0, 0,      // 10000 pixels per metre
          0,    0,    0, 0, 0,    0,    0, 0};
}

TEST(ScreenCapture, AUniformScreenGivesAUniformThumbnailInEachSupportedFormat) {
  struct Case {
    platform::PixelFormat format;
    std::uint16_t pixel;
    std::array<std::uint8_t, 3> bgr;
  };
  // Channels widen by a shift of three (or two for 565 green) with no fill of the low bits. So
  // 0xF800 in 565 has red 31, giving 248, and 0x07FF has green 63, giving 252, and blue 31, giving
  // 248.
  const Case cases[] = {
      {platform::formats::Rgb565, 0xF800, {0, 0, 248}},
      {platform::formats::Rgb565, 0x07FF, {248, 252, 0}},
      {platform::formats::Rgb555, 0x7C00, {0, 0, 248}},
      {platform::formats::Rgb555, 0x03FF, {248, 248, 0}},
  };
  for (const Case& c : cases) {
    testing_support::TempFolder folder{true};
    // The lambda runs before the session starts, so both the desktop and the 16-bit surface come
    // up in the case's format.
    testing_support::EngineSession session(1, [&] {
      platform::headless::machine().drivers[0].desktopFormat = c.format;
      platform::headless::machine().drivers[0].format16 = c.format;
    });
    ASSERT_TRUE(session.started);
    FillCaptureScreen(c.pixel);
    game::ScreenCapture capture(220, 160);
    capture.Grab(0, 0, 640, 480);
    ASSERT_EQ(capture.SaveBmp("GHSave03.bmp"), 0);
    // The save goes through a ".tmp" file, which must be gone once SaveBmp returns.
    EXPECT_FALSE(std::filesystem::exists("GHSave03.bmp.tmp"));
    const std::vector<std::uint8_t> file = CaptureFileBytes("GHSave03.bmp");
    ASSERT_EQ(file.size(), 54u + 220 * 160 * 3);
    const std::vector<std::uint8_t> header = ThumbnailHeader();
    EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin())) << std::hex << c.pixel;
    // Every pixel, not just a sample, must carry the expected blue, green and red bytes.
    for (std::size_t i = 54; i < file.size(); i += 3) {
      ASSERT_EQ(file[i], c.bgr[0]) << i;
      ASSERT_EQ(file[i + 1], c.bgr[1]) << i;
      ASSERT_EQ(file[i + 2], c.bgr[2]) << i;
    }
  }
}

TEST(ScreenCapture, TheTopScreenRowComesFirst) {
  testing_support::TempFolder folder{true};
  testing_support::EngineSession session;
  ASSERT_TRUE(session.started);
  FillCaptureScreen(0x0000);
  int bits = 0, pitch = 0;
  auto* pixels = static_cast<std::uint8_t*>(QxWorldLockSurface(&bits, &pitch));
  ASSERT_NE(pixels, nullptr);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 640; ++x) pixels[y * pitch + 2 * x] = 0x1F;  // blue 248 in the top half
  QxWorldUnlockSurface();
  game::ScreenCapture capture(220, 160);
  capture.Grab(0, 0, 640, 480);
  ASSERT_TRUE(capture.HasPicture());
  // Byte 0 is the blue of the first output pixel, which comes from the top half. The first pixel
  // of the last row (159) comes from the bottom half.
  EXPECT_EQ(capture.Picture()[0], 248);
  EXPECT_EQ(capture.Picture()[(159 * 220) * 3], 0);
}

TEST(ScreenCapture, AnUnsupportedFormatGivesBlackAndNoPictureNoFile) {
  testing_support::TempFolder folder{true};
  testing_support::EngineSession session;
  ASSERT_TRUE(session.started);
  game::ScreenCapture capture(220, 160);
  // No Grab has run yet, so there is no picture to save.
  EXPECT_EQ(capture.SaveBmp("none.bmp"), -1);
  EXPECT_FALSE(std::filesystem::exists("none.bmp"));

  std::vector<std::string> traces;
  // The sink captures a local vector by reference, so it is cleared again before the test ends.
  platform::setDebugTraceSink([&traces](const std::string& text) { traces.push_back(text); });
  FillCaptureScreen(0xFFFF);
  // The format changes after the paint, so Grab meets Argb4444, which it cannot read. It emits one
  // trace and leaves the picture zeroed.
  QxDisplaySetFormat(platform::formats::Argb4444);
  capture.Grab(0, 0, 640, 480);
  platform::setDebugTraceSink({});
  EXPECT_EQ(traces, std::vector<std::string>{"Not supported pixel format !\n"});
  ASSERT_TRUE(capture.HasPicture());
  EXPECT_TRUE(std::all_of(capture.Picture().begin(), capture.Picture().end(), [](std::uint8_t b) { return b == 0; }));
}

}  // namespace
