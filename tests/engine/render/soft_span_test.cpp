// Span rules: the depth test, perspective runs, stipple, colour key, texture wrap, shade levels
// and textures one texel high or wide.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/qx_soft_raster.h"
#include "soft_fixture.h"

namespace {

using namespace soft_test;

// The square [10, 50) x [10, 50) as two triangles that share the diagonal without overlap.
void DrawSquare(QxSoftTriangleFn family, int depth, int shade = 255) {
  family(Vertex(10, 10, depth, shade), Vertex(50, 10, depth, shade), Vertex(10, 50, depth, shade));
  family(Vertex(50, 10, depth, shade), Vertex(50, 50, depth, shade), Vertex(10, 50, depth, shade));
}

bool InSquare(int x, int y) { return x >= 10 && x < 50 && y >= 10 && y < 50; }

TEST(SoftSpan, StrictlyNearerWinsAndEqualDepthIsNotDrawn) {
  for (QxSoftTriangleFn family : {QxSoftTriAffine, QxSoftTriPerspective, QxSoftTriRamp}) {
    Canvas canvas;
    std::fill(canvas.depth.begin(), canvas.depth.end(), 1000);
    DrawSquare(family, 1000);
    EXPECT_EQ(canvas.CountDrawn(), 0);
    std::fill(canvas.depth.begin(), canvas.depth.end(), 1001);
    DrawSquare(family, 1000);
    EXPECT_EQ(canvas.CountDrawn(), 40 * 40);
    EXPECT_EQ(canvas.Depth(10, 10), 1000);
    EXPECT_EQ(canvas.Depth(49, 49), 1000);
    EXPECT_EQ(canvas.Depth(9, 10), 1001);
  }
}

TEST(SoftSpan, AfterClearingTheDepthEveryFirstPixelPasses) {
  Canvas canvas;
  std::fill(canvas.depth.begin(), canvas.depth.end(), 0);
  QxSoftClearDepth();
  DrawSquare(QxSoftTriAffine, 65535);
  EXPECT_EQ(canvas.CountDrawn(), 0) << "the farthest depth equals the cleared value";
  DrawSquare(QxSoftTriAffine, 65534);
  EXPECT_EQ(canvas.CountDrawn(), 40 * 40);
}

// Perspective triangle A (0,0) u 0 z -1, B (64,0) u 1 z -2, C (0,64) v 1 z -1: row r spans
// 64 - r pixels from x = 0; along a row -u/z x 2^23 = 65536 x and -1/z x 2^23 = 8388608 - 65536 x,
// and down the left edge -v/z x 2^23 = 131072 r.
struct RunTriangle {
  static void Draw() {
    QxSoftTriPerspective(Vertex(0, 0, 1000, 255, 0, 0, -1), Vertex(64, 0, 1000, 255, 1, 0, -2),
                         Vertex(0, 64, 1000, 255, 0, 1, -1));
  }
  static std::int32_t U(int x) { return static_cast<std::int32_t>(65536LL * x * 256 / (8388608 - 65536LL * x)); }
  static std::int32_t V(int x, int row) {
    return static_cast<std::int32_t>(131072LL * row * 256 / (8388608 - 65536LL * x));
  }
  // Texel of packed position t in the 16 x 16 canvas texture (texel = row x 16 + column).
  static int Texel(std::uint32_t t) { return static_cast<int>((t >> 28) * 16 + ((t & 0xFFFF) >> 12)); }
  static std::uint32_t Start(int x, int row) {
    return (static_cast<std::uint32_t>(V(x, row)) << 24) + (static_cast<std::uint32_t>(U(x)) << 8);
  }
};

TEST(SoftSpan, PerspectiveSpansAreCutIntoRunsOf32) {
  Canvas canvas;
  RunTriangle::Draw();
  // Row 32 spans exactly 32 pixels: one run; row 31 spans 33: a run of 32 and a run of 1.
  for (int row : {31, 32}) {
    const int length = 64 - row;
    for (int x = 0; x < 40; ++x) {
      EXPECT_EQ(canvas.Pixel(x, row) != kBackground, x < length) << x << "," << row;
    }
    // The first run's step: a 32nd of the exact difference at its ends, u in the low half.
    const std::int64_t du = (static_cast<std::int64_t>(RunTriangle::U(32)) - RunTriangle::U(0)) * 256;
    const std::int64_t dv = (static_cast<std::int64_t>(RunTriangle::V(32, row)) - RunTriangle::V(0, row)) * 256;
    const std::uint32_t step = (static_cast<std::uint32_t>(dv >> 5) << 16) + static_cast<std::uint32_t>(du >> 5);
    for (int x = 0; x < 32; ++x) {
      EXPECT_EQ(TexelOf(canvas.Pixel(x, row)), RunTriangle::Texel(RunTriangle::Start(0, row) + x * step))
          << x << "," << row;
    }
  }
  // The run of 1 starts from the exact coordinates at x = 32.
  EXPECT_EQ(TexelOf(canvas.Pixel(32, 31)), RunTriangle::Texel(RunTriangle::Start(32, 31)));
  EXPECT_NE(TexelOf(canvas.Pixel(32, 31)), TexelOf(canvas.Pixel(0, 31))) << "the fixture must move across the texture";
}

TEST(SoftSpan, StippleDrawsOnlyPixelsWhoseColumnPlusRowIsOdd) {
  for (QxSoftTriangleFn family : {QxSoftTriAffineStipple, QxSoftTriPerspectiveStipple, QxSoftTriRampStipple,
                                  QxSoftTriAffineKeyStippleNoDepth, QxSoftTriRampStippleNoDepth}) {
    Canvas canvas;
    DrawSquare(family, 3000);
    // A second translucent triangle, nearer, over the same place fills the same cells.
    family(Vertex(0, 0, 2000, 100), Vertex(60, 20, 2000, 100), Vertex(20, 60, 2000, 100));
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        if (!InSquare(x, y)) continue;
        ASSERT_EQ(canvas.Pixel(x, y) != kBackground, (x + y) % 2 == 1) << x << "," << y;
      }
  }
}

TEST(SoftSpan, KeyedTexelsLeaveBackgroundAndDepthUntouched) {
  for (QxSoftTriangleFn keyed : {QxSoftTriAffineKey, QxSoftTriPerspectiveKey}) {
    Canvas canvas;
    // Geometry behind: an opaque square at depth 2000.
    DrawSquare(QxSoftTriRamp, 2000, 100);
    const std::uint16_t behind = RampPixel(100);
    // Left half of the texture is the key entry 9, right half entry 5.
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < 16; ++column) canvas.texture.At(column, row) = column < 8 ? 9 : 5;
    canvas.texture.record.keyIndex = 9;
    keyed(Vertex(10, 10, 1000, 255, 0, 0), Vertex(50, 10, 1000, 255, 0.99f, 0), Vertex(10, 50, 1000, 255, 0, 0.99f));
    keyed(Vertex(50, 10, 1000, 255, 0.99f, 0), Vertex(50, 50, 1000, 255, 0.99f, 0.99f),
          Vertex(10, 50, 1000, 255, 0, 0.99f));
    int kept = 0, covered = 0;
    for (int y = 10; y < 50; ++y)
      for (int x = 10; x < 50; ++x) {
        const std::uint16_t p = canvas.Pixel(x, y);
        if (p == behind) {
          ++kept;
          EXPECT_EQ(canvas.Depth(x, y), 2000) << x << "," << y;
        } else {
          ++covered;
          EXPECT_EQ(p, ShadePixel(5, 15)) << x << "," << y;
          EXPECT_EQ(canvas.Depth(x, y), 1000) << x << "," << y;
        }
      }
    EXPECT_GT(kept, 600);
    EXPECT_GT(covered, 600);
  }
}

TEST(SoftSpan, PerspectiveCoordinatesWrapEveryRepeat) {
  for (float offset : {0.0f, 1.0f, 2.0f}) {
    Canvas canvas;
    const float u = 0.25f + offset, v = 0.5f + offset;
    QxSoftTriPerspective(Vertex(0, 0, 1000, 255, u, v, -1), Vertex(20, 0, 1000, 255, u, v, -1),
                         Vertex(0, 20, 1000, 255, u, v, -1));
    // u 0.25 is column 4 and v 0.5 row 8 of the 16 x 16 texture.
    EXPECT_EQ(canvas.Pixel(3, 3), ShadePixel(8 * 16 + 4, 15)) << offset;
  }
}

TEST(SoftSpan, AffineCoordinatesStep255PerRepeat) {
  struct Case {
    float u;
    int column;
  };
  // 1.0 is 255 x 256 = 65280 of the packed 65536: the last column, not a wrap to the first.
  for (const Case& c : {Case{0, 0}, Case{0.5f, 7}, Case{1.0f, 15}}) {
    Canvas canvas;
    QxSoftTriAffine(Vertex(0, 0, 1000, 255, c.u, 0), Vertex(20, 0, 1000, 255, c.u, 0),
                    Vertex(0, 20, 1000, 255, c.u, 0));
    EXPECT_EQ(canvas.Pixel(3, 3), ShadePixel(c.column, 15)) << c.u;
  }
}

TEST(SoftSpan, LightLevelPicksTheShadeLevelOrTheRampEntry) {
  struct Case {
    int shade, level;
  };
  for (const Case& c : {Case{255, 15}, Case{240, 15}, Case{239, 14}, Case{16, 1}, Case{15, 0}, Case{0, 0}}) {
    Canvas canvas;
    DrawSquare(QxSoftTriAffine, 1000, c.shade);
    EXPECT_EQ(LevelOf(canvas.Pixel(30, 30)), c.level) << c.shade;
    DrawSquare(QxSoftTriRamp, 999, c.shade);
    EXPECT_EQ(canvas.Pixel(30, 30), RampPixel(c.shade)) << c.shade;
  }
}

// The render pass keeps light within 0..255; anything beyond is clamped to the tables' ends
// rather than read past them.
TEST(SoftSpan, LightBeyondTheTablesIsClampedToTheirEnds) {
  struct Case {
    int shade, level, ramp;
  };
  for (const Case& c : {Case{400, 15, 255}, Case{-30, 0, 0}}) {
    Canvas canvas;
    canvas.texture.At(0, 0) = 255;  // the palette's last entry: its level 15 is the table's last pixel
    DrawSquare(QxSoftTriAffine, 1000, c.shade);
    EXPECT_EQ(LevelOf(canvas.Pixel(30, 30)), c.level) << c.shade;
    EXPECT_EQ(canvas.Pixel(10, 10), ShadePixel(255, c.level)) << c.shade;
    DrawSquare(QxSoftTriRamp, 999, c.shade);
    EXPECT_EQ(canvas.Pixel(30, 30), RampPixel(c.ramp)) << c.shade;
  }
}

TEST(SoftSpan, ShadeFallingAcrossTheTriangleMovesThroughTheLevels) {
  Canvas canvas;
  // Shade 255 at x = 10 falling to 0 at x = 50 along every row.
  QxSoftTriAffine(Vertex(10, 10, 1000, 255), Vertex(50, 10, 1000, 0), Vertex(10, 50, 1000, 255));
  int previous = 15;
  for (int x = 10; x < 49; ++x) {
    const int level = LevelOf(canvas.Pixel(x, 10));
    EXPECT_LE(level, previous) << x;
    previous = level;
  }
  EXPECT_EQ(LevelOf(canvas.Pixel(10, 10)), 15);
  EXPECT_EQ(LevelOf(canvas.Pixel(48, 10)), 0);
}

TEST(SoftSpan, TexturesOneTexelHighOrWideRepeatThatTexel) {
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{16, 1}, Case{1, 16}, Case{1, 1}}) {
    Canvas canvas;
    TestTexture texture(c.width, c.height, 16);
    for (int i = 0; i < c.width * c.height; ++i) texture.texels[i] = static_cast<std::uint8_t>(i);
    g_qxSoft.texture = &texture.record;
    for (QxSoftTriangleFn family : {QxSoftTriAffine, QxSoftTriPerspective}) {
      std::fill(canvas.depth.begin(), canvas.depth.end(), kFar);
      family(Vertex(0, 0, 100, 255, 0, 0), Vertex(60, 0, 100, 255, 3, 0.5f), Vertex(0, 60, 100, 255, 0.5f, 3));
      int drawn = 0;
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
          const std::uint16_t p = canvas.Pixel(x, y);
          if (p == kBackground) continue;
          ++drawn;
          // The single row (or column) of the texture: the texel's index is its column (or row).
          ASSERT_LT(TexelOf(p), c.width * c.height) << x << "," << y;
        }
      EXPECT_GT(drawn, 1500);
    }
  }
}

}  // namespace
