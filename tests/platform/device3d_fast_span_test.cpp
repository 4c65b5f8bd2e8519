// The usual-case span (16-bit target and texture, modulated, no blending) draws runs of eight
// pixels at a time where it can; its pixel-at-a-time loop is the reference the blocks must
// match bit for bit, in pixels and depth values, for every case the span covers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "device3d_fixture.h"
#include "platform/device3d_raster.h"

namespace device3d_test {
namespace {

namespace rs = platform::render_state;
namespace ss = platform::stage_state;
using platform::PrimitiveType;

// A 16-bit target with a 16-bit depth buffer, wider than a few blocks and not a whole number
// of them, so spans end at both surface edges.
constexpr int kTargetWidth = 75, kTargetHeight = 37;

struct Drawn {
  std::vector<std::uint32_t> firstPass, pixels, depths;
};

struct Case {
  platform::PixelFormat texels;
  std::uint32_t filter;
  bool perspective, alphaTest;
  bool depth;  // a depth buffer tested at all
  std::uint32_t depthFunction;
  bool depthWrite;

  std::string name() const {
    return std::string(texels == platform::formats::Rgb565 ? "565" : "555") +
           (filter == platform::texture_filter::Linear ? " bilinear" : " nearest") +
           (perspective ? " perspective" : " affine") + (alphaTest ? " alpha-tested" : "") +
           (depth ? " depth function " + std::to_string(depthFunction) + (depthWrite ? " written" : " kept")
                  : " no depth");
  }
};

// Triangles of a fixed seed: corners partly off the target, small ones (spans of one pixel) and
// large ones, overlapping depths, varied colours and alpha, texture coordinates repeating the
// texture; the first two reach the last row's end, where the memory of the surfaces ends. The
// second pass has other colours; its even triangles keep their depths (so equal
// depths meet), its odd ones move nearer or farther.
std::vector<platform::ScreenVertex> triangles(bool perspective, bool secondPass) {
  std::mt19937 random(20261213);
  const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  constexpr float kW = kTargetWidth, kH = kTargetHeight;
  const float atTheEnd[2][3][2] = {{{-5, kH - 6}, {kW + 5, kH - 6}, {kW / 2, kH + 40}},
                                   {{kW - 4, kH - 4}, {kW + 1, kH - 3}, {kW - 2, kH + 1}}};
  std::vector<platform::ScreenVertex> list;
  for (int t = 0; t < 32; ++t) {
    const float size = t % 4 == 0 ? 3.0f : 60.0f;
    const float cx = uniform(-10, kW + 10), cy = uniform(-8, kH + 8);
    for (int corner = 0; corner < 3; ++corner) {
      const auto diffuse = static_cast<std::uint32_t>(random());
      float x = cx + uniform(-size, size), y = cy + uniform(-size, size);
      if (t < 2) {
        x = atTheEnd[t][corner][0];
        y = atTheEnd[t][corner][1];
      }
      platform::ScreenVertex v = screen(x, y, uniform(0, 1), diffuse, uniform(-2, 3), uniform(-2, 3));
      if (perspective) v.rhw = uniform(0.2f, 2.0f);
      if (secondPass) {
        v.diffuse ^= 0x00FFFFFF;
        if (t % 2) v.z = v.z * 0.8f + 0.1f;
      }
      list.push_back(v);
    }
  }
  return list;
}

class FastSpanBlocks : public PaddedRowsDevice {
 protected:
  void TearDown() override { platform::detail::vectorSpans = true; }

  Drawn draw(const Case& c, bool blocks) {
    platform::detail::vectorSpans = blocks;
    Drawn drawn;
    const Rgb565Device made = rgb565Device(*display, *direct3d, kTargetWidth, kTargetHeight, 0x9000);
    platform::Device3D* const device565 = made.device.get();

    // A texture wider than high, of values that use every channel bit.
    platform::SurfaceDesc desc;
    desc.width = 16;
    desc.height = 8;
    desc.format = c.texels;
    desc.texture = true;
    std::shared_ptr<platform::Surface> texels;
    EXPECT_EQ(display->createSurface(desc, texels), Result::Ok);
    std::mt19937 random(7);
    for (int y = 0; y < desc.height; ++y)
      for (int x = 0; x < desc.width; ++x) texels->setPixel(x, y, random() & 0xFFFF);
    std::shared_ptr<platform::Texture3D> pattern;
    EXPECT_EQ(platform::Texture3D::create(texels, pattern), Result::Ok);
    device565->setTexture(0, pattern);
    device565->setTextureStageState(0, ss::MagFilter, c.filter);
    device565->setTextureStageState(0, ss::MinFilter, c.filter);
    device565->setTextureStageState(0, ss::AlphaArgument1, platform::stage_argument::Diffuse);
    device565->setRenderState(rs::CullMode, platform::cull::None);
    device565->setRenderState(rs::AlphaFunction, platform::compare::GreaterEqual);
    device565->setRenderState(rs::AlphaReference, 0x70);
    EXPECT_EQ(device565->beginScene(), Result::Ok);
    const auto drawPass = [&](bool second) {
      const std::vector<platform::ScreenVertex> list = triangles(c.perspective, second);
      EXPECT_EQ(device565->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Screen, list.data(),
                                         static_cast<int>(list.size()), 0),
                Result::Ok);
    };
    // The first pass fills the depth buffer (nearer wins); the second is drawn by the case.
    drawPass(false);
    for (int y = 0; y < kTargetHeight; ++y)
      for (int x = 0; x < kTargetWidth; ++x) drawn.firstPass.push_back(made.target->pixelAt(x, y));
    device565->setRenderState(rs::ZEnable, c.depth);
    device565->setRenderState(rs::ZFunction, c.depthFunction);
    device565->setRenderState(rs::ZWriteEnable, c.depthWrite);
    device565->setRenderState(rs::AlphaTestEnable, c.alphaTest);
    drawPass(true);
    for (int y = 0; y < kTargetHeight; ++y)
      for (int x = 0; x < kTargetWidth; ++x) {
        drawn.pixels.push_back(made.target->pixelAt(x, y));
        drawn.depths.push_back(made.depth->pixelAt(x, y));
      }
    return drawn;
  }

};

TEST_P(FastSpanBlocks, DrawTheSamePixelsAndDepthsAsThePixelLoop) {
  namespace cmp = platform::compare;
  std::vector<Case> cases;
  for (const platform::PixelFormat& texels : {platform::formats::Rgb565, platform::formats::Rgb555})
    for (std::uint32_t filter : {platform::texture_filter::Point, platform::texture_filter::Linear})
      for (bool perspective : {false, true})
        for (bool alphaTest : {false, true}) {
          cases.push_back(Case{texels, filter, perspective, alphaTest, false, cmp::Always, false});
          for (std::uint32_t function : {cmp::Never, cmp::Less, cmp::Equal, cmp::LessEqual, cmp::Greater,
                                         cmp::NotEqual, cmp::GreaterEqual, cmp::Always})
            for (bool write : {true, false})
              cases.push_back(Case{texels, filter, perspective, alphaTest, true, function, write});
        }
  for (const Case& c : cases) {
    const Drawn blocks = draw(c, true), pixelLoop = draw(c, false);
    int changed = 0;
    for (std::size_t i = 0; i < blocks.pixels.size(); ++i) {
      ASSERT_EQ(blocks.pixels[i], pixelLoop.pixels[i]) << c.name() << ", pixel " << i % kTargetWidth << ","
                                                       << i / kTargetWidth;
      ASSERT_EQ(blocks.depths[i], pixelLoop.depths[i]) << c.name() << ", depth " << i % kTargetWidth << ","
                                                       << i / kTargetWidth;
      ASSERT_EQ(blocks.firstPass[i], pixelLoop.firstPass[i]) << "first pass, pixel " << i;
      changed += blocks.pixels[i] != blocks.firstPass[i];
    }
    // The second pass draws over part of the first, unless its depth function passes nothing.
    if (c.depth && c.depthFunction == cmp::Never) EXPECT_EQ(changed, 0) << c.name();
    else EXPECT_GT(changed, 0) << c.name();
  }
}

using FastSpanChoice = DeviceFixture;

// A 16-bit texture whose red channel has eight bits is more than the usual case's tables hold:
// the general loop draws it, with its texels' own colours.
TEST_F(FastSpanChoice, WideTexelChannelsAreLeftToTheGeneralLoop) {
  const Rgb565Device made = rgb565Device(*display, *direct3d, 4, 4, std::nullopt);
  platform::Device3D* const device565 = made.device.get();
  const platform::PixelFormat wideRed{16, 0xFF00, 0x00F0, 0x000F, 0, platform::pixel_flag::Rgb, 0};
  // Red 0xC8, green 0x5 (0x55 widened), blue 0: every texel alike, so filtering keeps it.
  device565->setTexture(0, texture(2, 2, wideRed, {0xC850, 0xC850, 0xC850, 0xC850}));
  device565->setTextureStageState(0, ss::AlphaArgument1, platform::stage_argument::Diffuse);
  ASSERT_EQ(device565->beginScene(), Result::Ok);
  for (std::uint32_t filter : {platform::texture_filter::Point, platform::texture_filter::Linear}) {
    device565->setTextureStageState(0, ss::MagFilter, filter);
    device565->setTextureStageState(0, ss::MinFilter, filter);
    ASSERT_EQ(device565->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Screen,
                                       std::vector<platform::ScreenVertex>{screen(-1, -1, 0.5f, 0xFFFFFFFF, 0, 0),
                                                                          screen(9, -1, 0.5f, 0xFFFFFFFF, 1, 0),
                                                                          screen(-1, 9, 0.5f, 0xFFFFFFFF, 0, 1)}
                                           .data(),
                                       3, 0),
              Result::Ok);
    EXPECT_EQ(made.target->pixelAt(1, 1), platform::packColour(platform::formats::Rgb565, platform::Rgb{0xC8, 0x55, 0}))
        << "filter " << filter;
  }
}

INSTANTIATE_TEST_SUITE_P(RowPadding, FastSpanBlocks, ::testing::Values(0, 32));

}  // namespace
}  // namespace device3d_test
