// Clipping against the view volume: near-plane cuts, triangles outside one plane, and a
// triangle that every plane cuts (a nine-sided polygon); clipping screen-space triangles to a
// rectangle and the depth range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/render/qx_soft_raster.h"
#include "soft_fixture.h"

namespace {

using namespace soft_test;

// A camera-space vertex projected as the render pass projects one (90 degrees each way, near 1,
// far 100); behind the eye it gets the depth 0xFFFFFF.
QxSoftVertex CameraVertex(float x, float y, float z, int shade = 200, float u = 0, float v = 0) {
  QxSoftVertex r = Vertex(0, 0, 0xFFFFFF, shade, u, v, z);
  r.x = x;
  r.y = y;
  const float w = -z;
  if (w > 0) {
    const float* p = g_qxSoft.projection;
    r.sx = static_cast<std::int32_t>(x / w * g_qxSoft.xs + g_qxSoft.xo);
    r.sy = static_cast<std::int32_t>(g_qxSoft.yo - y / w * g_qxSoft.ys);
    r.depth = static_cast<std::int32_t>((p[10] * z + p[14]) / w * 65535.0f);
  }
  return r;
}

// A floor at y = -0.5 from z = -3 to a corner behind the eye: the near plane cuts it along screen
// row 360, and the corners at z = -3 lie on row 280 (x 107 and 533).
TEST(SoftClip, NearPlaneCutsATriangleAndTheCutLiesAtDepthZero) {
  for (bool textured : {false, true}) {
    Canvas canvas;
    const QxSoftVertex a = CameraVertex(-2, -0.5f, -3, 200, 0, 0);
    const QxSoftVertex b = CameraVertex(2, -0.5f, -3, 200, 1, 0);
    const QxSoftVertex c = CameraVertex(0, -0.5f, 0.5f, 200, 0.5f, 1);
    if (textured) {
      QxSoftClipDrawTextured(g_qxSoft.planes, a, b, c);
    } else {
      QxSoftClipDrawRamp(g_qxSoft.planes, a, b, c);
    }
    for (int y = 270; y < 370; ++y) {
      EXPECT_EQ(canvas.Pixel(320, y) != kBackground, y >= 280 && y < 360) << y;
    }
    EXPECT_EQ(canvas.Pixel(106, 280), kBackground);
    EXPECT_NE(canvas.Pixel(108, 280), kBackground);
    EXPECT_NEAR(canvas.Depth(320, 280), 44131, 600);  // z = -3
    // Depth falls by about 551 per row towards the cut and reaches 0 on row 360.
    const int d358 = canvas.Depth(320, 358), d359 = canvas.Depth(320, 359);
    EXPECT_NEAR(d358 - d359, 551, 40);
    EXPECT_NEAR(2 * d359 - d358, 0, 40);
    if (textured) {
      EXPECT_TRUE(IsShadePixel(canvas.Pixel(320, 300)));
    } else {
      EXPECT_EQ(canvas.Pixel(320, 300), RampPixel(200));
    }
  }
}

TEST(SoftClip, TriangleOutsideOnePlaneDrawsNothing) {
  struct Case {
    const char* what;
    float z;
    float x0;
  };
  // Beyond the far plane it would still project onto the screen; left of the left plane it is
  // within the depth range.
  for (const Case& c : {Case{"beyond the far plane", -150, -20}, Case{"left of the left plane", -10, -40}}) {
    Canvas canvas;
    QxSoftClipDrawRamp(g_qxSoft.planes, CameraVertex(c.x0, -5, c.z), CameraVertex(c.x0 + 10, -5, c.z),
                       CameraVertex(c.x0, 5, c.z));
    EXPECT_EQ(canvas.CountDrawn(), 0) << c.what;
  }
}

TEST(SoftClip, TriangleCutByEveryPlaneDrawsItsNineSidedPart) {
  Canvas canvas;
  // Far beyond the far plane, behind the eye, and wide of all four sides: the part inside
  // has two vertices on the far plane, three on the near plane and four on the sides.
  QxSoftClipDrawTextured(g_qxSoft.planes, CameraVertex(0.9f, -11.93f, -105.02f, 255, 0, 0),
                         CameraVertex(-32.03f, 30.51f, -4.39f, 255, 1, 0),
                         CameraVertex(33.84f, -30.78f, 2.55f, 255, 0, 1));
  EXPECT_GT(canvas.CountDrawn(), kWidth * kHeight / 4);
  // Its corner at the screen's top-left, its near-plane edge through (367, 103), its far-plane
  // edge between (318, 264) and (328, 271).
  EXPECT_NE(canvas.Pixel(2, 2), kBackground);
  EXPECT_NE(canvas.Pixel(320, 250), kBackground);
  EXPECT_EQ(canvas.Pixel(639, 2), kBackground);
  EXPECT_LT(canvas.Depth(367, 106), 1500);
  EXPECT_GT(canvas.Depth(322, 265), 64000);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (canvas.Pixel(x, y) != kBackground) {
        ASSERT_NE(canvas.Depth(x, y), kFar) << x << "," << y;
      }
    }
}

}  // namespace

// The pixels of a cut triangle and of the whole one agree within a step of texel and light
// level: the fixed-point steps start afresh at the cut edges.
bool SoftClipSameWithinAStep(std::uint16_t cut, std::uint16_t whole) {
  if (IsShadePixel(cut) && IsShadePixel(whole))
    return std::abs(TexelOf(cut) % 16 - TexelOf(whole) % 16) <= 1 &&
           std::abs(TexelOf(cut) / 16 - TexelOf(whole) / 16) <= 1 && std::abs(LevelOf(cut) - LevelOf(whole)) <= 1;
  return (cut & 0xFF00) == 0x8000 && (whole & 0xFF00) == 0x8000 && std::abs((cut & 0xFF) - (whole & 0xFF)) <= 1;
}

// Screen-space triangles are cut where they lie: to the rectangle and the depth range, with the
// texture, shade and depth across the part that is left as across the whole triangle.
TEST(SoftClipOnScreen, ACutTriangleDrawsTheRectangleOfTheWholeOne) {
  const QxSoftVertex a = Vertex(-200, -150, 1000, 40, 0, 0);
  const QxSoftVertex b = Vertex(900, -100, 3000, 250, 1, 0);
  const QxSoftVertex c = Vertex(150, 700, 2000, 120, 0.5f, 1);
  const QxSoftRect rect{100, 50, 400, 300};
  for (bool textured : {false, true}) {
    Canvas whole;
    (textured ? QxSoftTexturedFamily() : QxSoftRampFamily())(a, b, c);
    Canvas cut;
    (textured ? QxSoftClipDrawOnScreenTextured : QxSoftClipDrawOnScreenRamp)(rect, a, b, c);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) {
          ASSERT_EQ(cut.Pixel(x, y), kBackground) << x << "," << y;
        } else {
          ASSERT_TRUE(SoftClipSameWithinAStep(cut.Pixel(x, y), whole.Pixel(x, y)))
              << x << "," << y << " textured " << textured << ": " << cut.Pixel(x, y) << " " << whole.Pixel(x, y);
          ASSERT_NEAR(cut.Depth(x, y), whole.Depth(x, y), 4) << x << "," << y;
        }
      }
  }
}

TEST(SoftClipOnScreen, DepthsBeyondTheRangeAreCutAndOutsideDrawsNothing) {
  const QxSoftRect screen{0, 0, kWidth, kHeight};
  {
    Canvas canvas;  // depth -65535 at x = 0 to 131070 at x = 600: in the range from x = 200 to 400
    QxSoftClipDrawOnScreenRamp(screen, Vertex(0, 0, -65535), Vertex(600, 0, 131070), Vertex(0, 400, -65535));
    QxSoftClipDrawOnScreenRamp(screen, Vertex(600, 0, 131070), Vertex(600, 400, 131070), Vertex(0, 400, -65535));
    for (int x = 190; x < 410; ++x) EXPECT_EQ(canvas.Pixel(x, 100) != kBackground, x >= 200 && x < 400) << x;
  }
  {
    Canvas canvas;
    QxSoftClipDrawOnScreenTextured(screen, Vertex(-300, 10), Vertex(-10, 10), Vertex(-100, 300));
    QxSoftClipDrawOnScreenTextured(QxSoftRect{100, 100, 200, 200}, Vertex(10, 10), Vertex(90, 10), Vertex(50, 600));
    EXPECT_EQ(canvas.CountDrawn(), 0);
  }
}
