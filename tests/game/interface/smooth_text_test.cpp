// Smoothed text: the 3 x 3 filter on synthetic pixels, and the two drawing routines on the
// engine with a real system font.
#include <cstring>

#include "engine/core/qx_display.h"
#include "engine/render/qx_render.h"
#include "game/interface/smooth_text.h"
#include "game/interface/smooth_text_filter.h"
#include "interface_fixture.h"

namespace {

using game::FilterSmoothText;
using game::TextFilterRequest;
using game::TextPixelView;

// Synthetic 16-bit pixels, `width` a row.
struct Pixels {
  Pixels(int width, int height, std::uint16_t fill)
      : width(width), height(height), data(static_cast<std::size_t>(width * height), fill) {}
  TextPixelView view() { return {reinterpret_cast<std::uint8_t*>(data.data()), width * 2, width, height}; }
  std::uint16_t& at(int x, int y) { return data[static_cast<std::size_t>(y * width + x)]; }
  int width, height;
  std::vector<std::uint16_t> data;
};

constexpr std::uint16_t kKey565 = 0x001F;  // pure blue

// A 3 x 3 box with one red text pixel in the middle, blended with green.
struct OneDot {
  OneDot(std::uint16_t key, std::uint16_t red, std::uint16_t green, int format) : box(3, 3, key), target(3, 3, 0xAAAA) {
    box.at(1, 1) = red;
    request.text = box.view();
    request.target = target.view();
    request.key = key;
    request.pixelFormat = format;
    request.blendColour = green;
  }
  Pixels box, target;
  TextFilterRequest request;
};

TEST(SmoothTextFilter, EachPixelIsTheWeightedAverageOfItsNeighbourhood) {
  OneDot dot(kKey565, 0xF800, 0x07E0, 1);
  ASSERT_EQ(FilterSmoothText(dot.request), 1);
  // Corner: weights 16 + 4 + 4 + 1 = 25, the text's 1: red 31 / 25, green 24 x 63 / 25.
  EXPECT_EQ(dot.target.at(0, 0), 1 << 11 | 60 << 5);
  // Edge: weights 4 16 4 / 1 4 1 = 30, the text's 4: red 124 / 30, green 26 x 63 / 30.
  EXPECT_EQ(dot.target.at(1, 0), 4 << 11 | 54 << 5);
  // Middle: all 36, the text's 16: red 496 / 36, green 20 x 63 / 36.
  EXPECT_EQ(dot.target.at(1, 1), 13 << 11 | 35 << 5);
  EXPECT_EQ(dot.target.at(2, 2), dot.target.at(0, 0));
}

TEST(SmoothTextFilter, TheThresholdKeepsOnlyPixelsNearEnoughText) {
  OneDot dot(kKey565, 0xF800, 0x07E0, 2);
  dot.request.threshold = 0.2f;  // the corner has 1 / 25, the edge 4 / 30, the middle 16 / 36
  ASSERT_EQ(FilterSmoothText(dot.request), 1);
  EXPECT_EQ(dot.target.at(0, 0), kKey565);
  EXPECT_EQ(dot.target.at(1, 0), kKey565);
  EXPECT_EQ(dot.target.at(1, 1), 13 << 11 | 35 << 5);
  // A custom kernel weighing only the pixel itself copies the text and keys the rest.
  dot.request.kernel = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  dot.request.threshold = 0.0f;
  FilterSmoothText(dot.request);
  EXPECT_EQ(dot.target.at(1, 1), 0xF800);
  EXPECT_EQ(dot.target.at(0, 1), kKey565);
}

TEST(SmoothTextFilter, FiveFiveFiveFormatsUnpackTheirOwnFields) {
  OneDot dot(0x001F, 0x7C00, 0x03E0, 3);
  ASSERT_EQ(FilterSmoothText(dot.request), 1);
  EXPECT_EQ(dot.target.at(1, 1), 13 << 10 | 17 << 5);  // red 496 / 36, green 20 x 31 / 36
}

TEST(SmoothTextFilter, OverABackgroundTheRowsAndColumnsOutsideItAreKeyed) {
  OneDot dot(kKey565, 0xF800, 0, 1);
  Pixels background(2, 3, 0x07E0);  // two columns of green
  dot.request.overBackground = true;
  dot.request.background = background.view();
  ASSERT_EQ(FilterSmoothText(dot.request), 1);
  EXPECT_EQ(dot.target.at(2, 1), kKey565);             // outside the background's columns
  EXPECT_EQ(dot.target.at(0, 0), 1 << 11 | 60 << 5);    // as over a green blend
  // The middle: the right column's key neighbours find nothing under them (weights 1 4 1).
  EXPECT_EQ(dot.target.at(1, 1), 13 << 11 | (14 * 63 / 36) << 5);
}

TEST(SmoothTextFilter, OtherFormatsAndBoxesPastTheTargetDrawNothing) {
  OneDot dot(kKey565, 0xF800, 0x07E0, 5);
  EXPECT_EQ(FilterSmoothText(dot.request), 0);
  EXPECT_EQ(dot.target.at(1, 1), 0xAAAA);
  dot.request.pixelFormat = 1;
  dot.request.boxX = 1;
  EXPECT_EQ(FilterSmoothText(dot.request), 0);
  dot.request.boxX = -1;
  EXPECT_EQ(FilterSmoothText(dot.request), 0);
  EXPECT_EQ(dot.target.at(0, 0), 0xAAAA);
}

class SmoothTextTest : public interface_test::ToolkitTest {
 protected:
  QxHandle blank(int width, int height) {
    QxSpriteCreateBegin(0);
    QxSpriteCreateSetBlank(1, 1, 1, width, height);
    const QxHandle sprite = QxSpriteCreateEnd(0);
    QxSpriteFrameFill(sprite, 0, 255, 255, 255);
    return sprite;
  }
  // The pixels of a sprite's image that are neither the key nor the fill colour.
  int inked(QxHandle sprite, int width, int height, int fromColumn = 0) {
    auto* pixels = static_cast<std::uint8_t*>(QxSpriteFrameLock(sprite, 0));
    const int pitch = QxSpriteGetLockPitch();
    const std::uint32_t key = QxColorMake(0, 0, 255), fill = QxColorMake(255, 255, 255);
    int count = 0;
    for (int y = 0; y < height; ++y)
      for (int x = fromColumn; x < width; ++x) {
        std::uint16_t pixel;
        std::memcpy(&pixel, pixels + y * pitch + x * 2, 2);
        count += pixel != key && pixel != fill;
      }
    QxSpriteFrameUnlock(sprite, 0);
    return count;
  }
  game::TEXTFONTDESC font() const {
    game::TEXTFONTDESC description;
    description.fontWidth = 16;
    description.fontSize = 16;
    description.red = 0x1FF;  // only the low byte counts
    return description;
  }
};

TEST_F(SmoothTextTest, TheBoxTopIsYLessTheFontSize) {
  const QxHandle target = blank(200, 40);
  EXPECT_EQ(game::DrawGdiTextToImage(target, 0, 15, "Save", font(), 0, 0, 0), game::kSmoothTextAboveTop);
  EXPECT_EQ(inked(target, 200, 40), 0);
  EXPECT_EQ(game::DrawGdiTextToImage(target, 0, 16, "Save", font(), 0, 0, 0), 1);
  EXPECT_GT(inked(target, 200, 40), 20);
}

TEST_F(SmoothTextTest, AWideTextIsCutAtTheTargetsRightEdge) {
  const QxHandle target = blank(30, 30);
  EXPECT_EQ(game::DrawGdiTextToImage(target, 0, 16, "A long line of text", font(), 0, 0, 0), 1);
  EXPECT_GT(inked(target, 30, 30, 25), 0);  // text reaches the last columns
  EXPECT_EQ(game::DrawGdiTextToImage(target, 30, 16, "Past", font(), 0, 0, 0), 0);  // nothing shows
}

TEST_F(SmoothTextTest, FailedLocksGiveTheirCodesAndTheTemporaryImageIsAlwaysFreed) {
  const QxHandle target = blank(100, 30);
  QxSpriteCreateBegin(0);
  const QxHandle imageless = QxSpriteCreateEnd(0);
  EXPECT_EQ(game::DrawGdiTextToImage(imageless, 0, 16, "x", font(), 0, 0, 0), game::kSmoothTextNoTarget);
  EXPECT_EQ(game::DrawGdiTextOverImage(target, 0, 16, "x", font(), imageless), game::kSmoothTextNoBackground);
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetImage("no such picture", 0, 10, 10);
  const QxHandle missing = QxSpriteCreateEnd(0);
  EXPECT_EQ(missing, imageless + 1);
  EXPECT_EQ(game::DrawGdiTextOverImage(target, 0, 16, "x", font(), missing), game::kSmoothTextNoBackground);
  // The next sprite takes the slot right after the last one made: no temporary was left.
  QxSpriteCreateBegin(0);
  EXPECT_EQ(QxSpriteCreateEnd(0), missing + 1);
}

TEST_F(SmoothTextTest, OverTheBackSurfaceWithoutAScreenSizeNothingLiesUnderTheText) {
  const QxHandle target = blank(100, 30);
  EXPECT_EQ(game::DrawGdiTextOverImage(target, 0, 16, "Save", font()), 1);
  EXPECT_EQ(inked(target, 100, 30), 0);
  EXPECT_EQ(game::DrawGdiTextOverImage(target, 0, 16, "Save", font(), 0, 640, 480), 1);
  EXPECT_GT(inked(target, 100, 30), 20);
}

TEST_F(SmoothTextTest, TheFaceIsCutTo127Bytes) {
  game::TEXTFONTDESC description;
  const std::string longFace(300, 'F');
  game::SetTextFontFace(description, longFace.c_str());
  EXPECT_EQ(std::strlen(description.faceName), 127u);
  std::memset(description.faceName, 'G', sizeof description.faceName);  // no terminator at all
  description.fontSize = 16;
  const QxHandle target = blank(100, 30);
  EXPECT_EQ(game::DrawGdiTextToImage(target, 0, 16, "x", description, 0, 0, 0), 1);
}

}  // namespace
