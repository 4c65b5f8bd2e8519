// Text written into sprite images with the engine font.
#include <string>

#include "engine/core/engine_font.h"
#include "engine/twod/qx_font.h"
#include "sprite_test_support.h"

namespace {

using sprite_test::kBlack;

constexpr int kWidth = 64, kHeight = 24;

class SpriteText : public sprite_test::SpriteTest {
 protected:
  // The image's pixels as '#' (the text colour) and '.' (anything else), plus its row padding.
  struct Picture {
    std::vector<std::string> rows;
    bool paddingClean = true;
  };
  Picture read(QxSpriteHandle sprite) {
    Picture picture;
    const auto* bytes = static_cast<const std::uint8_t*>(QxSpriteFrameLock(sprite, 0));
    const int pitch = QxSpriteGetLockPitch();
    const std::uint32_t ink = sprite_test::pack(sprite_test::kRed);
    for (int y = 0; y < kHeight; ++y) {
      std::string row;
      for (int x = 0; x < kWidth; ++x) {
        std::uint16_t pixel;
        std::memcpy(&pixel, bytes + y * pitch + x * 2, 2);
        row += pixel == ink ? '#' : '.';
      }
      for (int i = kWidth * 2; i < pitch; ++i) picture.paddingClean &= bytes[y * pitch + i] == 0;
      picture.rows.push_back(row);
    }
    QxSpriteFrameUnlock(sprite, 0);
    return picture;
  }
  Picture drawn(const char* text, int x = 2, int y = 20) {
    const QxSpriteHandle sprite = blankSprite(kWidth, kHeight, kBlack);
    QxSpriteFrameDrawText(sprite, 0, x, y, text, 248, 0, 0);
    return read(sprite);
  }
  static int inkedColumns(const Picture& picture, int from, int to) {
    int count = 0;
    for (int x = from; x < to; ++x)
      for (const std::string& row : picture.rows)
        if (row[static_cast<std::size_t>(x)] == '#') {
          ++count;
          break;
        }
    return count;
  }
};

TEST_F(SpriteText, NothingIsDrawnWithoutAFont) {
  EXPECT_EQ(inkedColumns(drawn("AB"), 0, kWidth), 0);
}

TEST_F(SpriteText, GlyphsStandOnTheLineAndFollowEachOtherByTheirCells) {
  ASSERT_EQ(QxFontCreate("DejaVu Sans", 12, 16), 1);
  std::uint8_t glyph[256];
  int originX, originY, boxWidth, boxHeight, advance;
  ASSERT_NE(QxFontGetGlyph('H', glyph, 256, &originX, &originY, &boxWidth, &boxHeight, &advance), nullptr);
  const int cell = std::min(12, advance);

  const Picture one = drawn("H");
  const Picture two = drawn("HH");
  // The first glyph is the same alone and followed; the second starts a cell and 2 pixels on.
  const int left = 2 + (cell - boxWidth) / 2;
  const int top = 20 + g_engineFont.baseline - originY - 16 - 1;
  for (int y = 0; y < kHeight; ++y) {
    EXPECT_EQ(one.rows[y].substr(0, left + boxWidth), two.rows[y].substr(0, left + boxWidth)) << y;
    EXPECT_EQ(two.rows[y].substr(static_cast<std::size_t>(left + cell + 2), static_cast<std::size_t>(boxWidth)),
              one.rows[y].substr(static_cast<std::size_t>(left), static_cast<std::size_t>(boxWidth)))
        << y;
    const bool insideBox = y >= top && y < top + boxHeight;
    if (!insideBox) {
      EXPECT_EQ(one.rows[y].find('#'), std::string::npos) << y;
    }
  }
  // 'H' has both upright strokes inked from the top of its box to the bottom.
  EXPECT_EQ(one.rows[static_cast<std::size_t>(top)][static_cast<std::size_t>(left)], '#');
  EXPECT_EQ(one.rows[static_cast<std::size_t>(top + boxHeight - 1)][static_cast<std::size_t>(left)], '#');
}

TEST_F(SpriteText, ALeadByteAtTheEndOfTheStringEndsTheText) {
  ASSERT_EQ(QxFontCreate("DejaVu Sans", 12, 16), 1);
  // Exactly as long as the text, so that reading past the end would be caught.
  const auto text = std::make_unique<char[]>(3);
  text[0] = 'H';
  text[1] = '\xA4';
  text[2] = '\0';
  EXPECT_EQ(drawn(text.get()).rows, drawn("H").rows);
}

TEST_F(SpriteText, TextIsCutAtTheImageEdges) {
  ASSERT_EQ(QxFontCreate("DejaVu Sans", 16, 16), 1);
  const Picture right = drawn("WWW", kWidth - 10, 20);
  EXPECT_GT(inkedColumns(right, kWidth - 10, kWidth), 0);
  EXPECT_TRUE(right.paddingClean);
  const Picture above = drawn("WWW", -5, 6);  // the glyph tops lie above the image
  EXPECT_GT(inkedColumns(above, 0, kWidth), 0);
  EXPECT_TRUE(above.paddingClean);
  // Outside the image altogether, nothing is drawn.
  EXPECT_EQ(inkedColumns(drawn("WWW", 0, 100), 0, kWidth), 0);
  EXPECT_EQ(inkedColumns(drawn("W", kWidth + 1, 20), 0, kWidth), 0);
}

TEST_F(SpriteText, OnlyTheNamedImageOfASpriteIsWritten) {
  ASSERT_EQ(QxFontCreate("DejaVu Sans", 12, 16), 1);
  const QxSpriteHandle sprite = blankSprite(kWidth, kHeight, kBlack, 1, 1, 2);
  QxSpriteFrameDrawText(sprite, 1, 2, 20, "H", 248, 0, 0);
  QxSpriteFrameDrawText(sprite, 2, 2, 20, "H", 248, 0, 0);   // no such image
  QxSpriteFrameDrawText(sprite, -1, 2, 20, "H", 248, 0, 0);
  EXPECT_EQ(inkedColumns(read(sprite), 0, kWidth), 0);  // image 0
  const int second = 1;
  QxSpriteSetFrame(sprite, &second, nullptr, nullptr);
  QxSpriteDrawAll(0, 1);
  int inked = 0;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) inked += back().pixelAt(x, y) == sprite_test::pack(sprite_test::kRed);
  EXPECT_GT(inked, 10);
}

}  // namespace
