// A clamped texture: triangles reaching past the texture are cut at its edges, and beyond an
// edge the texture's border texels stretch outwards instead of the texture repeating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/qx_soft_raster.h"
#include "soft_fixture.h"

namespace {

using namespace soft_test;

// The canvas's 16 x 16 texture holds texel row x 16 + column. Along [lo, hi) of a row or column
// of pixels the coordinate runs from -1 at lo to 2 at hi: the column (or row) of texels that a
// clamped texture shows at a pixel there, and whether the pixel lies beyond the texture. Pixels
// within a step and a half of a cut may fall either way: unchecked (-1).
struct Expected {
  int texel;
  bool beyond;
};
Expected ClampedTexel(int pixel, int lo, int hi) {
  const float step = 3.0f / static_cast<float>(hi - lo);
  const float coordinate = -1.0f + (static_cast<float>(pixel - lo) + 0.5f) * step;
  for (const float cut : {0.0f, 1.0f})
    if (std::fabs(coordinate - cut) < 1.5f * step) return {-1, false};
  return {std::clamp(static_cast<int>(std::floor(coordinate * 16.0f)), 0, 15), coordinate < 0 || coordinate > 1};
}

// Within the square [lo, hi) x [lo, hi) every pixel shows the texel the clamp gives it: exactly
// the border beyond the texture, within one texel on it. Nothing outside is drawn.
void ExpectClampedSquare(Canvas& canvas, int lo, int hi, const char* what) {
  int checked = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint16_t pixel = canvas.Pixel(x, y);
      if (x < lo - 1 || x > hi || y < lo - 1 || y > hi) {
        ASSERT_EQ(pixel, kBackground) << what << " at " << x << "," << y;
        continue;
      }
      const Expected column = ClampedTexel(x, lo, hi), row = ClampedTexel(y, lo, hi);
      if (column.texel < 0 || row.texel < 0 || x < lo + 1 || y < lo + 1 || x > hi - 2 || y > hi - 2) continue;
      ASSERT_TRUE(IsShadePixel(pixel)) << what << " at " << x << "," << y;
      ASSERT_LE(std::abs(TexelOf(pixel) % 16 - column.texel), column.beyond ? 0 : 1) << what << " at " << x << "," << y;
      ASSERT_LE(std::abs(TexelOf(pixel) / 16 - row.texel), row.beyond ? 0 : 1) << what << " at " << x << "," << y;
      ++checked;
    }
  EXPECT_GT(checked, (hi - lo) * (hi - lo) * 3 / 4) << what;
}

// A screen-space square from (100, 100) to (400, 400) whose coordinates run from -1 to 2 both
// ways, so that each third lies before, on or past the texture, drawn as the render pass draws
// a node that clamps.
TEST(SoftClamp, BeyondTheTextureItsBorderTexelsStretchOutwards) {
  const QxSoftRect screen{0, 0, kWidth, kHeight};
  for (const bool perspective : {false, true}) {
    Canvas canvas;
    g_qxSoft.perspective = perspective ? 1 : 0;
    const QxSoftVertex a = Vertex(100, 100, 1000, 255, -1, -1), b = Vertex(400, 100, 1000, 255, 2, -1),
                       c = Vertex(400, 400, 1000, 255, 2, 2), d = Vertex(100, 400, 1000, 255, -1, 2);
    ASSERT_TRUE(QxSoftBeyondTexture(a, b, c));
    QxSoftClampDrawOnScreenTextured(screen, a, b, c);
    QxSoftClampDrawOnScreenTextured(screen, a, c, d);
    ExpectClampedSquare(canvas, 100, 400, perspective ? "perspective" : "affine");

    // Repeated, the same square shows the texture three times each way.
    Canvas repeated;
    g_qxSoft.perspective = perspective ? 1 : 0;
    QxSoftClipDrawOnScreenTextured(screen, a, b, c);
    QxSoftClipDrawOnScreenTextured(screen, a, c, d);
    EXPECT_EQ(TexelOf(repeated.Pixel(150, 250)) % 16, 8) << "u = -0.5 repeats as 0.5";
    EXPECT_EQ(TexelOf(canvas.Pixel(150, 250)) % 16, 0) << "u = -0.5 clamps to the first column";
  }
}

// Beyond a border whose texels are all the colour key nothing shows, and a piece there is not
// drawn at all; one texel of the border that is not the key stretches out as any other.
TEST(SoftClamp, APieceShowingOnlyTheKeyIsLeftOut) {
  constexpr int kKey = 200;
  const QxSoftRect screen{0, 0, kWidth, kHeight};
  Canvas canvas;
  for (int i = 0; i < 16; ++i) canvas.texture.At(0, i) = canvas.texture.At(i, 0) = kKey;  // first column and row
  canvas.texture.At(0, 5) = 77;
  canvas.texture.record.keyIndex = kKey;
  const QxSoftVertex a = Vertex(100, 100, 1000, 255, -1, -1), b = Vertex(400, 100, 1000, 255, 2, -1),
                     c = Vertex(400, 400, 1000, 255, 2, 2), d = Vertex(100, 400, 1000, 255, -1, 2);
  QxSoftClampDrawOnScreenTextured(screen, a, b, c);
  QxSoftClampDrawOnScreenTextured(screen, a, c, d);
  // Before the texture across (x below 200): only row 5 of the first column, at v = 5.5 / 16.
  const int row5 = 200 + 100 * 11 / 32;
  EXPECT_EQ(TexelOf(canvas.Pixel(150, row5)), 77);
  EXPECT_EQ(canvas.Pixel(150, 260), kBackground);
  EXPECT_EQ(canvas.Pixel(150, 150), kBackground);  // the corner
  for (int x = 100; x < 400; x += 10) EXPECT_EQ(canvas.Pixel(x, 150), kBackground) << x;  // above it: row 0
  EXPECT_EQ(TexelOf(canvas.Pixel(350, 260)) % 16, 15);  // past it across: the last column

  const std::int32_t before = g_qx.statSecond;
  QxSoftClampDrawOnScreenTextured(screen, Vertex(450, 10, 1000, 255, 0.2f, -1), Vertex(600, 10, 1000, 255, 0.8f, -1),
                                  Vertex(500, 60, 1000, 255, 0.5f, -0.5f));
  EXPECT_EQ(g_qx.statSecond, before) << "a triangle wholly above the texture draws no piece";
  QxSoftClampDrawOnScreenTextured(screen, Vertex(450, 10, 1000, 255, 1.5f, 0.2f), Vertex(600, 10, 1000, 255, 1.8f, 0.2f),
                                  Vertex(500, 60, 1000, 255, 1.5f, 0.8f));
  EXPECT_GT(g_qx.statSecond, before) << "one past it across shows the last column";
}

TEST(SoftClamp, OnlyCoordinatesOutsideZeroToOneReachBeyondTheTexture) {
  struct Case {
    float u, v;
    bool beyond;
  };
  for (const Case& c : {Case{0, 0, false}, Case{1, 1, false}, Case{0.5f, 0.25f, false}, Case{-0.01f, 0.5f, true},
                        Case{1.01f, 0.5f, true}, Case{0.5f, -0.01f, true}, Case{0.5f, 1.01f, true}}) {
    const QxSoftVertex inside = Vertex(0, 0, 1000, 255, 0.5f, 0.5f);
    const QxSoftVertex tested = Vertex(0, 0, 1000, 255, c.u, c.v);
    EXPECT_EQ(QxSoftBeyondTexture(inside, inside, tested), c.beyond) << c.u << "," << c.v;
    EXPECT_EQ(QxSoftBeyondTexture(tested, inside, inside), c.beyond) << c.u << "," << c.v;
  }
}

// Camera-space triangles are cut in camera space and their new corners projected: a wall that
// fills the view at z = -10 shows the same clamped square as the screen-space one, with or
// without perspective.
TEST(SoftClamp, CameraSpaceTrianglesAreCutBeforeTheyAreProjected) {
  for (const bool perspective : {false, true}) {
    Canvas canvas;
    g_qxSoft.perspective = perspective ? 1 : 0;
    // x and y from -6 to 6 at z = -10 cover the pixels from 128 to 512 across and from 96 to
    // 384 down: a third of it lies before, on and past the texture each way.
    const auto corner = [](float x, float y, float u, float v) {
      QxSoftVertex r = Vertex(0, 0, 0, 255, u, v, -10);
      r.x = x;
      r.y = y;
      QxSoftProject(r);
      return r;
    };
    const QxSoftVertex a = corner(-6, 6, -1, -1), b = corner(6, 6, 2, -1), c = corner(6, -6, 2, 2),
                       d = corner(-6, -6, -1, 2);
    ASSERT_EQ(a.sx, 128);
    ASSERT_EQ(a.sy, 96);
    ASSERT_EQ(c.sx, 512);
    ASSERT_EQ(c.sy, 384);
    QxSoftClampDrawTextured(g_qxSoft.planes, a, b, c);
    QxSoftClampDrawTextured(g_qxSoft.planes, a, c, d);
    EXPECT_EQ(TexelOf(canvas.Pixel(150, 240)) % 16, 0) << perspective;
    EXPECT_EQ(TexelOf(canvas.Pixel(490, 240)) % 16, 15) << perspective;
    EXPECT_EQ(TexelOf(canvas.Pixel(320, 110)) / 16, 0) << perspective;
    EXPECT_EQ(TexelOf(canvas.Pixel(320, 370)) / 16, 15) << perspective;
    EXPECT_EQ(TexelOf(canvas.Pixel(490, 370)), 255) << perspective;
    EXPECT_EQ(TexelOf(canvas.Pixel(150, 110)), 0) << perspective;
    EXPECT_NEAR(TexelOf(canvas.Pixel(320, 240)) % 16, 8, 1) << perspective;
    EXPECT_NEAR(TexelOf(canvas.Pixel(320, 240)) / 16, 8, 1) << perspective;
    EXPECT_EQ(canvas.Pixel(126, 240), kBackground);
    EXPECT_EQ(canvas.Pixel(514, 240), kBackground);
  }
}

// A floor from z = -3 to a corner behind the eye, its u running from -1 to 2 across: cut along
// u = 0 and u = 1 and by the near plane, it covers the rows the plain clipping covers, the part
// before the texture in its first column and the part past it in its last.
TEST(SoftClamp, AFloorCrossingTheNearPlaneIsCutThereToo) {
  const auto floorCorner = [](float x, float z, float u, float v) {
    QxSoftVertex r = Vertex(0, 0, kQxSoftBehindEye, 200, u, v, z);
    r.x = x;
    r.y = -0.5f;
    if (z < 0) QxSoftProject(r);
    return r;
  };
  Canvas clamped;
  QxSoftClampDrawTextured(g_qxSoft.planes, floorCorner(-2, -3, -1, 0), floorCorner(2, -3, 2, 0),
                          floorCorner(0, 0.5f, 0.5f, 1));
  for (int y = 270; y < 370; ++y) EXPECT_EQ(clamped.Pixel(320, y) != kBackground, y >= 280 && y < 360) << y;
  EXPECT_EQ(TexelOf(clamped.Pixel(130, 282)) % 16, 0);
  EXPECT_EQ(TexelOf(clamped.Pixel(510, 282)) % 16, 15);
  EXPECT_NEAR(TexelOf(clamped.Pixel(320, 282)) % 16, 8, 1);
}

}  // namespace
