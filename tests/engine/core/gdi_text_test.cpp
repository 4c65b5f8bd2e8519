#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "display_session.h"
#include "engine/core/qx_display.h"
#include "engine/core/world.h"
#include "engine/twod/qx_font.h"
#include "platform/pixel_format.h"
#include "platform/surface.h"

namespace {

using testing_support::DisplaySession;

constexpr std::uint32_t kBackground = 0x0001;  // a pixel value no text colour below packs to

std::vector<std::uint32_t> snapshot() {
  const platform::Surface& back = *g_world->back;
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < back.height(); ++y)
    for (int x = 0; x < back.width(); ++x) pixels.push_back(back.pixelAt(x, y));
  return pixels;
}

// The area the ink of a drawing covers: every pixel that changed, each of which must have
// become `ink`.
struct Ink {
  int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int height() const { return bottom - top + 1; }
};

Ink inkAfter(const std::vector<std::uint32_t>& before, std::uint32_t ink) {
  const std::vector<std::uint32_t> after = snapshot();
  const int width = g_world->back->width();
  Ink found;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    EXPECT_EQ(after[i], ink) << x << ", " << y;
    ++found.count;
    found.left = std::min(found.left, x);
    found.right = std::max(found.right, x);
    found.top = std::min(found.top, y);
    found.bottom = std::max(found.bottom, y);
  }
  return found;
}

// Starts a windowed display of the desktop's format with a back surface of one colour.
bool start(DisplaySession& session, platform::PixelFormat desktop = platform::formats::Rgb565, int hardware = 1) {
  session.driver().desktopFormat = desktop;
  session.driver().desktop.bitsPerPixel = desktop.bitsPerPixel;
  if (!session.start(0, hardware)) return false;
  g_world->back->fill(nullptr, kBackground);
  return true;
}

TEST(GdiText, InksOnlyTheTextsCellsInTheGivenColourAtEveryDepth) {
  struct Case {
    platform::PixelFormat format;
    int hardware;
  };
  using namespace platform::formats;
  for (const Case& c : {Case{Rgb565, 1}, Case{Bgr555, 1}, Case{Rgb888, 1}, Case{Xrgb8888, 1}, Case{Palette8, 0}}) {
    SCOPED_TRACE(c.format.bitsPerPixel);
    DisplaySession session;
    ASSERT_TRUE(start(session, c.format, c.hardware));
    const std::uint32_t ink =
        c.format.flags & platform::pixel_flag::PaletteIndexed8
            ? platform::nearestPaletteIndex(g_world->back->palette(), {255, 0, 255})
            : platform::packColour(c.format, {255, 0, 255});

    const auto before = snapshot();
    QxDrawTextGdi(100, 200, "HIT 42", 255, 0, 255);
    const Ink drawn = inkAfter(before, ink);
    // Six 16-pixel cells of a bold face: capitals and digits stand on one base line inside
    // the first row of cells.
    EXPECT_GT(drawn.count, 60);
    EXPECT_GE(drawn.left, 100);
    EXPECT_LE(drawn.left, 104);
    EXPECT_GT(drawn.right, 140);
    EXPECT_LT(drawn.right, 100 + 6 * 16);
    EXPECT_GE(drawn.top, 200);
    EXPECT_LT(drawn.bottom, 216);
    EXPECT_GE(drawn.height(), 9);
  }
}

TEST(GdiText, EmptyBlankOrMissingTextDrawsNothing) {
  QxDrawTextGdi(10, 10, "text", 255, 255, 255);  // no engine yet
  DisplaySession session;
  ASSERT_TRUE(start(session));
  const auto before = snapshot();
  QxDrawTextGdi(100, 200, "", 255, 255, 255);
  QxDrawTextGdi(100, 200, nullptr, 255, 255, 255);
  QxDrawTextGdi(100, 200, "   ", 255, 255, 255);  // blank glyphs have no ink
  QxDrawTextGdi(100, 200, "\xA4", 255, 255, 255);  // a lead byte with no second byte
  EXPECT_EQ(snapshot(), before);
}

TEST(GdiText, TextReachingPastTheEdgesIsCut) {
  DisplaySession session;
  ASSERT_TRUE(start(session));
  const auto before = snapshot();
  QxDrawTextGdi(-6, -5, "WWWW", 255, 255, 255);
  QxDrawTextGdi(600, 470, "WWWWWWWW", 255, 255, 255);
  const Ink drawn = inkAfter(before, 0xFFFF);
  EXPECT_GT(drawn.count, 0);
  EXPECT_EQ(drawn.left, 0);
  EXPECT_EQ(drawn.top, 0);
  EXPECT_EQ(drawn.right, 639);
  EXPECT_EQ(drawn.bottom, 479);
}

TEST(GdiText, TheEngineFontIsUsedWhenOneWasCreated) {
  DisplaySession session;
  ASSERT_TRUE(start(session));
  ASSERT_EQ(QxFontCreate("Arial", 8, 8), 1);
  auto before = snapshot();
  QxDrawTextGdi(100, 200, "HIT", 0, 255, 0);
  const Ink small = inkAfter(before, 0x07E0);
  EXPECT_GT(small.count, 10);
  EXPECT_GE(small.top, 200);
  EXPECT_LT(small.bottom, 208);  // capitals of an 8-pixel cell stand on its base line, row 7
  EXPECT_LT(small.right, 100 + 3 * 8);

  // Double-byte characters are drawn one glyph each, as the font gives them.
  ASSERT_EQ(QxFontCreate("\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9", 16, 16), 1);
  before = snapshot();
  QxDrawTextGdi(300, 300, "\xA4\xA4\xA4\xA4", 0, 255, 0);  // two "middle" characters
  const Ink wide = inkAfter(before, 0x07E0);
  EXPECT_GE(wide.right - wide.left, 16);
  EXPECT_LT(wide.right - wide.left, 32);
  EXPECT_GE(wide.height(), 10);

  QxFontRelease();
  before = snapshot();
  QxDrawTextGdi(100, 300, "HIT", 0, 255, 0);
  EXPECT_GE(inkAfter(before, 0x07E0).height(), 9);  // back to the 16-pixel default face
}

}  // namespace
