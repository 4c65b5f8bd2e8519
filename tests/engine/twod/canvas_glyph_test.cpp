/*
 * Checks the glyph, rectangle and colour-keyed image routines on a 16-bit TestCanvas, reading
 * results back as row text or drawn-pixel sets and confirming the guard border stays untouched.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"

namespace {

using twod_test::TestCanvas;
constexpr std::uint32_t kInk = 0xFFFF;

TEST(CanvasGlyph, RowsGoUpwardWithBitFifteenLeftmost) {
  TestCanvas surface(20, 6);
  const std::uint16_t masks[] = {0x8001, 0x4000, 0xFFFF};
  // Mask 0 lands on row 4 and each later mask one row up. Bit 15 is column x, so 0x8001 sets
  // columns 2 and 2 + 15 = 17.
  surface.canvas.glyphRows(masks, 2, 4, 16, 3, kInk);
  EXPECT_EQ(surface.row(4, kInk), "..#..............#..");
  EXPECT_EQ(surface.row(3, kInk), "...#................");
  EXPECT_EQ(surface.row(2, kInk), "..################..");
  surface.clear();
  surface.canvas.glyphRows(masks, 2, 4, 20, 1, kInk);  // never more than 16 columns
  EXPECT_EQ(surface.row(4, kInk), "..#..............#..");
}

TEST(CanvasGlyph, GlyphsAndRectanglesClipAtTheEdges) {
  TestCanvas surface(8, 4);
  const std::uint16_t masks[] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  // Six rows going up from 5 reach rows 5 to 0. Rows 0 to 3 and columns 0 to 7 fall on the
  // surface, filling all 32 pixels.
  surface.canvas.glyphRows(masks, -3, 5, 16, 6, kInk);
  EXPECT_EQ(surface.drawn().size(), 8u * 4u);
  surface.clear();
  // Columns -2 to 2 and rows 2 to 11 clip to columns 0 to 2 of rows 2 and 3.
  surface.canvas.fillRect(-2, 2, 5, 10, kInk);
  EXPECT_EQ(surface.row(1, kInk), "........");
  EXPECT_EQ(surface.row(2, kInk), "###.....");
  EXPECT_EQ(surface.row(3, kInk), "###.....");
  EXPECT_TRUE(surface.guardIntact());
}

TEST(CanvasGlyph, KeyedImagesLeaveOutTheKeyAndClip) {
  TestCanvas surface(6, 3);
  const std::uint16_t image[] = {1, 0, 2, 0, 3, 4};  // 3 x 2, key 0
  // Image rows run downward. The first row at y 2 puts 1 at x 4, skips the key at x 5 and drops x
  // 6; the second row at y 3 is below the surface.
  surface.canvas.imageKeyed(4, 2, 3, 2, image, 0);
  EXPECT_EQ(surface.at(4, 2), 1u);
  EXPECT_EQ(surface.at(5, 2), twod_test::kBackground);
  EXPECT_EQ(surface.drawn().size(), 1u);
  EXPECT_TRUE(surface.guardIntact());
  TestCanvas wide(6, 3, 32);
  wide.canvas.imageKeyed(0, 0, 3, 2, image, 0);  // 16-bit images only
  EXPECT_TRUE(wide.drawn().empty());
}

}  // namespace
