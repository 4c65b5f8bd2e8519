/*
 * Tests two drawing helpers on plain buffers. fillPath fills polygon rings into a 16-bit image
 * under an even-odd or a winding rule. It packs the colour into the image's 5-6-5 or 5-5-5 layout
 * and can add a one-pixel outline inside the filled area. resampleBgr24 shrinks a padded 24-bit
 * BGR picture by averaging the area under each target pixel.
 */
#include "platform/path_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/picture_resample.h"

namespace {

using platform::FillRule;
using platform::PathRing;

// Colours here are 0xBBGGRR: 0x400000 is blue 64, which 5-6-5 packs as 64 >> 3 = 8, the 0x0008
// that the tests expect.
constexpr std::uint32_t kPathTestFill = 0x400000;     // blue 64
constexpr std::uint32_t kPathTestOutline = 0xFFFFFF;  // white

struct PathTestImage {
  // A size x size image of 16-bit zero pixels, so the pitch is 2 * size bytes; view borrows the
  // vector's storage.
  explicit PathTestImage(platform::PixelFormat format, int size = 40) : pixels(size * size, 0) {
    view.pixels = reinterpret_cast<std::uint8_t*>(pixels.data());
    view.pitch = 2 * size;
    view.width = size;
    view.height = size;
    view.format = format;
  }
  std::uint16_t at(int x, int y) const { return pixels[y * view.width + x]; }
  std::vector<std::uint16_t> pixels;
  platform::Image16 view;
};

// The corners run top-left, top-right, bottom-right, bottom-left, so every ring built here turns
// the same way.
PathRing pathTestSquare(double left, double top, double right, double bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

platform::PathFillStyle pathTestFillOnly(FillRule rule) {
  platform::PathFillStyle style;
  style.rule = rule;
  style.fillColour = kPathTestFill;
  return style;
}

TEST(PathFill, NestedRingsOfOneDirectionLeaveTheHoleOnlyUnderEvenOdd) {
  const std::vector<PathRing> rings = {pathTestSquare(5, 5, 35, 35), pathTestSquare(15, 15, 25, 25)};
  const std::uint16_t fill = 0x0008;  // blue 64 in 5-6-5
  for (FillRule rule : {FillRule::EvenOdd, FillRule::Winding}) {
    PathTestImage image(platform::formats::Rgb565);
    ASSERT_TRUE(platform::fillPath(image.view, rings, pathTestFillOnly(rule)));
    EXPECT_EQ(image.at(10, 10), fill);
    EXPECT_EQ(image.at(5, 5), fill);
    EXPECT_EQ(image.at(34, 34), fill);
    // Square 5..35 covers pixels 5 through 34: the right and bottom edges are exclusive.
    EXPECT_EQ(image.at(4, 20), 0);
    EXPECT_EQ(image.at(35, 20), 0);
    // Both squares turn the same way, so the centre has winding number 2. It is filled under
    // Winding but left as a hole under EvenOdd.
    EXPECT_EQ(image.at(20, 20), rule == FillRule::Winding ? fill : 0);
  }
}

TEST(PathFill, ColoursArePackedForTheImagesLayout) {
  const std::vector<PathRing> rings = {pathTestSquare(0, 0, 40, 40)};
  platform::PathFillStyle style = pathTestFillOnly(FillRule::EvenOdd);
  style.fillColour = 0x0000FF;  // red
  PathTestImage image565(platform::formats::Rgb565);
  PathTestImage image555(platform::formats::Rgb555);
  ASSERT_TRUE(platform::fillPath(image565.view, rings, style));
  ASSERT_TRUE(platform::fillPath(image555.view, rings, style));
  // Red 0x0000FF fills the top five bits in both layouts: 0xF800 in 5-6-5 and 0x7C00 in 5-5-5.
  EXPECT_EQ(image565.at(20, 20), 0xF800);
  EXPECT_EQ(image555.at(20, 20), 0x7C00);
}

TEST(PathFill, TheOutlineIsOnePixelInsideTheFilledArea) {
  const std::vector<PathRing> rings = {pathTestSquare(5, 5, 35, 35), pathTestSquare(15, 15, 25, 25)};
  platform::PathFillStyle style = pathTestFillOnly(FillRule::EvenOdd);
  style.outline = true;
  style.outlineColour = kPathTestOutline;
  PathTestImage image(platform::formats::Rgb565);
  ASSERT_TRUE(platform::fillPath(image.view, rings, style));
  const std::uint16_t white = 0xFFFF, fill = 0x0008;
  // Outer ring: its edge pixels are the first and last covered ones.
  EXPECT_EQ(image.at(5, 20), white);
  EXPECT_EQ(image.at(34, 20), white);
  EXPECT_EQ(image.at(20, 5), white);
  EXPECT_EQ(image.at(20, 34), white);
  EXPECT_EQ(image.at(6, 20), fill);
  // Nothing outside the fill is drawn: not beyond the outer ring, not inside the hole.
  EXPECT_EQ(image.at(4, 20), 0);
  EXPECT_EQ(image.at(35, 20), 0);
  EXPECT_EQ(image.at(15, 20), 0);
  EXPECT_EQ(image.at(24, 20), 0);
  // Inner ring: the outline lies on the filled side of it.
  EXPECT_EQ(image.at(14, 20), white);
  EXPECT_EQ(image.at(25, 20), white);
  EXPECT_EQ(image.at(13, 20), fill);
}

TEST(PathFill, RingsBeyondTheImageAreClippedAndBadImagesRefused) {
  PathTestImage image(platform::formats::Rgb565, 10);
  // A ring reaching far outside a 10 x 10 image is clipped: columns 0 to 4 fill on every row, and
  // column 5 stays empty.
  ASSERT_TRUE(platform::fillPath(image.view, {pathTestSquare(-50, -50, 5, 500)}, pathTestFillOnly(FillRule::Winding)));
  EXPECT_EQ(image.at(0, 0), 0x0008);
  EXPECT_EQ(image.at(4, 9), 0x0008);
  EXPECT_EQ(image.at(5, 9), 0);

  // A 32-bit format on this 16-bit buffer is refused, and the pixel check below shows nothing was
  // drawn.
  platform::Image16 wrongDepth = image.view;
  wrongDepth.format = platform::formats::Xrgb8888;
  EXPECT_FALSE(platform::fillPath(wrongDepth, {pathTestSquare(0, 0, 10, 10)}, pathTestFillOnly(FillRule::Winding)));
  EXPECT_EQ(image.at(9, 9), 0);
}

TEST(PictureResample, AveragesTheAreaUnderEachPixel) {
  // 4 x 2 source, rows padded to 16 bytes: columns alternate black and white in blue.
  std::vector<std::uint8_t> source(32, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 1; x < 4; x += 2) source[y * 16 + 3 * x] = 200;
  source[3 * 0 + 2] = 90;  // red of the top-left pixel
  const std::vector<std::uint8_t> half = platform::resampleBgr24(source.data(), 4, 2, 16, 2, 1);
  ASSERT_EQ(half.size(), 6u);
  EXPECT_NEAR(half[0], 100, 1);
  EXPECT_NEAR(half[3], 100, 1);
  // Halving 4 x 2 to 2 x 1 averages each 2 x 2 block: blue (0 + 200 + 0 + 200) / 4 = 100, red 90 /
  // 4 = 22.5, accepted as 22 within 1.
  EXPECT_NEAR(half[2], 22, 1);  // 90 over four pixels
  EXPECT_EQ(half[5], 0);
}

TEST(PictureResample, AUniformPictureStaysUniformAtAnySize) {
  std::vector<std::uint8_t> source(640 * 480 * 3);
  for (std::size_t i = 0; i < source.size(); i += 3) {
    source[i] = 10;
    source[i + 1] = 130;
    source[i + 2] = 248;
  }
  // 640 x 480 at pitch 1920 shrinks to 220 x 160, a ratio that is not whole, so each box straddles
  // source pixels; a uniform source must still give exactly its own values.
  const std::vector<std::uint8_t> small = platform::resampleBgr24(source.data(), 640, 480, 1920, 220, 160);
  ASSERT_EQ(small.size(), 220u * 160u * 3u);
  for (std::size_t i = 0; i < small.size(); i += 3) {
    ASSERT_EQ(small[i], 10) << i;
    ASSERT_EQ(small[i + 1], 130) << i;
    ASSERT_EQ(small[i + 2], 248) << i;
  }
  // A target width of zero yields an empty result.
  EXPECT_TRUE(platform::resampleBgr24(source.data(), 640, 480, 1920, 0, 160).empty());
}

}  // namespace
