/*
 * Tests the creature shadow in two forms: ground-hugging blob meshes, one for each light in the
 * creature's society, and a shared pool of render-texture patches picked by a shadow mode. The
 * CreatureShadows fixture builds a small terrain, a society lit by PointLight lights, and
 * creatures that it owns. Each test enables a shadow, calls UpdateShadow, and reads back blob
 * vertices, material colours, visibility or opacity. A pool entry passes from one creature to the
 * next when a shadow is disabled, and the shared state goes with the last creature. A second
 * fixture runs the software renderer on real files to check that no texture shadow is made there
 * and that the blob draws once under the creature.
 */
#include "game/components/creature_shadow.h"

#include <cmath>
#include <memory>

#include "engine/assets/texture.h"
#include "engine/core/pools.h"
#include "engine/render/material.h"
#include "game/components/engine_helpers.h"
#include "game/components/society_ext.h"
#include "engine/assets/qx_assets.h"
#include "engine/core/world.h"
#include "tools/formats/image_writer.h"
#include "mix_fixture.h"

namespace {

using game::CGCBMixCreature;
using game::CreatureShadow;
using game::CSceneLightBase;

// Shadow mode that tests pass to SetShadowMode when they want the pooled render-texture patch
// instead of blobs; SetShadowMode(2) is used later to leave it.
constexpr int kTextureMode = 0x12;

// A light at a fixed point that reaches everything and ranks by its strength.
class PointLight : public CSceneLightBase {
 public:
  PointLight(float x, float y, float z, float strength) : position_{x, y, z}, strength_(strength) {}
  int Update(int) override { return 1; }
  // Returns 1 (this light ranks ahead) against a missing light or a weaker one, and 0 for equal or
  // stronger. The cast assumes the other light is a PointLight, as every light added in these
  // tests is.
  int CompareAt(const CSceneLightBase* other, const float*) const override {
    return !other || strength_ > static_cast<const PointLight*>(other)->strength_ ? 1 : 0;
  }
  // Copies the fixed position only when the caller passes a buffer. The other two outputs are left
  // untouched, and the call reports success.
  int GetPlacement(float* position, float*, float*) override {
    if (position) std::copy(position_.begin(), position_.end(), position);
    return 1;
  }

 private:
  std::array<float, 3> position_;
  float strength_;
};

struct Colours {
  float ambient[3], diffuse[3], specular[3], emissive[3];
};
// Reads the four colour triples of the node's first material; at(0) throws if the node has no
// material.
Colours coloursOf(QxNodeHandle node) {
  Colours c{};
  game::GetMaterialColours(creature_test::materialsOf(node).at(0), c.ambient, c.diffuse, c.specular, c.emissive);
  return c;
}
// The texture record behind a material. The lookup result is dereferenced without a check, so the
// material must already be registered.
const QxTextureRecord& textureOf(QxHandle material) { return *QxMaterialLookup(material)->first; }

class CreatureShadows : public mix_test::MixCreatures {
 protected:
  // A 40 x 40 terrain of eight triangles around the origin at height 0.
  void SetUp() override {
    MixCreatures::SetUp();
    // A 3 x 3 grid of points makes 2 x 2 cells of two triangles each, which are the eight
    // triangles that CollectGroundTriangles can return.
    ground = game::CreateGridMesh(3, 3, 40.0f, 40.0f, nullptr, 0, 0);
    terrain = QxTerrainCreate(ground, 20.0f, 30.0f);
    // An ASSERT in SetUp ends the test before its body when no terrain is made.
    ASSERT_NE(terrain, 0u);
  }
  void TearDown() override {
    // Creatures go before the terrain and the base teardown. Clearing them also frees the shadow
    // state they share, as TheLastCreatureFreesWhatTheyShared shows.
    creatures.clear();
    QxTerrainDestroy(terrain, 1);
    MixCreatures::TearDown();
  }
  // A creature of the field society standing at (x, y) on the terrain (off it with onGround false).
  CGCBMixCreature& creatureAt(float x, float y, bool onGround = true) {
    // The vector owns each creature through a unique_ptr, so the returned reference stays valid
    // when later pushes reallocate the vector.
    creatures.push_back(make());
    CGCBMixCreature& creature = *creatures.back();
    EXPECT_EQ(creature.AttachToSociety(&society), 1);
    // Moves the base node in x and y only, and the snap below sets its height. Without the snap
    // the creature has no ground under it, which the no-ground tests rely on.
    QxNodeTranslate(creature.BaseNode(), x, y, 0, 0);
    if (onGround) {
      EXPECT_EQ(QxNodeSnapToTerrain(creature.BaseNode(), terrain, 0.0f, 0), kQxMoveDone);
    }
    creature.Show(1);
    return creature;
  }
  void addLight(float x, float y, float z, float strength) {
    // The fixture keeps ownership and the society gets only a raw pointer, so each light lives as
    // long as the fixture.
    lights.push_back(std::make_unique<PointLight>(x, y, z, strength));
    society.AddLight(lights.back().get());
  }
  static int visible(QxNodeHandle node) { return creature_test::nodeOf(node)->visible; }

  QxNodeHandle ground = 0;
  QxTerrainHandle terrain = 0;
  game::CSocietyExt society{0};
  std::vector<std::unique_ptr<PointLight>> lights;
  std::vector<std::unique_ptr<CGCBMixCreature>> creatures;
};

TEST_F(CreatureShadows, ALightStraightAboveGivesACentredUnstretchedBlob) {
  CGCBMixCreature& creature = creatureAt(3, -4);
  addLight(3, -4, 200, 1);
  creature.EnableShadow(1);
  // With one light in the society, enabling makes exactly one blob before any update.
  ASSERT_EQ(creature.Shadow().Blobs().size(), 1u);
  EXPECT_EQ(creature.UpdateShadow(), 1);
  const QxNodeHandle blob = creature.Shadow().Blobs()[0];
  EXPECT_EQ(visible(blob), 1);
  std::vector<float> triangles;
  // count is the number of ground triangles under the creature; the blob's first 3 x count
  // vertices copy their corners.
  const int count = game::CollectGroundTriangles(creature.BaseNode(), triangles);
  ASSERT_GT(count, 0);
  const std::vector<float> vertices = creature_test::verticesOf(blob);
  // The blob mesh has room for 96 vertices whatever count is, and only the first 3 x count are
  // filled.
  ASSERT_EQ(vertices.size(), 96u * kQxVertexFloats);
  for (int corner = 0; corner < 3 * count; ++corner) {
    const float* v = &vertices[static_cast<std::size_t>(corner) * kQxVertexFloats];
    const float* g = &triangles[static_cast<std::size_t>(corner) * 3];
    // Each corner is lifted 0.8 above the ground. Its texture coordinates are centred on the
    // creature at (3, -4), with 30 units spanning the texture, u running along y and v along x.
    // For example, ground corner (0, 0) gets u = 0.5 + (-4 - 0) / 30 = 0.3667 and v = 0.5 - (3 -
    // 0) / 30 = 0.4.
    EXPECT_FLOAT_EQ(v[2], g[2] + 0.8f);
    EXPECT_NEAR(v[6], 0.5f + (-4.0f - g[1]) / 30.0f, 1e-5f) << corner;
    EXPECT_NEAR(v[7], 0.5f - (3.0f - g[0]) / 30.0f, 1e-5f) << corner;
  }
  // The first vertex past the filled ones keeps zero texture coordinates.
  const float* past = &vertices[static_cast<std::size_t>(3 * count) * kQxVertexFloats];
  EXPECT_EQ(past[6], 0.0f);
  EXPECT_EQ(past[7], 0.0f);
  const Colours colours = coloursOf(blob);
  EXPECT_NEAR(colours.ambient[0], 0.2f, 1e-5f) << "0.4 / (2 x 1 x 1)";
  EXPECT_NEAR(colours.emissive[0], 0.4f, 1e-5f);
}

TEST_F(CreatureShadows, FurtherLightsGetDimmerStretchedBlobsUpToTheLimit) {
  CGCBMixCreature& creature = creatureAt(0, 0);
  // Blob 0 belongs to the light overhead, since its 0.4 emissive matches the single-light test;
  // blob 1 belongs to the light 50 units off to the side.
  addLight(0, 0, 100, 2);
  addLight(50, 0, 100, 1);
  creature.EnableShadow(1);
  creature.UpdateShadow();
  ASSERT_EQ(creature.Shadow().Blobs().size(), 2u);
  const QxNodeHandle second = creature.Shadow().Blobs()[1];
  EXPECT_EQ(visible(second), 1);
  // Stretch is the horizontal distance over the light's height less 32, plus one: 50 / 68 + 1 ≈
  // 1.735. The ambient checked below is then 0.24 / (2 x 1.735²) ≈ 0.0399.
  const float stretch = 50.0f / (100.0f - 32.0f) + 1.0f;
  const Colours colours = coloursOf(second);
  EXPECT_NEAR(colours.emissive[0], 0.24f, 1e-5f);
  EXPECT_NEAR(colours.ambient[0], 0.24f / (2.0f * stretch * stretch), 1e-5f);
  EXPECT_NEAR(colours.diffuse[1], 0.24f / (2.0f * stretch * stretch), 1e-5f);
  EXPECT_NEAR(coloursOf(creature.Shadow().Blobs()[0]).emissive[0], 0.4f, 1e-5f) << "each blob its own material";

  // With the society's value set to 1, only the first blob stays visible after the next update.
  society.SetIntValue(1);
  creature.UpdateShadow();
  EXPECT_EQ(visible(second), 0) << "beyond the limit";
  // Disabling hides the blobs at once, without another UpdateShadow.
  creature.EnableShadow(0);
  EXPECT_EQ(visible(creature.Shadow().Blobs()[0]), 0);
}

TEST_F(CreatureShadows, NoGroundHidesTheBlob) {
  // Left unsnapped, the creature has no ground triangles under it, so even after an update its
  // blob stays hidden.
  CGCBMixCreature& creature = creatureAt(0, 0, false);
  addLight(0, 0, 100, 1);
  creature.EnableShadow(1);
  creature.UpdateShadow();
  EXPECT_EQ(visible(creature.Shadow().Blobs()[0]), 0);
}

TEST_F(CreatureShadows, TexturePoolEntriesRenderByTheirIndexAndAreReused) {
  CGCBMixCreature& first = creatureAt(0, 0);
  CGCBMixCreature& second = creatureAt(5, 5);
  addLight(0, 0, 300, 1);
  for (CGCBMixCreature* creature : {&first, &second}) {
    creature->EnableShadow(1);
    // Switching to texture mode succeeds and hides the blob until a pool entry is handed out.
    ASSERT_EQ(creature->SetShadowMode(kTextureMode), 1);
    EXPECT_EQ(visible(creature->Shadow().Blobs()[0]), 0);
  }
  // In every round the first creature updates before the second, so it takes pool entry 0 and the
  // second takes entry 1.
  for (int update = 0; update < 4; ++update) {
    EXPECT_EQ(first.UpdateShadow(), 1);
    EXPECT_EQ(second.UpdateShadow(), 1);
  }
  // Entry 0 gets a 256-wide render texture and entry 1 a 128-wide one, each named after its index.
  const game::ShadowTextureEntry* large = first.Shadow().Entry();
  const game::ShadowTextureEntry* small = second.Shadow().Entry();
  ASSERT_NE(large, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(large->index, 0);
  EXPECT_EQ(textureOf(large->material).width, 256);
  EXPECT_STREQ(textureOf(large->material).name, "_ShadowRT000");
  EXPECT_EQ(first.Shadow().Renders(), 4) << "entry 0 renders on every update";
  EXPECT_EQ(small->index, 1);
  EXPECT_EQ(textureOf(small->material).width, 128);
  EXPECT_STREQ(textureOf(small->material).name, "_ShadowRT001");
  EXPECT_EQ(second.Shadow().Renders(), 2) << "the others on every second update";
  EXPECT_EQ(visible(large->node), 1);
  const std::vector<float> patch = creature_test::verticesOf(large->node);
  EXPECT_FLOAT_EQ(patch[2], 0.8f) << "laid on the ground";

  // The handle is kept before the release so it can be compared once the entry has moved to
  // another creature.
  const QxNodeHandle largeNode = large->node;
  // Disabling gives the entry back to the pool and hides its patch node.
  first.EnableShadow(0);
  EXPECT_EQ(first.Shadow().Entry(), nullptr);
  EXPECT_EQ(visible(largeNode), 0);
  CGCBMixCreature& third = creatureAt(-5, 5);
  third.EnableShadow(1);
  third.SetShadowMode(kTextureMode);
  third.UpdateShadow();
  ASSERT_EQ(third.Shadow().Entry(), large) << "the released entry, handed out again";
  EXPECT_EQ(large->node, largeNode);
  EXPECT_STREQ(textureOf(large->material).name, "_ShadowRT000");
  // The pool stays at two entries: the third creature reused the freed entry rather than making a
  // new one.
  EXPECT_EQ(game::ShadowShared::Current()->pool.Size(), 2);
}

TEST_F(CreatureShadows, NoGroundGivesTheTextureBackAndStopsTrying) {
  CGCBMixCreature& creature = creatureAt(0, 0, false);
  creature.EnableShadow(1);
  creature.SetShadowMode(kTextureMode);
  // With no ground in texture mode, the update fails, the creature keeps no entry and the shadow
  // is marked failed. Later updates then fail without trying again.
  EXPECT_EQ(creature.UpdateShadow(), 0);
  EXPECT_TRUE(creature.Shadow().Failed());
  EXPECT_EQ(creature.Shadow().Entry(), nullptr);
  EXPECT_EQ(creature.UpdateShadow(), 0);
  // Changing the mode clears the failed mark.
  creature.SetShadowMode(2);
  EXPECT_FALSE(creature.Shadow().Failed());
}

// A fading or vanished creature leaves no full dark shadow: every blob, and a texture patch
// handed on to another creature, takes the creature's transparency (an opaque creature's
// patches stay at their own 0.99).
TEST_F(CreatureShadows, TheShadowsFollowTheCreaturesTransparency) {
  CGCBMixCreature& creature = creatureAt(0, 0);
  addLight(0, 0, 100, 2);
  addLight(50, 0, 100, 1);
  creature.EnableShadow(1);
  // Runs one update and then reads each blob's opacity, so the values reflect the transparency at
  // that update.
  auto blobOpacities = [&] {
    creature.UpdateShadow();
    std::vector<float> opacities;
    for (QxNodeHandle blob : creature.Shadow().Blobs()) opacities.push_back(creature_test::nodeOf(blob)->options.opacity);
    return opacities;
  };
  creature.SetTransparency(0.5f);
  EXPECT_EQ(blobOpacities(), std::vector<float>({0.5f, 0.5f})) << "the second blob is made after the change";
  creature.SetTransparency(1.0f);
  // A transparency of 1.0 gives blobs an opacity of 0.99, not 1.0.
  EXPECT_EQ(blobOpacities(), std::vector<float>({0.99f, 0.99f}));
  creature.SetTransparency(0.0f);  // an enemy that lost its target
  EXPECT_EQ(blobOpacities(), std::vector<float>({0.0f, 0.0f}));

  // Fade mode 2 with step 0.25 leaves 0.75 after one fade update; mode 1 then leaves 0.5 after
  // two. The blobs pick up each value on the next shadow update.
  creature.SetFadeMode(2, 0.25f);
  creature.UpdateFade(1);
  EXPECT_EQ(blobOpacities(), std::vector<float>({0.75f, 0.75f}));
  creature.SetFadeMode(1, 0.25f);
  creature.UpdateFade(2);
  EXPECT_EQ(blobOpacities(), std::vector<float>({0.5f, 0.5f}));

  // The texture patch one creature leaves takes the next one's opacity.
  CGCBMixCreature& faded = creatureAt(5, 5);
  // Both holders get the mode before being enabled. faded updates first, so it is the one that
  // takes a patch.
  for (CGCBMixCreature* holder : {&faded, &creature}) {
    holder->SetShadowMode(kTextureMode);
    holder->EnableShadow(1);
  }
  faded.SetTransparency(0.3f);
  faded.UpdateShadow();
  ASSERT_NE(faded.Shadow().Entry(), nullptr);
  const QxNodeHandle patch = faded.Shadow().Entry()->node;
  EXPECT_FLOAT_EQ(creature_test::nodeOf(patch)->options.opacity, 0.3f);
  // faded gives its entry back. creature, still at 0.5 from the fades above, takes the same node
  // on its next update and sets the patch opacity to its own value.
  faded.EnableShadow(0);
  creature.UpdateShadow();
  ASSERT_NE(creature.Shadow().Entry(), nullptr);
  ASSERT_EQ(creature.Shadow().Entry()->node, patch);
  EXPECT_FLOAT_EQ(creature_test::nodeOf(patch)->options.opacity, 0.5f);
}

TEST_F(CreatureShadows, TheLastCreatureFreesWhatTheyShared) {
  CGCBMixCreature& creature = creatureAt(0, 0);
  creature.EnableShadow(1);
  creature.SetShadowMode(kTextureMode);
  creature.UpdateShadow();
  ASSERT_NE(game::ShadowShared::Current(), nullptr);
  // Destroying the only creature drops the shared shadow state, after which Current() returns
  // null.
  creatures.clear();
  EXPECT_EQ(game::ShadowShared::Current(), nullptr);
}

// A started software-path engine in a scratch folder holding the walker and the blob shadow's
// texture, with a flat square of ground as its terrain.
class CreatureShadowsOnSoftware : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    // The walker model that CreatureAt loads.
    folder.write("creature/walker.MCB", formats::mcbBinary(mcb_sample::walker(), {}));
    // "shadow1": black (no shadow) round a white disc of radius 12 in 32 x 32.
    formats::Picture picture;
    picture.width = picture.height = 32;
    picture.palette = {0, 0, 0, 0, 255, 255, 255, 0};
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Pixel centres are measured from 15.5, the middle of 32 pixels. Inside radius 12 (144 =
        // 12²) a pixel takes palette index 1.
        const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
        picture.pixels.push_back(dx * dx + dy * dy < 144.0f ? 1 : 0);
      }
    folder.write("texture/shadow1.bmp", formats::bmpImage(picture));
    // Texture lookups now go to the folder just written, where shadow1.bmp sits.
    QxDirSetTexture("texture");
  }
  void TearDown() override {
    // There is a terrain only if the test called MakeGround.
    if (terrain) QxTerrainDestroy(terrain, 1);
  }
  // The ground: size x size units round the origin in two by two cells.
  void MakeGround(float size) {
    ground = game::CreateGridMesh(3, 3, size, size, nullptr, 0, 0);
    terrain = QxTerrainCreate(ground, 20.0f, 30.0f);
    ASSERT_NE(terrain, 0u);
  }
  std::unique_ptr<CGCBMixCreature> CreatureAt(float x, float y) {
    // Loads walker.MCB from the creature folder; this creature is not attached to any society.
    auto creature = std::make_unique<CGCBMixCreature>("walker.MCB", 1, "creature");
    QxNodeTranslate(creature->BaseNode(), x, y, 0, 0);
    EXPECT_EQ(QxNodeSnapToTerrain(creature->BaseNode(), terrain, 0.0f, 0), kQxMoveDone);
    creature->Show(1);
    return creature;
  }

  // Declared before engine, so the software renderer is selected before the session starts and
  // restored only after the session ends, since members are destroyed in reverse order.
  struct Software {
    Software() { QxEngineSelectRenderer(0); }
    ~Software() { QxEngineSelectRenderer(1); }
  } software;
  testing_support::EngineSession engine;
  testing_support::TempFolder folder{true};
  QxNodeHandle ground = 0;
  QxTerrainHandle terrain = 0;
};

// On the software rasteriser there are no render textures: no texture shadow and no patch.
TEST_F(CreatureShadowsOnSoftware, NoTextureShadowAndNoPatch) {
  MakeGround(40.0f);
  const std::unique_ptr<CGCBMixCreature> creature = CreatureAt(0, 0);
  creature->EnableShadow(1);
  creature->SetShadowMode(kTextureMode);
  // Texture mode fails on this renderer, the shadow is marked failed and no entry is kept.
  EXPECT_EQ(creature->UpdateShadow(), 0);
  EXPECT_TRUE(creature->Shadow().Failed());
  EXPECT_EQ(creature->Shadow().Entry(), nullptr);
  const game::ShadowShared* shared = game::ShadowShared::Current();
  ASSERT_NE(shared, nullptr);
  // The pool still made one entry, but with material handle 0 and a hidden patch, and nothing is
  // rendered into it.
  ASSERT_EQ(shared->pool.Size(), 1);
  EXPECT_EQ(shared->pool.At(0)->material, 0u);
  EXPECT_EQ(creature_test::nodeOf(shared->pool.At(0)->node)->visible, 0) << "no untextured patch";
  EXPECT_EQ(creature->Shadow().Renders(), 0);
}

// The blob lies over whole ground triangles far larger than itself. The software path, which
// does not blend, leaves the texture's black out and clamps the texture as the patch asks: one
// blob under the creature, and the ground round it untouched.
TEST_F(CreatureShadowsOnSoftware, TheBlobShadowIsOneBlobUnderTheCreature) {
  // 400 units across, so the ground reaches well past the blob on every side.
  MakeGround(400.0f);
  QxNodeSetRenderOption(ground, 18, 0);
  const float white[3] = {1, 1, 1};
  // White ambient and diffuse give the bare ground one colour, which any shadow pixel differs
  // from.
  QxMaterialSetColors(creature_test::materialsOf(ground).at(0), white, white, nullptr, nullptr);
  const std::unique_ptr<CGCBMixCreature> creature = CreatureAt(10, -20);
  creature->EnableShadow(1);
  ASSERT_EQ(creature->UpdateShadow(), 1);
  const QxNodeHandle blob = creature->Shadow().Blobs().at(0);
  ASSERT_EQ(creature_test::nodeOf(blob)->options.stageAddress[0], 2);

  // From 300 above, looking down, 90 degrees across: about 1.07 pixels a unit, the ground from
  // 107 to 533 across and from 27 to 453 down, the creature at (331, 261). The blob's square is
  // 60 units across, its disc 22; with the texture repeated, discs would lie every 60 units
  // over the ground.
  const QxNodeHandle camera = QxCameraCreate(0, 640.0f / 480.0f, 50.0f, 0.86f, 1.0f, 1000.0f);
  QxCameraSetFieldOfView(camera, 640.0f / 480.0f, 90.0f);
  QxNodeTranslate(camera, 0, 0, 300, 0);
  QxViewportSetCamera(0, camera);
  QxViewportRender(0, 1, 1);
  // (150, 420) is about 159 units left of the origin and 169 below it: on the ground, far from the
  // blob.
  const std::uint32_t bare = g_world->back->pixelAt(150, 420);
  int underCreature = 0, roundIt = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // Distance in units from the creature's pixel (331, 261), which is 10 x 1.067 ≈ 10.7 right
      // of 320 and 20 x 1.067 ≈ 21.3 below 240.
      const float dx = static_cast<float>(x - 331), dy = static_cast<float>(y - 261);
      const float distance = std::sqrt(dx * dx + dy * dy) / 1.067f;  // in units
      const bool shaded = g_world->back->pixelAt(x, y) != bare;
      // The 3 to 9 unit ring lies inside the disc. The 16 to 100 unit ring lies outside it, where
      // a repeating texture would draw more discs.
      if (distance > 3 && distance < 9) underCreature += shaded;
      if (distance > 16 && distance < 100) roundIt += shaded;
    }
  EXPECT_GT(underCreature, 100) << "half of the disc's pixels there, as a checkerboard";
  EXPECT_EQ(roundIt, 0);
}

}  // namespace
