// Pixels the device draws: coverage, transforms, culling, lines and points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>

#include "device3d_fixture.h"

namespace device3d_test {
namespace {

namespace rs = platform::render_state;
using platform::PrimitiveType;

using DeviceDraw = DeviceFixture;

// Counts the pixels of the target that are not black.
int drawnPixels(const platform::Surface& target) {
  int count = 0;
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x) count += (target.pixelAt(x, y) & 0xFFFFFF) != 0;
  return count;
}

TEST_F(DeviceDraw, AFlatTriangleCoversThePixelCentresInsideIt) {
  // Corners on pixel centres: the top and left edges are covered, the slanted right one not.
  ASSERT_EQ(drawScreen(PrimitiveType::TriangleList, {screen(2, 2, 0.5f, 0xFFFF0000), screen(10, 2, 0.5f, 0xFFFF0000),
                                                     screen(2, 10, 0.5f, 0xFFFF0000)}),
            Result::Ok);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 2 && y >= 2 && (x - 2) + (y - 2) < 8;
      ASSERT_EQ(colourAt(x, y), inside ? 0xFF0000u : 0u) << x << "," << y;
    }
}

TEST_F(DeviceDraw, TrianglesSharingAnEdgeDrawEachPixelOnce) {
  // Additive blending shows a pixel drawn twice; odd corners put pixel centres on the diagonal.
  device->setRenderState(rs::AlphaBlendEnable, 1);
  device->setRenderState(rs::SourceBlend, platform::blend::One);
  device->setRenderState(rs::DestinationBlend, platform::blend::One);
  device->setRenderState(rs::ZEnable, 0);
  device->setRenderState(rs::CullMode, platform::cull::None);
  const std::uint32_t grey = 0xFF404040;
  ASSERT_EQ(drawScreen(PrimitiveType::TriangleList,
                       {screen(1, 1, 0, grey), screen(13, 1, 0, grey), screen(1, 13, 0, grey), screen(13, 1, 0, grey),
                        screen(13, 13, 0, grey), screen(1, 13, 0, grey), screen(13, 13, 0, grey),
                        screen(15.5f, 3.25f, 0, grey), screen(13, 1, 0, grey)}),
            Result::Ok);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t colour = colourAt(x, y);
      ASSERT_TRUE(colour == 0 || colour == 0x404040u) << x << "," << y << ": " << std::hex << colour;
    }
  EXPECT_EQ(colourAt(1, 1), 0x404040u);
  EXPECT_EQ(colourAt(12, 12), 0x404040u);
  EXPECT_EQ(colourAt(13, 13), 0u);
}

// Coverage against the edge functions of the corners snapped to 1/16 pixel: a pixel centre is
// drawn when every edge function is positive there, or zero on a top or left edge. Random
// triangles of a fixed seed, many reaching past the target, some long and thin, so the edge walk
// steps over rows at every slope; half have whole-pixel corners, putting centres on edges.
TEST_F(DeviceDraw, CoverageIsThatOfTheSnappedEdgeFunctions) {
  device->setRenderState(rs::ZEnable, 0);
  device->setRenderState(rs::CullMode, platform::cull::None);
  std::mt19937 random(1213);
  const auto coordinate = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  for (int t = 0; t < 300; ++t) {
    const float reach = t % 3 == 0 ? 60.0f : 24.0f;
    float x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      x[k] = coordinate(-reach + 8, reach + 8);
      y[k] = coordinate(-reach + 8, reach + 8);
      if (t % 2) {  // on whole pixels: level edges and pixel centres on edges
        x[k] = std::round(x[k]);
        y[k] = std::round(y[k]);
      }
    }
    clear(0);
    ASSERT_EQ(drawScreen(PrimitiveType::TriangleList, {screen(x[0], y[0]), screen(x[1], y[1]), screen(x[2], y[2])}),
              Result::Ok);
    std::int64_t sx[3], sy[3];
    for (int k = 0; k < 3; ++k) {
      sx[k] = std::lround(x[k] * 16);
      sy[k] = std::lround(y[k] * 16);
    }
    std::int64_t area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    if (area < 0) {
      std::swap(sx[1], sx[2]);
      std::swap(sy[1], sy[2]);
    }
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px) {
        bool inside = area != 0;
        for (int k = 0; k < 3; ++k) {
          const std::int64_t dx = sx[(k + 1) % 3] - sx[k], dy = sy[(k + 1) % 3] - sy[k];
          const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
          const std::int64_t e = dx * (py * 16 - sy[k]) - dy * (px * 16 - sx[k]);
          inside = inside && e >= (topLeft ? 0 : 1);
        }
        ASSERT_EQ(colourAt(px, py) != 0, inside) << "triangle " << t << " pixel " << px << "," << py;
      }
  }
}

TEST_F(DeviceDraw, CullModesDropOneWindingOrNone) {
  struct Case {
    std::uint32_t mode;
    bool clockwiseDrawn, counterClockwiseDrawn;
  };
  for (const Case& c : {Case{platform::cull::None, true, true}, Case{platform::cull::Clockwise, false, true},
                        Case{platform::cull::CounterClockwise, true, false}}) {
    device->setRenderState(rs::CullMode, c.mode);
    clear(0);
    // Clockwise on the screen (y down): left, right, then below.
    drawScreen(PrimitiveType::TriangleList, {screen(0, 0), screen(8, 0), screen(0, 8)});
    EXPECT_EQ(colourAt(1, 1) != 0, c.clockwiseDrawn) << c.mode;
    clear(0);
    drawScreen(PrimitiveType::TriangleList, {screen(0, 0), screen(0, 8), screen(8, 0)});
    EXPECT_EQ(colourAt(1, 1) != 0, c.counterClockwiseDrawn) << c.mode;
  }
}

// Model vertices through world, view and projection as row vectors (translation in elements
// 12-14), then onto the viewport's clip volume.
TEST_F(DeviceDraw, ModelVerticesAreTransformedAsRowVectors) {
  platform::Matrix4 world = platform::identityMatrix();
  world[12] = 0.5f;  // half the clip volume: a quarter of the target to the right
  platform::Matrix4 view = platform::identityMatrix();
  view[13] = -0.5f;  // a quarter down
  device->setTransform(platform::TransformKind::World, world);
  device->setTransform(platform::TransformKind::View, view);
  const platform::ModelVertex square[] = {
      {-0.5f, 0.5f, 0.5f, 0, 0, 1, 0, 0}, {0.5f, 0.5f, 0.5f, 0, 0, 1, 0, 0},
      {-0.5f, -0.5f, 0.5f, 0, 0, 1, 0, 0}, {0.5f, -0.5f, 0.5f, 0, 0, 1, 0, 0}};
  const std::uint16_t indices[] = {0, 1, 2, 1, 3, 2};
  ASSERT_EQ(device->drawIndexedPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Model, square, 4,
                                         indices, 6, platform::draw_flag::NoLighting),
            Result::Ok);
  // The square spans clip x 0..1 and y -1..0: pixels 8..15 both ways, lit white.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(colourAt(x, y), x >= 8 && y >= 8 ? 0xFFFFFFu : 0u) << x << "," << y;
}

TEST_F(DeviceDraw, PartsOutsideTheClipVolumeAreCutAway) {
  device->setRenderState(rs::CullMode, platform::cull::None);
  // A perspective projection (w = z): one corner far behind the eye, one far to the side.
  platform::Matrix4 projection{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, -0.1f, 0};
  device->setTransform(platform::TransformKind::Projection, projection);
  const platform::LitVertex corners[] = {{-1, 0, 2, 0, 0xFFFFFFFF, 0, 0, 0},
                                         {500, 0, 2, 0, 0xFFFFFFFF, 0, 0, 0},
                                         {0, -2, -50, 0, 0xFFFFFFFF, 0, 0, 0}};
  ASSERT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Lit, corners, 3, 0),
            Result::Ok);
  const int drawn = drawnPixels(*target);
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, kWidth * kHeight);
  EXPECT_NE(colourAt(kWidth - 1, 10), 0u);  // the side that runs off the right edge
  EXPECT_EQ(colourAt(kWidth - 1, 7), 0u);
  // Wholly behind the eye: nothing.
  clear(0);
  const platform::LitVertex behind[] = {{-1, 0, -2, 0, 0xFFFFFFFF, 0, 0, 0},
                                        {1, 0, -2, 0, 0xFFFFFFFF, 0, 0, 0},
                                        {0, 1, -3, 0, 0xFFFFFFFF, 0, 0, 0}};
  ASSERT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Lit, behind, 3, 0),
            Result::Ok);
  EXPECT_EQ(drawnPixels(*target), 0);
}

TEST_F(DeviceDraw, ScreenVerticesFarOutsideAreHeldToTheViewport) {
  viewport->setViewport(platform::ViewportDesc{4, 4, 8, 8, -1, 1, 2, 2, 0, 1});
  ASSERT_EQ(drawScreen(PrimitiveType::TriangleList, {screen(-1e9f, -10), screen(1e9f, -10), screen(0, 1e9f)}),
            Result::Ok);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(colourAt(x, y) != 0, x >= 4 && x < 12 && y >= 4 && y < 12) << x << "," << y;
}

TEST_F(DeviceDraw, LinesAndPointsDrawTheirPixels) {
  const platform::ScreenVertex ends[] = {screen(1, 1, 0.5f, 0xFF00FF00), screen(6, 1, 0.5f, 0xFF00FF00),
                                         screen(6, 4, 0.5f, 0xFF0000FF)};
  const std::uint16_t indices[] = {0, 1};
  ASSERT_EQ(device->drawIndexedPrimitive(PrimitiveType::LineList, platform::vertex_format::Screen, ends, 3, indices,
                                         2, 0),
            Result::Ok);
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(colourAt(x, 1), x >= 1 && x <= 6 ? 0x00FF00u : 0u) << x;
  clear(0);
  ASSERT_EQ(device->drawPrimitive(PrimitiveType::LineStrip, platform::vertex_format::Screen, ends, 3, 0), Result::Ok);
  EXPECT_EQ(colourAt(6, 1), 0x00FF00u);
  EXPECT_EQ(colourAt(6, 4), 0x0000FFu);
  EXPECT_EQ(drawnPixels(*target), 9);  // the corner is shared
  clear(0);
  ASSERT_EQ(device->drawPrimitive(PrimitiveType::PointList, platform::vertex_format::Screen, ends, 3, 0), Result::Ok);
  EXPECT_EQ(drawnPixels(*target), 3);
  EXPECT_EQ(colourAt(6, 4), 0x0000FFu);
}

TEST_F(DeviceDraw, GouraudShadingBlendsCornerColoursFlatTakesTheFirst) {
  device->setRenderState(rs::CullMode, platform::cull::None);
  const auto draw = [&] {
    clear(0);
    drawScreen(PrimitiveType::TriangleList,
               {screen(0, 0, 0.5f, 0xFFFF0000), screen(15, 0, 0.5f, 0xFF0000FF), screen(0, 15, 0.5f, 0xFF0000FF)});
  };
  draw();
  EXPECT_EQ(colourAt(0, 0), 0xFF0000u);
  const std::uint32_t middle = colourAt(7, 0);
  EXPECT_GT(middle >> 16 & 0xFF, 0x60u);
  EXPECT_GT(middle & 0xFF, 0x60u);
  device->setRenderState(rs::ShadeMode, platform::shade_mode::Flat);
  draw();
  EXPECT_EQ(colourAt(7, 0), 0xFF0000u);
  EXPECT_EQ(colourAt(1, 12), 0xFF0000u);
}

TEST_F(DeviceDraw, SixteenBitTargetsGetTheirPixelLayout) {
  const Rgb565Device made = rgb565Device(*display, *direct3d, 4, 4, std::nullopt);
  platform::Device3D* const device565 = made.device.get();
  EXPECT_EQ(device565->renderState(rs::ZEnable), 0u);  // no depth buffer
  ASSERT_EQ(device565->beginScene(), Result::Ok);
  const platform::ScreenVertex corners[] = {screen(-1, -1, 0, 0xFFFF8000), screen(9, -1, 0, 0xFFFF8000),
                                            screen(-1, 9, 0, 0xFFFF8000)};
  ASSERT_EQ(device565->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Screen, corners, 3, 0),
            Result::Ok);
  EXPECT_EQ(made.target->pixelAt(0, 0), platform::packColour(platform::formats::Rgb565, platform::Rgb{255, 128, 0}));
}

// The usual case on a 16-bit target (repeated 16-bit texture modulated by the colour) steps in
// whole numbers; it must agree with the general loop, which draws the same triangle when the
// texture has a colour key (one that matches none of its texels).
TEST_F(DeviceDraw, TheSixteenBitFastSpanAgreesWithTheGeneralOne) {
  const auto drawWith = [&](const platform::PixelFormat& texelFormat, std::uint32_t filter, bool general,
                            std::vector<std::uint32_t>& pixels, std::vector<std::uint32_t>& depths) {
    const Rgb565Device made = rgb565Device(*display, *direct3d, 16, 16, 0xFFFF);
    platform::Device3D* const device565 = made.device.get();
    auto checker = texture(4, 4, texelFormat, {});
    for (std::uint32_t i = 0; i < 16; ++i)
      checker->surface().setPixel(static_cast<int>(i % 4), static_cast<int>(i / 4), (i * 0x1357 + 0x0821) & 0x7FFF);
    if (general) checker->surface().setColourKey(platform::ColourKey{0xFFFF, 0xFFFF});
    device565->setTexture(0, checker);
    device565->setRenderState(rs::ColourKeyEnable, 1);
    device565->setTextureStageState(0, platform::stage_state::MagFilter, filter);
    device565->setTextureStageState(0, platform::stage_state::MinFilter, filter);
    device565->setTextureStageState(0, platform::stage_state::AlphaArgument1, platform::stage_argument::Diffuse);
    ASSERT_EQ(device565->beginScene(), Result::Ok);
    const platform::ScreenVertex corners[] = {screen(0.3f, 0.2f, 0.1f, 0xFFFF2040, -0.61f, 0.02f),
                                              screen(15.7f, 3.1f, 0.6f, 0xFF30FF80, 0.97f, 0.1f),
                                              screen(2.2f, 15.4f, 0.9f, 0xFF8040FF, 0.05f, 1.48f)};
    ASSERT_EQ(device565->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Screen, corners, 3, 0),
              Result::Ok);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        pixels.push_back(made.target->pixelAt(x, y));
        depths.push_back(made.depth->pixelAt(x, y));
      }
  };
  for (const platform::PixelFormat& texelFormat : {platform::formats::Rgb565, platform::formats::Rgb555})
    for (std::uint32_t filter : {platform::texture_filter::Point, platform::texture_filter::Linear}) {
      std::vector<std::uint32_t> fast, general, fastDepth, generalDepth;
      drawWith(texelFormat, filter, false, fast, fastDepth);
      drawWith(texelFormat, filter, true, general, generalDepth);
      int drawn = 0, differing = 0;
      for (std::size_t i = 0; i < fast.size(); ++i) {
        ASSERT_EQ(fast[i] == 0, general[i] == 0) << i;  // the same coverage
        drawn += fast[i] != 0;
        differing += fast[i] != general[i];
        for (const auto& [shift, mask] : {std::pair{11, 31u}, std::pair{5, 63u}, std::pair{0, 31u}})
          EXPECT_LE(std::abs(static_cast<int>(fast[i] >> shift & mask) - static_cast<int>(general[i] >> shift & mask)),
                    1)
              << i << " filter " << filter;
        EXPECT_LE(std::abs(static_cast<int>(fastDepth[i]) - static_cast<int>(generalDepth[i])), 1) << i;
      }
      EXPECT_GT(drawn, 80);
      EXPECT_LT(differing, drawn / 8) << "filter " << filter;
    }
}

}  // namespace
}  // namespace device3d_test
