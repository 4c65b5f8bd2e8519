/*
 * Tests the engine font. QxFontCreate selects a face and cell size into g_engineFont.
 * QxFontGetGlyph renders one character code as rows 4 bytes wide, bit 7 leftmost, and reports
 * origin, size and advance through optional out-pointers. QxFontRelease drops the font, after
 * which no glyph is produced. The fetch helper takes ownership of the buffer QxFontGetGlyph
 * returns when it is given no buffer. The tests depend on the EngineSession having started the
 * engine and on fonts installed on the system.
 */
#include "engine/core/engine_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "canvas_fixture.h"
#include "engine/core/qx_display.h"
#include "engine/twod/qx_font.h"
#include "engine_session.h"

namespace {

using twod_test::TestCanvas;
const char kBig5Face[] = "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9";  // the Big5 default face name

// One fetched glyph and its metrics. bits owns the returned buffer and is null when no glyph came
// back.
struct Glyph {
  std::unique_ptr<std::uint8_t[]> bits;
  int originX = 0, originY = 0, width = 0, height = 0, advance = 0;
};

// A null buffer with size 0 asks the call to supply one, and glyph.bits owns it from here on.
Glyph fetch(std::uint32_t code) {
  Glyph glyph;
  glyph.bits.reset(
      QxFontGetGlyph(code, nullptr, 0, &glyph.originX, &glyph.originY, &glyph.width, &glyph.height, &glyph.advance));
  return glyph;
}

class EngineFont : public ::testing::Test {
 protected:
  // Every font call needs a started engine; this assertion stops the test before any of them if
  // startup failed.
  void SetUp() override { ASSERT_TRUE(engine.started); }
  testing_support::EngineSession engine;
};

TEST_F(EngineFont, ABig5GlyphComesFromTheInstalledFontWithSaneMetrics) {
  ASSERT_EQ(QxFontCreate(kBig5Face, 16, 16), 1);
  const Glyph glyph = fetch(0xA4A4);  // "middle"
  ASSERT_TRUE(glyph.bits);
  // Metrics are checked as ranges because they come from whichever installed font answers the face
  // name.
  EXPECT_GE(glyph.advance, 12);
  EXPECT_LE(glyph.advance, 16);
  EXPECT_GE(glyph.width, 8);
  EXPECT_LE(glyph.width, 16);
  EXPECT_GE(glyph.height, 10);
  EXPECT_LE(glyph.height, 16);
  // top is computed as baseline minus originY, so originY is the distance from the glyph's top to
  // the baseline. Requiring at least height - 3 allows at most three rows below the baseline.
  EXPECT_GE(glyph.originY, glyph.height - 3);  // it stands on the base line
  EXPECT_LE(glyph.originY, 16);

  // Drawn as the engine draws glyphs: rows of 4 bytes, bit 7 leftmost, centred in the cell.
  TestCanvas surface(20, 20);
  // left centres the ink in the advance after a 2-pixel margin, and top puts the origin row on
  // g_engineFont.baseline. For example, baseline 14 and originY 13 give top 3.
  const int left = 2 + (glyph.advance - glyph.width) / 2, top = 2 + g_engineFont.baseline - glyph.originY;
  // Each row takes 4 bytes, so row * 4 + column / 8 picks the byte and 0x80 >> column % 8 picks
  // the bit. For example, column 10 of row 3 is byte 13 with mask 0x20.
  for (int row = 0; row < glyph.height; ++row)
    for (int column = 0; column < glyph.width; ++column)
      if (glyph.bits[static_cast<std::size_t>(row * 4 + column / 8)] & (0x80 >> (column % 8)))
        surface.canvas.pixel(left + column, top + row, 0xFFFF);
  // The character is a box with a stroke through it: its middle column is inked top to bottom
  // and the box's sides show on a row through the middle.
  const auto inked = [&](int x, int y) { return surface.at(x, y) == 0xFFFF; };
  // A row counts if any of the three middle columns is inked, which tolerates a stroke one pixel
  // off centre.
  int strokeRows = 0;
  const int middle = left + glyph.width / 2;
  for (int y = top; y < top + glyph.height; ++y)
    strokeRows += inked(middle - 1, y) || inked(middle, y) || inked(middle + 1, y);
  EXPECT_GE(strokeRows, glyph.height - 2);
  const std::string row = surface.row(top + glyph.height / 2 - 1, 0xFFFF);
  // At least three inked pixels on the middle row means the box's sides and the stroke all show.
  EXPECT_GE(std::count(row.begin(), row.end(), '#'), 3) << row;
  // Checks that nothing was written outside the 20x20 area.
  EXPECT_TRUE(surface.guardIntact());
}

TEST_F(EngineFont, BuffersAreCutToTheirSizeAndSizesCappedAt32) {
  // A 40-pixel cell is asked for; the checks below expect it to behave exactly like 32.
  ASSERT_EQ(QxFontCreate("Arial", 40, 40), 1);
  const Glyph big = fetch('W');
  ASSERT_EQ(QxFontCreate("Arial", 32, 32), 1);
  const Glyph capped = fetch('W');
  // Equal advance and height show that the size 40 was capped to 32.
  EXPECT_EQ(big.advance, capped.advance);
  EXPECT_EQ(big.height, capped.height);
  EXPECT_GT(capped.advance, 12);

  // Filling with 0xAA makes any write past the 8-byte limit visible.
  std::uint8_t buffer[12];
  std::fill(std::begin(buffer), std::end(buffer), 0xAA);
  int width = 0;
  // Given a buffer, the call fills at most the stated 8 bytes and returns that same pointer. Null
  // out-pointers are simply not written.
  EXPECT_EQ(QxFontGetGlyph('W', buffer, 8, nullptr, nullptr, &width, nullptr, nullptr), buffer);
  EXPECT_EQ(width, capped.width);
  // The 8 bytes match the start of the full glyph, so the cut keeps the first two 4-byte rows.
  EXPECT_EQ(std::memcmp(buffer, capped.bits.get(), 8), 0);
  EXPECT_EQ(buffer[8], 0xAA);
}

TEST_F(EngineFont, NoFontNoGlyph) {
  ASSERT_EQ(QxFontCreate(kBig5Face, 16, 16), 1);
  QxFontRelease();
  EXPECT_EQ(g_engineFont.present, 0);
  EXPECT_EQ(QxFontGetGlyph(0xA4A4, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
  // The create call still reports success with a zero width; only glyph lookup fails.
  ASSERT_EQ(QxFontCreate(kBig5Face, 0, 16), 1);  // a zero width gives no glyph
  EXPECT_EQ(QxFontGetGlyph(0xA4A4, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
}

}  // namespace
