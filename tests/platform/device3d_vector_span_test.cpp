// Spans drawn in vector lanes must leave every pixel and depth value as the general pixel loop
// leaves them, for each state the lanes take and for each instruction set they are built for;
// states they cannot take stay with the loop.
#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "device3d_fixture.h"
#include "platform/device3d_raster.h"

namespace device3d_test {
namespace {

namespace rs = platform::render_state;
namespace ss = platform::stage_state;
namespace op = platform::stage_operation;
namespace arg = platform::stage_argument;
namespace cmp = platform::compare;
namespace bl = platform::blend;
using platform::PrimitiveType;
using platform::detail::VectorSet;

// Odd sizes, so spans end at both edges of the target and not on whole blocks.
constexpr int kVectorWidth = 71, kVectorHeight = 41;

// The fog kinds a case can ask for: none, fog worked out per vertex through the light states,
// linear table fog over w or over z, and table fog whose start equals its end, so its range is
// zero long.
enum class VectorFog { None, Vertex, TableW, TableZ, TableSameEnds };

// One case for draw(). The defaults are a textured, Gouraud-shaded, depth-tested state, and each
// case names only the fields it changes. The lanes field is the answer vectorSpansChosen() must
// give for the case's second pass; it does not switch the path.
struct VectorCase {
  const char* name;
  platform::PixelFormat target = platform::formats::Rgb565;
  std::optional<platform::PixelFormat> texels = platform::formats::Rgb565;  // none: untextured
  int texelsWide = 16, texelsHigh = 8;
  std::uint32_t filter = platform::texture_filter::Linear;
  std::uint32_t minFilter = 0;  // 0: as magnified
  std::uint32_t address = platform::texture_address::Wrap;
  bool keyed = false;
  std::uint32_t colourOp = op::Modulate, colourArg1 = arg::Texture, colourArg2 = arg::Diffuse;
  std::uint32_t alphaOp = op::SelectArgument1, alphaArg1 = arg::Diffuse, alphaArg2 = arg::Texture;
  bool specular = false, flat = false;
  VectorFog fog = VectorFog::None;
  std::uint32_t alphaFunction = 0;                    // 0: no alpha test
  std::uint32_t sourceBlend = 0, destinationBlend = 0;  // 0: no blending
  // False turns ZEnable off for both passes, though the depth function and write fields are still
  // set.
  bool depth = true;
  // This applies to the second pass only; the first pass always uses LessEqual with writes on.
  std::uint32_t depthFunction = cmp::LessEqual;
  bool depthWrite = true;
  bool lanes = true;  // whether the vector spans take the states
};

// Each case is drawn once by the general loop and once in lanes for each instruction set. The
// cases marked lanes = false check that the vector path declines them, and their pictures must
// still match because the loop draws them.
const VectorCase kVectorCases[] = {
    // The field's walls: bilinear, perspective, lit with specular, alpha-tested.
    {.name = "lit wall", .specular = true, .alphaFunction = cmp::GreaterEqual},
    {.name = "untextured translucent", .texels = std::nullopt, .alphaFunction = cmp::GreaterEqual,
     .sourceBlend = bl::SourceAlpha, .destinationBlend = bl::InverseSourceAlpha, .depthWrite = false},
    {.name = "darkening pass", .address = platform::texture_address::Clamp, .alphaFunction = cmp::GreaterEqual,
     .sourceBlend = bl::Zero, .destinationBlend = bl::InverseSourceColour, .depthWrite = false},
    {.name = "lightmap pass", .texelsWide = 12, .texelsHigh = 10, .address = platform::texture_address::Clamp,
     .sourceBlend = bl::Zero, .destinationBlend = bl::SourceColour},
    {.name = "keyed nearest 555", .texels = platform::formats::Rgb555, .filter = platform::texture_filter::Point,
     .keyed = true, .alphaFunction = cmp::Greater},
    {.name = "keyed bilinear clamped", .texelsWide = 8, .texelsHigh = 8,
     .address = platform::texture_address::Clamp, .keyed = true},
    {.name = "keyed bilinear repeated, additive", .keyed = true, .sourceBlend = bl::One, .destinationBlend = bl::One},
    {.name = "table fog over w", .fog = VectorFog::TableW},
    {.name = "table fog over z, nearest", .filter = platform::texture_filter::Point, .fog = VectorFog::TableZ},
    {.name = "table fog with equal ends", .fog = VectorFog::TableSameEnds},
    {.name = "vertex fog with specular", .specular = true, .fog = VectorFog::Vertex},
    {.name = "texture alpha blended", .texels = platform::formats::Argb4444, .alphaArg1 = arg::Texture,
     .sourceBlend = bl::SourceAlpha, .destinationBlend = bl::InverseSourceAlpha},
    {.name = "alpha of texture times diffuse", .texels = platform::formats::Argb4444, .alphaOp = op::Modulate,
     .alphaArg1 = arg::Texture, .alphaArg2 = arg::Diffuse, .alphaFunction = cmp::Less,
     .sourceBlend = bl::DestinationColour, .destinationBlend = bl::InverseDestinationColour},
    {.name = "texel alone, flat", .colourOp = op::SelectArgument1, .flat = true,
     .depthFunction = cmp::Greater},
    {.name = "diffuse alone under a key", .filter = platform::texture_filter::Point, .keyed = true,
     .colourOp = op::SelectArgument2, .sourceBlend = bl::DestinationAlpha,
     .destinationBlend = bl::InverseDestinationAlpha, .depthFunction = cmp::NotEqual},
    {.name = "diffuse squared, no depth", .texels = std::nullopt, .colourArg1 = arg::Diffuse, .depth = false},
    // Flat triangles: the alpha test passes or fails whole spans on one diffuse alpha, and the
    // specular colour is one colour across them.
    {.name = "flat, diffuse alpha tested, specular", .specular = true, .flat = true,
     .alphaFunction = cmp::GreaterEqual},
    {.name = "flat untextured, diffuse alpha squared tested", .texels = std::nullopt, .alphaOp = op::Modulate,
     .alphaArg1 = arg::Diffuse, .alphaArg2 = arg::Diffuse, .flat = true, .alphaFunction = cmp::Less,
     .sourceBlend = bl::SourceAlpha, .destinationBlend = bl::InverseSourceAlpha},
    {.name = "555 target, depth equal", .target = platform::formats::Rgb555, .depthFunction = cmp::Equal},
    {.name = "depth never, nearest", .filter = platform::texture_filter::Point, .specular = true,
     .depthFunction = cmp::Never},
    {.name = "depth kept, perspective nearest", .filter = platform::texture_filter::Point, .specular = true,
     .depthFunction = cmp::Less, .depthWrite = false},
    {.name = "lit wall, nearest texels when minified", .minFilter = platform::texture_filter::Point,
     .specular = true, .alphaFunction = cmp::GreaterEqual},
    // The usual case keeps its own loop's steps.
    {.name = "usual case", .alphaFunction = cmp::GreaterEqual},
    {.name = "usual case without the alpha test"},
    // States the lanes leave to the loop.
    {.name = "mirrored", .address = platform::texture_address::Mirror, .lanes = false},
    {.name = "repeated, sides not powers of two", .texelsWide = 12, .lanes = false},
    {.name = "32-bit texels", .texels = platform::formats::Xrgb8888, .lanes = false},
    {.name = "32-bit target", .target = platform::formats::Xrgb8888, .lanes = false},
};

// The target's pixels and depths row by row after the scene, the target's pixels before it, and
// whether vector spans were chosen for the second pass.
struct VectorDrawn {
  std::vector<std::uint32_t> pixels, depths, before;
  bool lanes = false;
};

// Render and light states are 32-bit words, so float values travel as their bit pattern; for
// example, 2.0f becomes 0x40000000.
std::uint32_t vectorWord(float value) { return std::bit_cast<std::uint32_t>(value); }

class VectorSpans : public PaddedRowsDevice {
 protected:
  // draw() sets the process-wide span switch and instruction set on every call, so they are put
  // back to vector spans on and the processor's own set; otherwise later tests would inherit
  // whatever the last draw forced.
  void TearDown() override {
    platform::detail::vectorSpans = true;
    platform::detail::useVectorSet(platform::detail::processorVectorSet());
  }

  // EXPECT is used because ASSERT cannot return from a function with a value. A failure marks the
  // test failed, and whatever createSurface left in made is returned.
  std::shared_ptr<platform::Surface> surface(platform::SurfaceDesc desc) {
    std::shared_ptr<platform::Surface> made;
    EXPECT_EQ(display->createSurface(desc, made), Result::Ok);
    return made;
  }

  // The case's states over a target and depth buffer of random values, then its triangles twice:
  // first with the nearer depths passing and written, then by the case's depth states in other
  // colours, so that equal depths meet.
  VectorDrawn draw(const VectorCase& c, bool lanes, VectorSet set) {
    // These are set before any device or state exists, so the whole draw runs on the chosen path
    // and instruction set.
    platform::detail::vectorSpans = lanes;
    platform::detail::useVectorSet(set);
    // The fixed seed gives the loop draw and every lanes draw the same target, depth and texel
    // values, so only the span path differs between them.
    std::mt19937 random(31);
    platform::SurfaceDesc desc;
    desc.width = kVectorWidth;
    desc.height = kVectorHeight;
    desc.format = c.target;
    desc.renderTarget3d = true;
    const std::shared_ptr<platform::Surface> target = surface(desc);
    // The same description is reused for a 16-bit depth buffer of the target's size.
    desc.kind = platform::SurfaceKind::ZBuffer;
    desc.format = platform::formats::Depth16;
    desc.renderTarget3d = false;
    const std::shared_ptr<platform::Surface> depth = surface(desc);
    EXPECT_EQ(target->attachZBuffer(depth), Result::Ok);
    for (int y = 0; y < kVectorHeight; ++y)
      for (int x = 0; x < kVectorWidth; ++x) {
        target->setPixel(x, y, static_cast<std::uint32_t>(random()));
        // Old depths are random within the upper half of the 16-bit range, so the first pass's
        // LessEqual test both passes and fails against them.
        depth->setPixel(x, y, 0x8000 + (random() & 0x7FFF));
      }
    std::shared_ptr<platform::Device3D> device;
    std::shared_ptr<platform::Viewport3D> viewport;
    EXPECT_EQ(direct3d->createDevice(direct3d->devices().front().guid, target, device), Result::Ok);
    EXPECT_EQ(direct3d->createViewport(viewport), Result::Ok);
    EXPECT_EQ(device->addViewport(viewport), Result::Ok);
    EXPECT_EQ(viewport->setViewport(platform::ViewportDesc{0, 0, kVectorWidth, kVectorHeight, -1, 1, 2, 2, 0, 1}),
              Result::Ok);
    EXPECT_EQ(device->setCurrentViewport(*viewport), Result::Ok);

    // Untextured cases bind no texture, yet the stage states below are still set, so those states
    // meet an empty stage.
    if (c.texels) {
      platform::SurfaceDesc texels;
      texels.width = c.texelsWide;
      texels.height = c.texelsHigh;
      texels.format = *c.texels;
      texels.texture = true;
      const std::shared_ptr<platform::Surface> pattern = surface(texels);
      for (int y = 0; y < c.texelsHigh; ++y)
        for (int x = 0; x < c.texelsWide; ++x) pattern->setPixel(x, y, static_cast<std::uint32_t>(random()));
      // About one texel in six is keyed, in runs and alone.
      if (c.keyed) pattern->setColourKey(platform::ColourKey{0x1000, 0x3AFF});
      std::shared_ptr<platform::Texture3D> texture;
      EXPECT_EQ(platform::Texture3D::create(pattern, texture), Result::Ok);
      device->setTexture(0, texture);
    }
    device->setTextureStageState(0, ss::MagFilter, c.filter);
    // A zero minFilter minifies with the magnification filter; only the case with nearest texels
    // when minified sets the two apart.
    device->setTextureStageState(0, ss::MinFilter, c.minFilter ? c.minFilter : c.filter);
    device->setTextureStageState(0, ss::Address, c.address);
    device->setTextureStageState(0, ss::ColourOperation, c.colourOp);
    device->setTextureStageState(0, ss::ColourArgument1, c.colourArg1);
    device->setTextureStageState(0, ss::ColourArgument2, c.colourArg2);
    device->setTextureStageState(0, ss::AlphaOperation, c.alphaOp);
    device->setTextureStageState(0, ss::AlphaArgument1, c.alphaArg1);
    device->setTextureStageState(0, ss::AlphaArgument2, c.alphaArg2);
    // Culling is off, so triangles whose random corners run in either winding are all drawn.
    device->setRenderState(rs::CullMode, platform::cull::None);
    // Keying is on in every case, but a texture carries a key only when the case is keyed.
    device->setRenderState(rs::ColourKeyEnable, 1);
    device->setRenderState(rs::SpecularEnable, c.specular);
    device->setRenderState(rs::ShadeMode, c.flat ? platform::shade_mode::Flat : platform::shade_mode::Gouraud);
    // An alpha function of 0 means the test is off; the function state then gets 0.
    device->setRenderState(rs::AlphaTestEnable, c.alphaFunction != 0);
    device->setRenderState(rs::AlphaFunction, c.alphaFunction);
    // Every case compares against the same reference when it tests alpha.
    device->setRenderState(rs::AlphaReference, 0x60);
    // Likewise, a zero source factor turns blending off, though both factors are still set.
    device->setRenderState(rs::AlphaBlendEnable, c.sourceBlend != 0);
    device->setRenderState(rs::SourceBlend, c.sourceBlend);
    device->setRenderState(rs::DestinationBlend, c.destinationBlend);
    device->setRenderState(rs::ZEnable, c.depth);
    // A perspective projection (w is the view depth); table fog over z needs one without w.
    platform::Matrix4 projection = platform::identityMatrix();
    // This is perspective in row-vector form, with w taken as the view depth z and depth as
    // 20/19·(z − 1)/z, so z = 1 gives 0 and z = 20 gives 1. The TableZ case keeps the identity, so
    // its depth stays linear in z.
    if (c.fog != VectorFog::TableZ) {
      projection[10] = 20.0f / 19.0f;
      projection[11] = 1;
      projection[14] = -20.0f / 19.0f;
      projection[15] = 0;
    }
    device->setTransform(platform::TransformKind::Projection, projection);
    if (c.fog != VectorFog::None) {
      device->setRenderState(rs::FogEnable, 1);
      device->setRenderState(rs::FogColour, 0x3A7FC4);
      // Vertex fog turns the table mode off and relies on the light-state fog mode; each table
      // kind turns the linear table on.
      const bool table = c.fog != VectorFog::Vertex;
      device->setRenderState(rs::FogTableMode, table ? platform::fog_mode::Linear : platform::fog_mode::None);
      device->setLightState(platform::light_state::FogMode, platform::fog_mode::Linear);
      // The ends 2 and 9 are view depths for fog over w; 0.2 and 0.9 lie inside the 0 to 1 depth
      // range for fog over z.
      const float start = c.fog == VectorFog::TableZ ? 0.2f : 2.0f, end = c.fog == VectorFog::TableZ ? 0.9f : 9.0f;
      // Only the table start moves, so the same-ends case gets start = end = 9 while the
      // light-state ends stay 2 and 9.
      device->setRenderState(rs::FogStart, vectorWord(c.fog == VectorFog::TableSameEnds ? end : start));
      device->setRenderState(rs::FogEnd, vectorWord(end));
      device->setLightState(platform::light_state::FogStart, vectorWord(start));
      device->setLightState(platform::light_state::FogEnd, vectorWord(end));
    }

    // The starting picture is kept to count how many pixels the draws change.
    VectorDrawn drawn;
    for (int y = 0; y < kVectorHeight; ++y)
      for (int x = 0; x < kVectorWidth; ++x) drawn.before.push_back(target->pixelAt(x, y));
    EXPECT_EQ(device->beginScene(), Result::Ok);
    // Both passes draw the same geometry, because each generator restarts from its fixed seed, so
    // second-pass fragments land exactly on depths the first pass wrote. That is what puts Equal,
    // NotEqual, Greater and Never to a real test.
    for (bool second : {false, true}) {
      device->setRenderState(rs::ZFunction, second ? c.depthFunction : cmp::LessEqual);
      device->setRenderState(rs::ZWriteEnable, second ? c.depthWrite : true);
      // The choice is read after the second pass's depth states are set and before it draws, so it
      // reflects every state of the case; the first pass's choice is not checked.
      if (second) drawn.lanes = platform::detail::PixelStage(*device).vectorSpansChosen();
      const std::vector<platform::ScreenVertex> onScreen = screenTriangles(second);
      EXPECT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Screen, onScreen.data(),
                                      static_cast<int>(onScreen.size()), 0),
                Result::Ok);
      const std::vector<platform::LitVertex> inView = viewTriangles(second);
      EXPECT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, platform::vertex_format::Lit, inView.data(),
                                      static_cast<int>(inView.size()), 0),
                Result::Ok);
    }
    EXPECT_EQ(device->endScene(), Result::Ok);
    for (int y = 0; y < kVectorHeight; ++y)
      for (int x = 0; x < kVectorWidth; ++x) {
        drawn.pixels.push_back(target->pixelAt(x, y));
        drawn.depths.push_back(depth->pixelAt(x, y));
      }
    return drawn;
  }

  // Triangles in pixels of a fixed seed: some past the edges, some a pixel or two wide, some
  // reaching the last row's end, where the surfaces' memory ends; 1/w varies over half of them,
  // a third have black specular.
  static std::vector<platform::ScreenVertex> screenTriangles(bool second) {
    // This seed is separate from draw()'s, so every draw gets the same triangles and only the
    // colours change between passes.
    std::mt19937 random(20261214);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    constexpr float kW = kVectorWidth, kH = kVectorHeight;
    std::vector<platform::ScreenVertex> list;
    for (int t = 0; t < 24; ++t) {
      // Every fourth triangle (t = 0, 4, … 20, six of the 24) has corners within 2.5 pixels of its
      // centre, giving spans one or two pixels wide. The rest spread up to 45 pixels, more than
      // the target's height.
      const float size = t % 4 == 0 ? 2.5f : 45.0f;
      // Triangle 1 is centred at (68, 39), three pixels from the right edge and two from the
      // bottom, so it covers the end of the last row. Other centres may lie up to 8 pixels outside
      // horizontally and 6 vertically.
      const float cx = t == 1 ? kW - 3 : uniform(-8, kW + 8), cy = t == 1 ? kH - 2 : uniform(-6, kH + 6);
      for (int corner = 0; corner < 3; ++corner) {
        platform::ScreenVertex v = screen(cx + uniform(-size, size), cy + uniform(-size, size), uniform(0.3f, 1.0f),
                                          static_cast<std::uint32_t>(random()), uniform(-2, 3), uniform(-2, 3));
        v.specular = static_cast<std::uint32_t>(random());
        // Eight of the 24 (t = 2, 5, … 23) keep only the top byte.
        if (t % 3 == 2) v.specular &= 0xFF000000;  // black specular (its alpha is the fog factor)
        // Odd t, 12 of the 24, take a random 1/w per corner, so perspective varies across them.
        if (t % 2) v.rhw = uniform(0.1f, 1.0f);
        // A different colour in the second pass shows in the picture wherever that pass wrote.
        if (second) v.diffuse ^= 0x5AC3A5C3;
        list.push_back(v);
      }
    }
    return list;
  }

  // Triangles in view space through the projection, near and far, some cut by the view's edges.
  static std::vector<platform::LitVertex> viewTriangles(bool second) {
    std::mt19937 random(20261215);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<platform::LitVertex> list;
    // There are 16 triangles at view depths 1.5 to 12. Centres within ±z project inside the view's
    // sides, and sizes up to 1.2·z reach past them, so clipping cuts some of them.
    for (int t = 0; t < 16; ++t) {
      const float z = uniform(1.5f, 12.0f), size = z * uniform(0.2f, 1.2f);
      const float cx = uniform(-z, z), cy = uniform(-z, z);
      for (int corner = 0; corner < 3; ++corner) {
        platform::LitVertex v;
        v.x = cx + uniform(-size, size);
        v.y = cy + uniform(-size, size);
        v.z = z + uniform(-size, size) * 0.5f;
        // The XOR mask differs from the screen triangles' mask; specular colours and texture
        // coordinates stay the same in both passes.
        v.diffuse = static_cast<std::uint32_t>(random()) ^ (second ? 0x3C5A5AC3u : 0u);
        v.specular = static_cast<std::uint32_t>(random());
        // Coordinates from −1 to 2 run past 0..1, so wrapping and clamping both come into play.
        v.u = uniform(-1, 2);
        v.v = uniform(-1, 2);
        list.push_back(v);
      }
    }
    return list;
  }

};

// For each case there is one loop draw on the baseline set, then a lanes draw under baseline and
// under AVX2, each matched against the loop pixel for pixel and depth for depth.
TEST_P(VectorSpans, DrawEveryPixelAndDepthAsTheGeneralLoop) {
  for (const VectorCase& c : kVectorCases) {
    const VectorDrawn loop = draw(c, false, VectorSet::Baseline);
    // The loop draw must never take vector spans, or the lanes would only be compared with
    // themselves.
    ASSERT_FALSE(loop.lanes) << c.name;
    for (VectorSet set : {VectorSet::Baseline, VectorSet::Avx2}) {
      const VectorDrawn lanes = draw(c, true, set);
      const std::string what = std::string(c.name) + (set == VectorSet::Avx2 ? ", AVX2" : ", baseline");
      // A lanes draw must take the vector path for exactly the cases marked lanes and decline the
      // rest.
      EXPECT_EQ(lanes.lanes, c.lanes) << what;
      for (std::size_t i = 0; i < loop.pixels.size(); ++i) {
        // The first mismatch stops the case. Index i maps to x = i % 71 and y = i / 71, so i = 150
        // reports 8,2.
        ASSERT_EQ(lanes.pixels[i], loop.pixels[i]) << what << ", pixel " << i % kVectorWidth << "," << i / kVectorWidth;
        ASSERT_EQ(lanes.depths[i], loop.depths[i]) << what << ", depth " << i % kVectorWidth << "," << i / kVectorWidth;
      }
    }
    // The draws change a good part of the picture.
    int changed = 0;
    // At least 2911 / 8 = 363 of the 2911 pixels must change, so a case that discards every
    // fragment cannot pass by matching an untouched picture.
    for (std::size_t i = 0; i < loop.pixels.size(); ++i) changed += loop.pixels[i] != loop.before[i];
    EXPECT_GT(changed, kVectorWidth * kVectorHeight / 8) << c.name;
  }
}

// The whole suite runs once for each fixture parameter, 0 and 32, so every case is compared under
// both.
INSTANTIATE_TEST_SUITE_P(RowPadding, VectorSpans, ::testing::Values(0, 32));

}  // namespace
}  // namespace device3d_test
