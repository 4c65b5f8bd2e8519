// Triangle set-up: rejections, the rows and columns a triangle covers, the drawing area, the
// depth switch, the family choice, the frame clears and the fixed-point divisions.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/qx_soft_raster.h"
#include "soft_fixture.h"

namespace {

using namespace soft_test;

// Each case goes to four families on a fresh canvas. No pixel and no count in statSecond means the
// triangle is dropped before set-up counts it. The cases cover a flat row, rows wholly at or below
// the screen height, rows wholly above row 0, collinear vertices and a coordinate of 20000 that
// the fixed-point set-up cannot hold.
TEST(SoftSetup, RejectsTrianglesWithoutRowsOrArea) {
  struct Case {
    const char* what;
    QxSoftVertex a, b, c;
  };
  const Case cases[] = {
      {"all on one row", Vertex(10, 10), Vertex(50, 10), Vertex(30, 10)},
      {"top row at the screen height", Vertex(10, 480), Vertex(50, 490), Vertex(30, 500)},
      {"bottom row above row 0", Vertex(10, -30), Vertex(50, -20), Vertex(30, -1)},
      {"middle vertex on the long edge", Vertex(0, 0), Vertex(10, 10), Vertex(20, 20)},
      {"beyond the fixed-point range", Vertex(0, 0), Vertex(20000, 10), Vertex(0, 20)},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    // Reset for each case so that a count left by an earlier case cannot hide one made here.
    g_qx.statSecond = 0;
    for (QxSoftTriangleFn family : {QxSoftTriAffine, QxSoftTriPerspective, QxSoftTriRamp, QxSoftTriAffineNoDepth}) {
      family(c.a, c.b, c.c);
    }
    EXPECT_EQ(canvas.CountDrawn(), 0) << c.what;
    EXPECT_EQ(g_qx.statSecond, 0) << c.what;
  }
}

// statSecond counts triangles that get through set-up even when none of their pixels land on
// screen. The one left of the screen counts, but the collinear one does not, giving 2.
TEST(SoftSetup, CountsEachTriangleThatHasWidth) {
  Canvas canvas;
  g_qx.statSecond = 0;
  QxSoftTriRamp(Vertex(0, 0), Vertex(10, 0), Vertex(0, 10));
  QxSoftTriAffine(Vertex(0, 0), Vertex(10, 10), Vertex(20, 20));        // no width
  QxSoftTriAffine(Vertex(-100, 10), Vertex(-80, 20), Vertex(-90, 30));  // left of the screen, still set up
  EXPECT_EQ(g_qx.statSecond, 2);
  // Only the first triangle reaches the screen. Row r covers 10 - r pixels for rows 0 to 9, so 10
  // + 9 + ... + 1 = 55.
  EXPECT_EQ(canvas.CountDrawn(), 55);
}

// Each row runs from the integer part of the left edge up to, not including, the right edge's.
TEST(SoftSetup, RowsRunFromTheLeftEdgeUpToTheRightEdge) {
  // first and end give the expected half-open span for each row. Checking up to row and column 11
  // also catches pixels spilling past the bottom vertex or the right edge.
  struct Case {
    const char* what;
    QxSoftVertex a, b, c;
    int (*first)(int row);
    int (*end)(int row);
  };
  const Case cases[] = {
      {"long edge on the left", Vertex(0, 0), Vertex(10, 0), Vertex(0, 10), [](int) { return 0; },
       [](int row) { return 10 - row; }},
      {"long edge on the left, slanted", Vertex(0, 0), Vertex(10, 0), Vertex(10, 10), [](int row) { return row; },
       [](int) { return 10; }},
      {"long edge on the right", Vertex(10, 0), Vertex(0, 10), Vertex(10, 10), [](int row) { return 10 - row; },
       [](int) { return 10; }},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    QxSoftTriRamp(c.a, c.b, c.c);
    for (int row = 0; row < 12; ++row) {
      for (int x = 0; x < 12; ++x) {
        // For example, in the third case row 3 must cover x = 7, 8 and 9 only.
        const bool inside = row < 10 && x >= c.first(row) && x < c.end(row);
        EXPECT_EQ(canvas.Pixel(x, row) != kBackground, inside) << c.what << " at " << x << "," << row;
      }
    }
  }
}

// A viewport at (100, 50) of 200 x 100 pixels: a triangle far larger than it fills exactly its
// rectangle, and its depth buffer, sized for the viewport, receives every pixel's depth.
TEST(SoftSetup, DrawsOnlyInsideTheViewportItsDepthBufferCovers) {
  Canvas canvas;
  // The buffer holds exactly 200 x 100 entries and is indexed from the viewport origin. A write
  // outside the viewport would land outside it or break the all-500 check below.
  std::vector<std::uint16_t> depth(200 * 100, kFar);
  g_qxSoft.depth = depth.data();
  g_qxSoft.depthWidth = 200;
  g_qxSoft.originX = 100;
  g_qxSoft.originY = 50;
  // bottom is the last row drawn, inclusive, so rows 50 to 149 are drawn. The right limit the test
  // expects is originX + depthWidth = 300.
  g_qxSoft.bottom = 149;
  QxSoftTriRamp(Vertex(-300, -200, 500), Vertex(900, -200, 500), Vertex(-300, 700, 500));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 100 && x < 300 && y >= 50 && y < 150;
      ASSERT_EQ(canvas.Pixel(x, y) != kBackground, inside) << x << "," << y;
    }
  for (std::uint16_t entry : depth) ASSERT_EQ(entry, 500);
}

// Spans that end at the drawing area's right side, in every family and both stipple phases:
// nothing is read or written past the area (the depth buffer here ends exactly there).
TEST(SoftSetup, SpansEndingAtTheAreaEdgeStayInside) {
  // The list mixes perspective families, which cut spans into runs of 32, with affine and ramp
  // families, each with and without stipple.
  const QxSoftTriangleFn families[] = {QxSoftTriPerspective,           QxSoftTriPerspectiveStipple,
                                       QxSoftTriPerspectiveKeyStipple, QxSoftTriAffine,
                                       QxSoftTriAffineStipple,         QxSoftTriRampStipple};
  // Widths of 33 and 65 leave a last perspective run of 1 pixel, and 40 leaves a run of 8.
  for (int width : {32, 33, 40, 64, 65}) {
    for (QxSoftTriangleFn family : families) {
      Canvas canvas;
      // One row: the viewport's last depth entry is the buffer's last.
      std::vector<std::uint16_t> depth(width, kFar);
      g_qxSoft.depth = depth.data();
      g_qxSoft.depthWidth = width;
      g_qxSoft.bottom = 0;
      // The vertex at x = 200 reaches far past every width, so every span is cut at the area's
      // right side.
      family(Vertex(0, 0, 100, 200, 0, 0), Vertex(200, 0, 100, 200, 3, 0), Vertex(0, 4, 100, 200, 0, 1));
      EXPECT_EQ(canvas.Pixel(width, 0), kBackground) << width;
      // Either of the last two pixels is accepted because stipple skips every other column.
      EXPECT_TRUE(canvas.Pixel(width - 1, 0) != kBackground || canvas.Pixel(width - 2, 0) != kBackground) << width;
      // With stipple, row 0 keeps only odd columns and pixel 0 stays background. Width 33 then
      // gives 33 / 2 = 16 pixels, columns 1 to 31.
      EXPECT_EQ(canvas.CountDrawn(), canvas.Pixel(0, 0) == kBackground ? width / 2 : width) << width;
    }
  }
}

TEST(SoftSetup, TrianglesLeavingTheScreenAreCutAtItsEdges) {
  Canvas canvas;
  // The triangle crosses the left, top and bottom edges, and its apex at x = 700 is past the right
  // edge. Column 0 and column 639 must still be reached.
  QxSoftTriRamp(Vertex(-50, -40), Vertex(700, 240), Vertex(-50, 520));
  for (int y = 0; y < kHeight; y += 7) {
    EXPECT_NE(canvas.Pixel(0, y), kBackground) << y;
  }
  EXPECT_NE(canvas.Pixel(639, 240), kBackground);
}

TEST(SoftSetup, DepthSwitchOffHandsTheTriangleToTheNoDepthTwin) {
  struct Case {
    const char* name;
    QxSoftTriangleFn family;
    bool drawsWithoutDepth;
  };
  const Case cases[] = {
      {"Affine", QxSoftTriAffine, true},
      {"AffineStipple", QxSoftTriAffineStipple, true},
      {"AffineKey", QxSoftTriAffineKey, true},
      {"AffineKeyStipple", QxSoftTriAffineKeyStipple, true},
      {"Ramp", QxSoftTriRamp, true},
      {"RampStipple", QxSoftTriRampStipple, true},
      {"Perspective", QxSoftTriPerspective, false},
      {"PerspectiveStipple", QxSoftTriPerspectiveStipple, false},
      {"PerspectiveKey", QxSoftTriPerspectiveKey, false},
      {"PerspectiveKeyStipple", QxSoftTriPerspectiveKeyStipple, false},
  };
  for (const Case& c : cases) {
    for (int depthTest : {1, 0}) {
      Canvas canvas;
      // A depth of 0 means no pixel can pass while the depth test is on.
      std::fill(canvas.depth.begin(), canvas.depth.end(), 0);  // nothing is nearer
      g_qxSoft.depthTest = depthTest;
      c.family(Vertex(0, 0, 10, 255, 0.1f, 0.1f), Vertex(40, 0, 10, 255, 0.9f, 0.1f),
               Vertex(0, 40, 10, 255, 0.1f, 0.9f));
      // With the test off, affine and ramp families draw through their no-depth twins, while
      // perspective families draw nothing.
      const bool drawn = depthTest == 0 && c.drawsWithoutDepth;
      EXPECT_EQ(canvas.CountDrawn() > 0, drawn) << c.name << " depth test " << depthTest;
      // The no-depth path writes no depth, so the zeros stay whether or not pixels were drawn.
      for (std::uint16_t entry : canvas.depth) ASSERT_EQ(entry, 0) << c.name;
    }
  }
}

TEST(SoftSetup, MissingTargetTextureOrRampDrawsNothing) {
  const QxSoftVertex a = Vertex(0, 0), b = Vertex(40, 0), c = Vertex(0, 40);
  {
    Canvas canvas;
    // With no texture, the textured families draw nothing. With no ramp as well, the ramp family
    // draws nothing either.
    g_qxSoft.texture = nullptr;
    QxSoftTriAffine(a, b, c);
    QxSoftTriPerspective(a, b, c);
    g_qxSoft.ramp = nullptr;
    QxSoftTriRamp(a, b, c);
    EXPECT_EQ(canvas.CountDrawn(), 0);
  }
  {
    Canvas canvas;
    // With no depth buffer, the depth-testing families draw nothing, but the no-depth ramp twin
    // still draws.
    g_qxSoft.depth = nullptr;
    QxSoftTriAffine(a, b, c);
    QxSoftTriRamp(a, b, c);
    EXPECT_EQ(canvas.CountDrawn(), 0);
    QxSoftTriRampNoDepth(a, b, c);
    EXPECT_GT(canvas.CountDrawn(), 0);
  }
}

TEST(SoftSetup, FamilyChoiceFollowsPerspectiveKeyAndStipple) {
  struct Case {
    int perspective, key, stipple;
    QxSoftTriangleFn family;
  };
  // In these cases a key index of -1 selects an unkeyed family, while 0 and 4 both select keyed
  // ones.
  const Case cases[] = {
      {1, -1, 0, QxSoftTriPerspective},   {1, -1, 1, QxSoftTriPerspectiveStipple},
      {1, 4, 0, QxSoftTriPerspectiveKey}, {1, 4, 1, QxSoftTriPerspectiveKeyStipple},
      {0, -1, 0, QxSoftTriAffine},        {0, -1, 1, QxSoftTriAffineStipple},
      {0, 0, 0, QxSoftTriAffineKey},      {0, 0, 1, QxSoftTriAffineKeyStipple},
  };
  Canvas canvas;
  for (const Case& c : cases) {
    g_qxSoft.perspective = c.perspective;
    g_qxSoft.stipple = c.stipple;
    canvas.texture.record.keyIndex = c.key;
    EXPECT_EQ(QxSoftTexturedFamily(), c.family) << c.perspective << c.key << c.stipple;
  }
  g_qxSoft.stipple = 0;
  EXPECT_EQ(QxSoftRampFamily(), QxSoftTriRamp);
  g_qxSoft.stipple = 1;
  EXPECT_EQ(QxSoftRampFamily(), QxSoftTriRampStipple);
}

TEST(SoftSetup, ClearDepthFillsTheViewportsBufferOnly) {
  Canvas canvas;
  // One extra entry past the viewport's 30 x 20 guards against writing too far. Its 7 must survive
  // the clear.
  std::vector<std::uint16_t> depth(30 * 20 + 1, 7);
  g_qxSoft.depth = depth.data();
  g_qxSoft.depthWidth = 30;
  g_qxSoft.originY = 100;
  // originY 100 to bottom 119 inclusive is 20 rows, so 20 x 30 = 600 entries are cleared to
  // 0xFFFF.
  g_qxSoft.bottom = 119;
  EXPECT_EQ(QxSoftClearDepth(), -1);
  for (int i = 0; i < 30 * 20; ++i) ASSERT_EQ(depth[i], 0xFFFF) << i;
  EXPECT_EQ(depth.back(), 7);
}

TEST(SoftSetup, ViewportClearRectangleDoublesRowsInHalfHeightAndStaysOnScreen) {
  struct Case {
    int x, y, width, height, halfHeight;
    QxSoftRect rect;
  };
  // Half height doubles y and height: in the second case, top 20 x 2 = 40 and bottom (20 + 50) x 2
  // = 140. In the third, left -20 is held at 0 and right is -20 + 640 = 620. In the fourth, 700
  // and 500 are held at 640 and 480.
  const Case cases[] = {
      {10, 20, 100, 50, 0, {10, 20, 110, 70}},
      {10, 20, 100, 50, 1, {10, 40, 110, 140}},
      {-20, 0, 640, 240, 1, {0, 0, 620, 480}},
      {600, 400, 100, 100, 0, {600, 400, 640, 480}},
  };
  for (const Case& c : cases) {
    const QxSoftRect r = QxSoftViewportClearRect(c.x, c.y, c.width, c.height, c.halfHeight, kWidth, kHeight);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
  }
}

TEST(SoftSetup, FixedPointDivisionsTruncateTowardZero) {
  // 3 x 65536 / 2 = 98304. For -1 / 3, -65536 / 3 = -21845.33 becomes -21845, not -21846 as
  // rounding down would give.
  EXPECT_EQ(QxFixDiv16(3, 2), 98304);
  EXPECT_EQ(QxFixDiv16(-1, 3), -21845);
  // 256 / 3 = 85.33 becomes 85, and 2^23 / 2 = 4194304.
  EXPECT_EQ(QxFixDiv8(1, 3), 85);
  EXPECT_EQ(QxFixDiv8(-1, 3), -85);
  // 2^20 x 2^16 = 2^36, whose low 32 bits are all zero.
  EXPECT_EQ(QxFixDiv23(1, 2), 4194304);
  // A quotient beyond 32 bits keeps its low 32 bits.
  EXPECT_EQ(QxFixDiv16(std::int64_t{1} << 20, 1), 0);
}

}  // namespace
