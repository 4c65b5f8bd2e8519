// Render textures on the 3D device: making the texture a render target and drawing silhouettes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/qx_render.h"
#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "soft_pass_fixture.h"

namespace {

const float kGrey[3] = {0.5f, 0.5f, 0.5f};

// Each test starts an engine session and makes a camera node whose field of view is set before any
// pass draws through it.
class RenderTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    camera = QxCameraCreate(0, 1.0f, 50.0f, 0.86f, 1.0f, 100.0f);
    QxCameraSetFieldOfView(camera, 1.0f, 90.0f);
  }

  // Creates a side-by-side render texture named "silhouette" and expects preparation to return 1;
  // the handle is returned even when that fails, so the later checks fail too.
  static QxHandle Prepared(int side) {
    const QxHandle material =
        QxMaterialCreateRenderTexture(kGrey, kGrey, kGrey, kGrey, 10.0f, "silhouette", side, side);
    EXPECT_EQ(QxMaterialPrepareRenderTarget(material), 1);
    return material;
  }
  // Dereferences the lookup's texture pointer unchecked, so only handles of live materials may be
  // passed.
  static QxTextureRecord& TextureOf(QxHandle material) { return *QxMaterialLookup(material)->first; }
  static std::uint32_t Texel(QxHandle material, int x, int y) {
    return TextureOf(material).device.front()->surface().pixelAt(x, y);
  }
  // Counts the nonzero pixels of the first device surface over width by height; 0 counts as unlit.
  static int CountLit(QxHandle material) {
    const QxTextureRecord& texture = TextureOf(material);
    int lit = 0;
    for (int y = 0; y < texture.height; ++y)
      for (int x = 0; x < texture.width; ++x) lit += texture.device.front()->surface().pixelAt(x, y) != 0;
    return lit;
  }

  testing_support::EngineSession engine;
  QxNodeHandle camera = 0;
};

TEST_F(RenderTextures, ARenderTextureIsPreparedOnceItIsLargeEnough) {
  const QxHandle material = QxMaterialCreateRenderTexture(kGrey, kGrey, kGrey, kGrey, 10.0f, "mirror", 64, 64);
  ASSERT_NE(material, 0u);
  // The record is held by reference, so the later checks see the renderTarget flag that
  // preparation sets.
  QxTextureRecord& texture = TextureOf(material);
  EXPECT_STREQ(texture.name, "mirror");
  EXPECT_EQ(texture.refCount, 1);
  EXPECT_EQ(texture.renderTarget, 0);
  EXPECT_EQ(QxMaterialPrepareRenderTarget(material), 1);
  EXPECT_EQ(texture.renderTarget, 1);
  ASSERT_FALSE(texture.device.empty());
  EXPECT_TRUE(texture.device.front()->surface().renderTarget3d());
  EXPECT_EQ(QxMaterialPrepareRenderTarget(material), 1);  // already one

  // At 16 by 16 preparation returns 0 while 64 by 64 succeeds.
  const QxHandle small = QxMaterialCreateRenderTexture(kGrey, kGrey, kGrey, kGrey, 10.0f, "small", 16, 16);
  EXPECT_EQ(QxMaterialPrepareRenderTarget(small), 0);
  const QxHandle plain = QxMaterialCreate(kGrey, kGrey, kGrey, kGrey, 10.0f, nullptr, 0, 0, 0, 0, 0);
  EXPECT_EQ(QxMaterialPrepareRenderTarget(plain), 0);  // not a render texture
}

TEST_F(RenderTextures, MeshesAreDrawnAsSilhouettesInsideTheBorder) {
  const QxHandle material = Prepared(64);
  // The quad covers the whole view, so every pixel inside the border is lit.
  const QxNodeHandle quad = soft_pass_test::SoftPass::Quad(0, 0, -10, 30);  // wider than the view
  EXPECT_EQ(QxMaterialRenderToTexture(&quad, 1, material, camera, 1, 1), 1);
  EXPECT_NE(Texel(material, 32, 32), 0u);
  // (2, 2) is the first pixel inside the border.
  EXPECT_NE(Texel(material, 2, 2), 0u);
  EXPECT_EQ(Texel(material, 1, 32), 0u);  // the 2-pixel border stays black
  EXPECT_EQ(Texel(material, 62, 32), 0u);
  // 60 * 60 is 64 pixels each way less two border pixels on each side.
  EXPECT_EQ(CountLit(material), 60 * 60);
}

TEST_F(RenderTextures, ClearingIsOptionalAndOnlyTriangleMeshesAreDrawn) {
  const QxHandle material = Prepared(64);
  const QxNodeHandle left = soft_pass_test::SoftPass::Quad(-5, 0, -10, 2);
  const QxNodeHandle right = soft_pass_test::SoftPass::Quad(5, 0, -10, 2);
  ASSERT_EQ(QxMaterialRenderToTexture(&left, 1, material, camera, 1, 1), 1);
  const int one = CountLit(material);
  EXPECT_GT(one, 0);
  // The last argument 0 skips clearing. The quads at x = -5 and 5 have the same size and do not
  // overlap, so the lit count doubles.
  ASSERT_EQ(QxMaterialRenderToTexture(&right, 1, material, camera, 1, 0), 1);
  EXPECT_EQ(CountLit(material), 2 * one);  // the first silhouette stays
  // Clearing first leaves only the right quad, which lights as many pixels as the left did alone.
  ASSERT_EQ(QxMaterialRenderToTexture(&right, 1, material, camera, 1, 1), 1);
  EXPECT_EQ(CountLit(material), one);

  const float ends[6] = {-1, 0, -10, 1, 0, -10};
  QxMeshAddLine(left, ends, nullptr, static_cast<QxHandle>(-1));  // now holds a kind-2 record
  // Once the node also holds the line record it draws nothing, so the whole node is skipped.
  ASSERT_EQ(QxMaterialRenderToTexture(&left, 1, material, camera, 1, 1), 1);
  EXPECT_EQ(CountLit(material), 0);
}

TEST_F(RenderTextures, TheCallsRefuseWhatTheyCannotDraw) {
  const QxHandle material = Prepared(64);
  const QxNodeHandle quad = soft_pass_test::SoftPass::Quad(0, 0, -10, 2);
  EXPECT_EQ(QxMaterialRenderToTexture(&quad, 1, material, camera, 0, 1), 0);  // mode other than 1
  // A count of 0 and a null node list are both refused.
  EXPECT_EQ(QxMaterialRenderToTexture(&quad, 0, material, camera, 1, 1), 0);
  EXPECT_EQ(QxMaterialRenderToTexture(nullptr, 1, material, camera, 1, 1), 0);
  EXPECT_EQ(QxMaterialRenderToTexture(&quad, 1, material, quad, 1, 1), 0);  // no camera
  const QxHandle plain = QxMaterialCreate(kGrey, kGrey, kGrey, kGrey, 10.0f, nullptr, 0, 0, 0, 0, 0);
  EXPECT_EQ(QxMaterialRenderToTexture(&quad, 1, plain, camera, 1, 1), 0);
  // None of the refused calls changed the texture.
  EXPECT_EQ(CountLit(material), 0);
  // The back surface is the device's target again after a pass.
  ASSERT_EQ(QxMaterialRenderToTexture(&quad, 1, material, camera, 1, 1), 1);
  // Compared by address, so the device's target must be the world's back surface object itself.
  EXPECT_EQ(&g_world->device->renderTarget(), g_world->back.get());
}

TEST_F(RenderTextures, AFullTextureTableLeavesNoMaterialBehind) {
  while (QxTextureCount() < kQxTextureTableSize) ASSERT_NE(QxTextureCreateBlank(8, 8, 0, 0, 0, 0), nullptr);
  const int materials = g_materials.live;
  EXPECT_EQ(QxMaterialCreateRenderTexture(kGrey, kGrey, kGrey, kGrey, 10.0f, "full", 64, 64), 0u);
  // The failed creation leaves the count of live materials unchanged.
  EXPECT_EQ(g_materials.live, materials);
}

TEST(RenderTexturesOnSoftware, ThereAreNone) {
  // Software rendering is chosen before the session starts. With it, creating a render texture
  // returns 0.
  soft_pass_test::SoftwareRendering software;
  testing_support::EngineSession engine;
  ASSERT_TRUE(engine.started);
  EXPECT_EQ(QxMaterialCreateRenderTexture(kGrey, kGrey, kGrey, kGrey, 10.0f, "none", 64, 64), 0u);
}

}  // namespace
