// Clipping against the view volume: near-plane cuts, triangles outside one plane, and a
// triangle that every plane cuts (a nine-sided polygon).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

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
