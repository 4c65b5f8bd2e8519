// The pixel stage: textures and their stage states, colour keys, depth, blending, alpha test,
// fog and lighting.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>

#include "device3d_fixture.h"

namespace device3d_test {
namespace {

namespace rs = platform::render_state;
namespace ss = platform::stage_state;
using platform::PrimitiveType;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

class DevicePixels : public DeviceFixture {
 protected:
  // Alpha from the diffuse colour, as the engine sets stage 0 up.
  void SetUp() override {
    DeviceFixture::SetUp();
    // Blend and alpha-test cases below carry alpha in the diffuse colour's top byte, as in
    // 0x80FF0000; this argument brings that alpha into the stage.
    device->setTextureStageState(0, ss::AlphaArgument1, platform::stage_argument::Diffuse);
  }
  // Red, green / blue, white.
  std::shared_ptr<platform::Texture3D> quadrants() {
    return texture(2, 2, platform::formats::Xrgb8888, {kRed, kGreen, kBlue, kWhite});
  }
  // Allows one step in each of red, green and blue and ignores the top byte, so 0x9F6000 passes
  // against 0xA05F00.
  void expectNear(std::uint32_t actual, std::uint32_t expected, const char* what) {
    for (int shift : {0, 8, 16})
      EXPECT_LE(std::abs(static_cast<int>(actual >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)), 1)
          << what << ": " << std::hex << actual << " against " << expected;
  }
  static std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }
};

TEST_F(DevicePixels, ATexturedTriangleTakesTheNearestTexel) {
  device->setTexture(0, quadrants());
  ASSERT_EQ(drawRectangle(0, 0, 8, 8), Result::Ok);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The 8-pixel rectangle spans u 0 to 1 over 2 texels, so pixel x samples u = (x + 0.5) / 8:
      // pixel 3 gives 0.4375, texel 0, and pixel 4 gives 0.5625, texel 1.
      const std::uint32_t expected = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
      ASSERT_EQ(colourAt(x, y), expected) << x << "," << y;
    }
  // Stage 0 modulates the texel by the diffuse colour.
  clear(0);
  // Modulating by 0x80 halves each channel: white gives 0x808080 and red gives 0x800000.
  ASSERT_EQ(drawRectangle(0, 0, 8, 8, 0xFF808080), Result::Ok);
  EXPECT_EQ(colourAt(7, 7), 0x808080u);
  EXPECT_EQ(colourAt(0, 0), 0x800000u);
  device->setTextureStageState(0, ss::ColourOperation, platform::stage_operation::SelectArgument1);
  // No clear here: the 0.5 written just above is equal, not nearer, and still passes the default
  // less-or-equal test.
  ASSERT_EQ(drawRectangle(0, 0, 8, 8, 0xFF808080), Result::Ok);
  EXPECT_EQ(colourAt(7, 7), kWhite);
}

TEST_F(DevicePixels, AddressingModesRepeatMirrorOrHoldTheEdge) {
  device->setTexture(0, quadrants());
  struct Case {
    std::uint32_t mode;
    std::uint32_t columns[4];  // texels of pixel columns 0, 2, 4 and 6 along the top row
  };
  // u runs 0 to 2 over 8 pixels, so pixel 2i samples texel position i + 0.25 in a strip of four:
  // Wrap gives texels 0, 1, 0, 1, Mirror gives 0, 1, 1, 0, and Clamp holds texel 1 past u 1.
  for (const Case& c : {Case{platform::texture_address::Wrap, {kRed, kGreen, kRed, kGreen}},
                        Case{platform::texture_address::Mirror, {kRed, kGreen, kGreen, kRed}},
                        Case{platform::texture_address::Clamp, {kRed, kGreen, kGreen, kGreen}}}) {
    device->setTextureStageState(0, ss::Address, c.mode);
    clear(0);
    ASSERT_EQ(drawRectangle(0, 0, 8, 8, 0xFFFFFFFF, 0.5f, 0, 0, 2, 1), Result::Ok);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(colourAt(2 * i, 0), c.columns[i]) << "mode " << c.mode << " column " << 2 * i;
  }
}

TEST_F(DevicePixels, LinearFilteringWeighsTheFourNearestTexels) {
  device->setTexture(0, quadrants());
  // Under Wrap the filter at pixel 0 would reach across the seam to the green texel; Clamp keeps
  // it on red.
  device->setTextureStageState(0, ss::Address, platform::texture_address::Clamp);
  device->setTextureStageState(0, ss::MagFilter, platform::texture_filter::Linear);
  // Texel centres fall 2 and 6 pixels from the left edge, and pixel 3's centre at 3.5 is 1.5 / 4 =
  // 3/8 of the way along, so red keeps 5/8 of 255, 0x9F, and green gets 3/8, 0x60.
  ASSERT_EQ(drawRectangle(0, 0, 8, 8), Result::Ok);
  // Pixel 3 of the top row lies 3/8 of the way from the red texel's centre to the green one's.
  expectNear(colourAt(3, 0), 0x9F6000, "between red and green");
  // Pixel 0's centre at 0.5 lies before the red centre at 2, so clamping leaves it pure red.
  expectNear(colourAt(0, 0), kRed, "held at the edge");
  // Only the magnifying filter counts here: the minifying one is for pixels wider than a texel.
  clear(0);
  device->setTextureStageState(0, ss::MagFilter, platform::texture_filter::Point);
  device->setTextureStageState(0, ss::MinFilter, platform::texture_filter::Linear);
  ASSERT_EQ(drawRectangle(0, 0, 8, 8), Result::Ok);
  // The texture is magnified here, four pixels to a texel, so point sampling picks texel 0 for
  // pixel 3 at texel position 0.875.
  EXPECT_EQ(colourAt(3, 0), kRed);
}

TEST_F(DevicePixels, KeyedTexelsAreNotDrawnWhileColourKeyingIsOn) {
  auto keyed = quadrants();
  // The key's low and high bounds are both green, so only the top-right quadrant's texels match
  // it.
  keyed->surface().setColourKey(platform::ColourKey{kGreen, kGreen});
  device->setTexture(0, keyed);
  clear(0x101010);
  device->setRenderState(rs::ColourKeyEnable, 1);
  ASSERT_EQ(drawRectangle(0, 0, 8, 8, 0xFFFFFFFF, 0.2f), Result::Ok);
  EXPECT_EQ(colourAt(6, 1), 0x101010u);
  EXPECT_EQ(colourAt(1, 1), kRed);
  // Hidden pixels leave the depth buffer alone as well.
  EXPECT_EQ(depth->pixelAt(6, 1), 0xFFFFu);
  device->setRenderState(rs::ColourKeyEnable, 0);
  ASSERT_EQ(drawRectangle(0, 0, 8, 8, 0xFFFFFFFF, 0.2f), Result::Ok);
  EXPECT_EQ(colourAt(6, 1), kGreen);
}

TEST_F(DevicePixels, PaletteTexturesSampleThroughTheirPalette) {
  auto indexed = texture(2, 2, platform::formats::Palette8, {3, 3, 9, 9});
  platform::Palette palette{};
  palette[3] = platform::Rgb{0x12, 0x34, 0x56};
  palette[9] = platform::Rgb{0xAB, 0xCD, 0xEF};
  indexed->surface().setPalette(palette);
  device->setTexture(0, indexed);
  // A 4-pixel rectangle gives each texel a 2 by 2 block, so (0, 0) reads index 3 and (3, 3) reads
  // index 9.
  ASSERT_EQ(drawRectangle(0, 0, 4, 4), Result::Ok);
  EXPECT_EQ(colourAt(0, 0), 0x123456u);
  EXPECT_EQ(colourAt(3, 3), 0xABCDEFu);
}

TEST_F(DevicePixels, DepthIsTestedAndWrittenByItsStates) {
  ASSERT_EQ(drawRectangle(0, 0, 4, 4, 0xFFFF0000, 0.25f), Result::Ok);
  // The expected depth scales 0.25 by 0xFFFF and drops the fraction through the integer cast:
  // 16383.75 becomes 16383.
  EXPECT_EQ(depth->pixelAt(1, 1), static_cast<std::uint32_t>(0.25 * 0xFFFF));
  ASSERT_EQ(drawRectangle(0, 0, 4, 4, 0xFF0000FF, 0.75f), Result::Ok);
  EXPECT_EQ(colourAt(1, 1), kRed);  // farther: hidden
  ASSERT_EQ(drawRectangle(0, 0, 4, 4, 0xFF00FF00, 0.25f), Result::Ok);
  EXPECT_EQ(colourAt(1, 1), kGreen);  // equal passes less-or-equal

  // With Greater, the stored 0.25 lets only farther pixels through, so the 0.75 blue draw passes
  // where it failed before.
  device->setRenderState(rs::ZFunction, platform::compare::Greater);
  device->setRenderState(rs::ZWriteEnable, 0);
  ASSERT_EQ(drawRectangle(0, 0, 4, 4, 0xFF0000FF, 0.75f), Result::Ok);
  EXPECT_EQ(colourAt(1, 1), kBlue);
  EXPECT_EQ(depth->pixelAt(1, 1), static_cast<std::uint32_t>(0.25 * 0xFFFF));  // not written

  device->setRenderState(rs::ZEnable, 0);
  // 0.1 would fail the Greater test against 0.25, so white here shows the test is off; writes are
  // still off from above, which keeps the depth at 16383.
  ASSERT_EQ(drawRectangle(0, 0, 4, 4, 0xFFFFFFFF, 0.1f), Result::Ok);
  EXPECT_EQ(colourAt(1, 1), kWhite);
  EXPECT_EQ(depth->pixelAt(1, 1), static_cast<std::uint32_t>(0.25 * 0xFFFF));
}

TEST_F(DevicePixels, BlendFactorsMixSourceAndTarget) {
  struct Case {
    std::uint32_t source, destination, colour, expected;
  };
  namespace b = platform::blend;
  // Against the target 0x20, 0x40, 0x60, half red gives 255 × 0.5 + 32 × 0.5 ≈ 0x90, 64 × 0.5 =
  // 0x20 and 96 × 0.5 = 0x30; One plus One clamps red at 0xFF.
  const Case cases[] = {
      {b::SourceAlpha, b::InverseSourceAlpha, 0x80FF0000, 0x902030},  // half red over 20 40 60
      {b::One, b::One, 0xFFF01010, 0xFF5070},                         // added, held at 255
      {b::Zero, b::SourceColour, 0xFF80FF00, 0x104000},               // the target darkened by the source
      {b::DestinationColour, b::Zero, 0xFF80FF00, 0x104000},
      {b::One, b::Zero, 0x00123456, 0x123456},
      {b::InverseSourceColour, b::DestinationAlpha, 0xFFFFFF00, 0x204060},  // the target has no alpha: 255
  };
  device->setRenderState(rs::AlphaBlendEnable, 1);
  for (const Case& c : cases) {
    clear(0x204060);
    device->setRenderState(rs::SourceBlend, c.source);
    device->setRenderState(rs::DestinationBlend, c.destination);
    ASSERT_EQ(drawRectangle(0, 0, 2, 2, c.colour), Result::Ok);
    expectNear(colourAt(0, 0), c.expected, "blend");
  }
}

TEST_F(DevicePixels, AlphaTestDropsPixelsThatFailTheReference) {
  device->setRenderState(rs::AlphaTestEnable, 1);
  device->setRenderState(rs::AlphaReference, 128);
  device->setRenderState(rs::AlphaFunction, platform::compare::GreaterEqual);
  // Alpha 0x7F is 127, just under the reference 128, so the pixel is dropped before colour or
  // depth is written; 0x80 meets the reference.
  ASSERT_EQ(drawRectangle(0, 0, 2, 2, 0x7FFF0000), Result::Ok);
  EXPECT_EQ(colourAt(0, 0), 0u);
  EXPECT_EQ(depth->pixelAt(0, 0), 0xFFFFu);
  ASSERT_EQ(drawRectangle(0, 0, 2, 2, 0x80FF0000), Result::Ok);
  EXPECT_EQ(colourAt(0, 0), kRed);
}

TEST_F(DevicePixels, FogMixesTowardsTheFogColourByDepthOrByVertex) {
  device->setRenderState(rs::FogEnable, 1);
  device->setRenderState(rs::FogColour, kBlue);
  // Table fog over z (the projection makes no w): a quarter of the way from start 0 to end 1.
  device->setRenderState(rs::FogTableMode, platform::fog_mode::Linear);
  device->setRenderState(rs::FogStart, bits(0.0f));
  device->setRenderState(rs::FogEnd, bits(1.0f));
  // Linear table fog at z 0.25, between start 0 and end 1, leaves 3/4 of the red, 0xBF, and mixes
  // in 1/4 of the blue, 0x40.
  ASSERT_EQ(drawRectangle(0, 0, 2, 2, 0xFFFF0000, 0.25f), Result::Ok);
  expectNear(colourAt(0, 0), 0xBF0040, "table fog by z");

  // Table fog over w with a perspective projection: w 2 half way from 1 to 3.
  clear(0);
  platform::Matrix4 projection = platform::identityMatrix();
  // These two entries give the projection a w, so the table fog below reads w rather than z.
  projection[11] = 1;
  projection[15] = 0;
  device->setTransform(platform::TransformKind::Projection, projection);
  device->setRenderState(rs::FogStart, bits(1.0f));
  device->setRenderState(rs::FogEnd, bits(3.0f));
  // A triangle reaching past the top left covers pixel (0, 0); rhw 0.5 means w is 2, half way from
  // start 1 to end 3, so red and blue each get about half.
  platform::ScreenVertex corners[3] = {screen(-1, -1, 0.5f, 0xFFFF0000), screen(9, -1, 0.5f, 0xFFFF0000),
                                       screen(-1, 9, 0.5f, 0xFFFF0000)};
  for (auto& corner : corners) corner.rhw = 0.5f;
  ASSERT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Screen, corners, 3, 0),
            Result::Ok);
  expectNear(colourAt(0, 0), 0x80007F, "table fog by w");

  // Vertex fog over the view-space distance of lit vertices.
  clear(0);
  device->setTransform(platform::TransformKind::Projection, platform::identityMatrix());
  // With table fog off and the identity projection back, only the vertex fog set through the light
  // states applies.
  device->setRenderState(rs::FogTableMode, platform::fog_mode::None);
  device->setLightState(platform::light_state::FogMode, platform::fog_mode::Linear);
  device->setLightState(platform::light_state::FogStart, bits(0.0f));
  device->setLightState(platform::light_state::FogEnd, bits(1.0f));
  // Each vertex sits at z 0.5, half way from fog start 0 to end 1.
  const platform::LitVertex lit[] = {{-1, 1, 0.5f, 0, 0xFFFF0000, 0, 0, 0},
                                     {1, 1, 0.5f, 0, 0xFFFF0000, 0, 0, 0},
                                     {-1, -1, 0.5f, 0, 0xFFFF0000, 0, 0, 0}};
  ASSERT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Lit, lit, 3, 0), Result::Ok);
  expectNear(colourAt(0, 0), 0x80007F, "vertex fog");
}

TEST_F(DevicePixels, ModelVerticesAreLitByTheViewportsLightsAndTheMaterial) {
  std::shared_ptr<platform::Material3D> material;
  ASSERT_EQ(direct3d->createMaterial(material), Result::Ok);
  platform::MaterialDesc desc;
  desc.diffuse = {1, 0, 0, 1};
  desc.ambient = {0, 0, 1, 1};
  material->set(desc);
  device->setLightState(platform::light_state::Material, material->handle());
  device->setLightState(platform::light_state::Ambient, 0x000080);
  std::shared_ptr<platform::Light3D> light;
  ASSERT_EQ(direct3d->createLight(light), Result::Ok);
  platform::LightDesc sun;
  sun.type = platform::LightType::Directional;
  sun.direction = {0, -0.8660254f, -0.5f};  // 60 degrees off the normal
  light->set(sun);
  ASSERT_EQ(viewport->addLight(light), Result::Ok);

  const platform::ModelVertex facing[] = {
      {-1, 1, 0.5f, 0, 0, 1, 0, 0}, {1, 1, 0.5f, 0, 0, 1, 0, 0}, {-1, -1, 0.5f, 0, 0, 1, 0, 0}};
  const auto draw = [&](std::uint32_t flags) {
    clear(0);
    ASSERT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Model, facing, 3, flags),
              Result::Ok);
  };
  draw(0);
  // Half the red diffuse, 0x80, comes from the light 60 degrees off the normal, since cos 60° =
  // 0.5; the blue comes from the material's ambient times the 0x80 ambient light.
  expectNear(colourAt(0, 0), 0x800080, "half the light, and the ambient");
  draw(platform::draw_flag::NoLighting);
  EXPECT_EQ(colourAt(0, 0), kWhite);

  // A point light out of range adds nothing.
  sun.type = platform::LightType::Point;
  sun.position = {0, 0, 10};
  sun.range = 5;
  sun.attenuation0 = 1;
  light->set(sun);
  // Each vertex lies about 9.6 from the light at (0, 0, 10), beyond the range 5, so only the
  // ambient blue remains.
  draw(0);
  expectNear(colourAt(0, 0), 0x000080, "ambient only");
  sun.range = 50;
  light->set(sun);
  draw(0);
  // From (-1, 1, 0.5) the light lies along (1, -1, 9.5), length about 9.6, so cos ≈ 0.989 and red
  // is 255 × 0.989 ≈ 0xFC; the other two vertices share that angle.
  expectNear(colourAt(0, 0), 0xFC0080, "in range, the light 8 degrees off the normal");
}

}  // namespace
}  // namespace device3d_test
