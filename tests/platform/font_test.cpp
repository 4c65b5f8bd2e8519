/*
 * Tests the platform font: opening a font from a face name, size, weight and character set, the
 * family a request lands on, rendering glyphs by character code at separate horizontal and
 * vertical scale factors, and measuring text. Glyphs come back as one-bit bitmaps whose rows are
 * padded to whole 32-bit words, with a box size, an origin and an advance, and inkCount checks
 * that layout for any glyph. The families expected are the ones the test environment supplies, not
 * whatever a desktop's font configuration would choose.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

namespace {

using platform::Font;
using platform::FontCharset;
using platform::FontRequest;

// A scale of 1 in 16.16 fixed point; kOne / 2 halves a dimension, as the scaling test checks.
constexpr std::int32_t kOne = 65536;
// The bytes stay as escapes; the tests only need them to select the traditional Chinese family.
const char kBig5FaceName[] = "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9";  // the Big5 default face name

// Ink pixels of a glyph, checked to lie inside its box.
int inkCount(const platform::GlyphBitmap& glyph) {
  // The pitch is in bytes and a multiple of 4, and its 8 bits per byte must cover the box width;
  // for example, a 20-pixel box fits a 4-byte, 32-bit row.
  EXPECT_EQ(glyph.pitch % 4, 0);
  EXPECT_GE(glyph.pitch * 8, glyph.boxWidth);
  // One row of pitch bytes for each box row, with nothing after the last.
  EXPECT_EQ(glyph.bits.size(), static_cast<std::size_t>(glyph.pitch * glyph.boxHeight));
  int ink = 0;
  for (int y = 0; y < glyph.boxHeight; ++y)
    for (int x = 0; x < glyph.pitch * 8; ++x)
      if (glyph.pixel(x, y)) {
        // Scanning the full pitch and not just the box width catches stray bits in the padding.
        EXPECT_LT(x, glyph.boxWidth) << "ink in the row padding";
        ++ink;
      }
  return ink;
}

TEST(Font, Big5FaceNamesGetTheTraditionalChineseFont) {
  auto font = Font::open({kBig5FaceName, 32, 400, FontCharset::Big5});
  ASSERT_TRUE(font);
  EXPECT_NE(font->family().find("UMing"), std::string::npos) << font->family();

  // The arguments are the code, then the horizontal and vertical scale.
  const auto glyph = font->glyph(0xA4A4, kOne, kOne);  // "middle": a box crossed by a long stroke
  ASSERT_TRUE(glyph);
  EXPECT_GE(glyph->advance, 24);
  EXPECT_LE(glyph->advance, 32);
  EXPECT_GE(glyph->boxWidth, 16);
  EXPECT_LE(glyph->boxWidth, glyph->advance);
  EXPECT_GE(glyph->boxHeight, 20);
  EXPECT_LE(glyph->boxHeight, 32);
  EXPECT_GE(glyph->originX, 0);
  // Bounds the origin: greater than half the box height, and at most one more than the box height.
  EXPECT_GT(glyph->originY, glyph->boxHeight / 2);  // mostly above the base line
  EXPECT_LT(glyph->originY - glyph->boxHeight, 2);
  // The vertical stroke runs through the middle column from top to bottom.
  const int middle = glyph->boxWidth / 2;
  // Counts the rows inked in any of the three middle columns, so a stroke one pixel off centre
  // still counts; two rows may be missed to allow for antialiasing ends.
  int inkedRows = 0;
  for (int y = 0; y < glyph->boxHeight; ++y)
    inkedRows += glyph->pixel(middle - 1, y) || glyph->pixel(middle, y) || glyph->pixel(middle + 1, y);
  EXPECT_GE(inkedRows, glyph->boxHeight - 2);
  // A stroke figure should ink less than half its box; a filled or inverted box would fail this.
  EXPECT_LT(inkCount(*glyph), glyph->boxWidth * glyph->boxHeight / 2);
}

// The faces the tests draw in, whatever fonts the machine adds (a desktop's configuration answers
// "Arial" with its own preferred sans-serif and Chinese with its own fallback font).
TEST(Font, TheTestsDrawInTheProjectsOwnFaces) {
  // Each request with the exact family it must land on; a Latin face asked for a Chinese set gets
  // the simplified Chinese family.
  const struct {
    FontRequest request;
    const char* family;
  } cases[] = {
      {{"Arial", 32, 400, FontCharset::Ansi}, "DejaVu Sans"},
      {{"", 16, 700, FontCharset::Ansi}, "DejaVu Sans"},
      {{"Arial", 22, 400, FontCharset::Gb2312}, "AR PL UMing CN"},
      {{kBig5FaceName, 32, 400, FontCharset::Big5}, "AR PL UMing TW"},
  };
  for (const auto& [request, family] : cases) {
    auto font = Font::open(request);
    ASSERT_TRUE(font) << request.face;
    EXPECT_EQ(font->family(), family) << request.face;
  }
}

TEST(Font, ScalesFollowTheTwoFactors) {
  auto font = Font::open({kBig5FaceName, 32, 400, FontCharset::Big5});
  ASSERT_TRUE(font);
  const auto full = font->glyph(0xA4A4, kOne, kOne);
  const auto narrow = font->glyph(0xA4A4, kOne / 2, kOne);
  const auto flat = font->glyph(0xA4A4, kOne, kOne / 2);
  ASSERT_TRUE(full && narrow && flat);
  // Halving only the horizontal factor halves the advance and leaves the height; halving the
  // vertical factor does the reverse, within one pixel of rounding.
  EXPECT_NEAR(narrow->advance, full->advance / 2, 1);
  EXPECT_NEAR(narrow->boxHeight, full->boxHeight, 1);
  EXPECT_NEAR(flat->boxHeight, full->boxHeight / 2, 1);
  EXPECT_NEAR(flat->advance, full->advance, 1);
  // A zero scale gives no glyph rather than an empty one.
  EXPECT_FALSE(font->glyph(0xA4A4, 0, kOne));
}

TEST(Font, LatinFacesAnswerAndLendChineseCharactersFromTheChineseFont) {
  auto font = Font::open({"Arial", 32, 400, FontCharset::Ansi});
  ASSERT_TRUE(font);
  // The Latin face itself must not be the Chinese family, so the Chinese glyph below has to come
  // from a fallback.
  EXPECT_EQ(font->family().find("UMing"), std::string::npos);
  const auto letter = font->glyph('W', kOne, kOne);
  ASSERT_TRUE(letter);
  EXPECT_GT(inkCount(*letter), 20);
  EXPECT_GT(letter->advance, 10);
  const auto chinese = font->glyph(0xA4A4, kOne, kOne);
  ASSERT_TRUE(chinese);
  EXPECT_GT(inkCount(*chinese), 20);
  const auto euro = font->glyph(0x80, kOne, kOne);  // a Western single byte
  ASSERT_TRUE(euro);
  EXPECT_GT(inkCount(*euro), 10);
}

TEST(Font, UnknownFacesFallBackAndBlankGlyphsHaveAOnePixelBox) {
  auto font = Font::open({"No Such Face At All", 16, 400, FontCharset::Ansi});
  ASSERT_TRUE(font);
  EXPECT_FALSE(font->family().empty());
  const auto space = font->glyph(' ', kOne, kOne);
  ASSERT_TRUE(space);
  // A glyph with no ink still has a 1 by 1 box, so its bitmap is never zero-sized, and it still
  // advances.
  EXPECT_EQ(space->boxWidth, 1);
  EXPECT_EQ(space->boxHeight, 1);
  EXPECT_EQ(inkCount(*space), 0);
  EXPECT_GT(space->advance, 0);
}

TEST(Font, MeasuresTextBySummedAdvances) {
  auto font = Font::open({kBig5FaceName, 20, 400, FontCharset::Big5});
  ASSERT_TRUE(font);
  const int single = font->glyph(0xA4A4, kOne, kOne)->advance;
  // The four bytes hold the code measured above twice, so the width must equal two of its
  // advances, with no kerning or spacing added.
  const auto extent = font->measure("\xA4\xA4\xA4\xA4");
  EXPECT_EQ(extent.width, 2 * single);
  EXPECT_NEAR(extent.height, 20, 1);
  // An empty string measures zero wide.
  EXPECT_EQ(font->measure("").width, 0);
}

}  // namespace
