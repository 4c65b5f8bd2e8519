// Billboards: size, their own material with animated frames, and its end with the node.
#include "engine/assets/texture_fixture.h"
#include "engine/core/pools.h"
#include "engine/render/material.h"
#include "engine/render/qx_render.h"
#include "engine/scene/node.h"

namespace {

// The helpers go from a node handle to its billboard payload, then to the material the payload
// names by slot number, made into a material handle by OR-ing in the material kind.
class Billboards : public texture_test::TextureSession {
 protected:
  static QxBillboardPayload& payloadOf(QxNodeHandle node) { return *QxNodeBillboard(QxNodeResolve(node)); }
  static QxMaterial* materialOf(QxNodeHandle node) {
    return QxMaterialLookup(static_cast<QxHandle>(payloadOf(node).material) | kQxKindMaterial);
  }
};

TEST_F(Billboards, ABillboardIsSizedAndShowsItsTexture) {
  writeLbt("glow", 8, 8);
  // A 4 x 2 billboard is stored as half sizes, 2 and 1.
  const QxNodeHandle node = QxBillboardCreate(0, "glow", 0, 4.0f, 2.0f, 0, 0, 0, 0);
  ASSERT_NE(node, 0u);
  EXPECT_EQ(QxNodeResolve(node)->type, static_cast<std::uint32_t>(QX_NODE_BILLBOARD));
  EXPECT_EQ(payloadOf(node).halfWidth, 2.0f);
  EXPECT_EQ(payloadOf(node).halfHeight, 1.0f);
  EXPECT_EQ(QxNodeResolve(node)->options.stageAddress[0], 2) << "clamped at the edges";
  const QxMaterial* material = materialOf(node);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->first, QxTextureFind("glow"));
  EXPECT_EQ(material->ambient[0], 0.7f);
  EXPECT_EQ(material->emissive[0], 1.0f);
  EXPECT_EQ(QxNodeGetMaterial(node), static_cast<QxHandle>(material->slot) | kQxKindMaterial);
}

TEST_F(Billboards, FramesAreChosenAndStepped) {
  for (const char* name : {"spark00", "spark01", "spark02"}) writeLbt(name, 4, 4);
  // With a frame count of 3, the name "spark" is followed by two-digit numbers, 00 to 02, to find
  // each frame's texture.
  const QxNodeHandle node = QxBillboardCreate(0, "spark", 3, 1.0f, 1.0f, 0, 0, 0, 0);
  QxMaterial* material = materialOf(node);
  ASSERT_NE(material, nullptr);
  ASSERT_EQ(material->frameCount, 3);
  QxBillboardSetFrame(node, 2);
  EXPECT_EQ(material->current, QxTextureFind("spark02"));
  // Frame 3 is past the last one, so the material is left with no current texture.
  QxBillboardSetFrame(node, 3);
  EXPECT_EQ(material->current, nullptr) << "past the last frame";
  EXPECT_EQ(QxBillboardNextFrame(node, 0, 0), 1);
  EXPECT_EQ(material->current, QxTextureFind("spark00"));
  EXPECT_EQ(QxBillboardNextFrame(node, 4, 1), 1);
  EXPECT_EQ(material->current, QxTextureFind("spark00")) << "mode 1 wraps";
  // A node that is not a billboard, such as a box, makes the step return 0.
  EXPECT_EQ(QxBillboardNextFrame(QxBoxCreate(0, nullptr), 1, 1), 0);
}

TEST_F(Billboards, ANewImageReplacesTheMaterialAndTheNodeTakesItsMaterialAlong) {
  writeLbt("glow", 4, 4);
  writeLbt("dust", 4, 4);
  const QxNodeHandle node = QxBillboardCreate(0, "glow", 0, 1.0f, 1.0f, 0, 0, 0, 0);
  // A null name keeps the material and only resizes: height 8 gives half height 4.
  QxBillboardSetImage(node, nullptr, 0, 6.0f, 8.0f, 0, 0, 0, 0);
  EXPECT_EQ(payloadOf(node).halfHeight, 4.0f);
  EXPECT_EQ(materialOf(node)->first, QxTextureFind("glow")) << "no name: only the size changes";
  QxNodeSetRenderOption(node, 10, 1);
  QxNodeBegin(QX_NODE_GROUP);
  // Naming a new image builds a new material and clamps the billboard again. The group begun above
  // must keep its own setting.
  QxBillboardSetImage(node, "dust", 0, 6.0f, 8.0f, 0, 0, 0, 0);
  EXPECT_EQ(QxNodeResolve(node)->options.stageAddress[0], 2) << "the billboard itself is clamped";
  EXPECT_EQ(QxNodeResolve(0)->options.stageAddress[0], 1) << "not the node under construction";
  QxNodeCreate(0);
  // Once the group is finished, only one material is live, so the old one was freed when the new
  // image was set.
  EXPECT_EQ(g_materials.live, 1);
  // Passing -2 with the billboard's own material handle leaves that material in place.
  QxNodeSetMaterial(node, static_cast<QxHandle>(-2), QxNodeGetMaterial(node));
  ASSERT_NE(materialOf(node), nullptr) << "giving a billboard its own material keeps it";
  EXPECT_EQ(QxTextureFind("glow"), nullptr) << "the old material's texture went with it";
  EXPECT_EQ(materialOf(node)->first, QxTextureFind("dust"));
  // The instance owns a cloned material, and both clones share the dust texture, hence a reference
  // count of 2.
  const QxNodeHandle copy = QxNodeInstance(node);
  ASSERT_NE(copy, 0u);
  EXPECT_NE(payloadOf(copy).material, payloadOf(node).material) << "instances own a clone";
  EXPECT_EQ(QxTextureFind("dust")->refCount, 2);
  QxNodeDestroy(node);
  EXPECT_EQ(QxTextureFind("dust")->refCount, 1);
  // Passing -2 with 0 removes the material, so the payload records -1 and no material or texture
  // remains.
  QxNodeSetMaterial(copy, static_cast<QxHandle>(-2), 0);
  EXPECT_EQ(payloadOf(copy).material, -1);
  EXPECT_EQ(g_materials.live, 0);
  EXPECT_EQ(QxTextureCount(), 0);
}

TEST_F(Billboards, AMissingTextureLeavesTheBillboardWithoutFrames) {
  // Even with no texture file found, the billboard and its material are created, with zero frames.
  const QxNodeHandle node = QxBillboardCreate(0, "nothing", 2, 1.0f, 1.0f, 0, 0, 0, 0);
  ASSERT_NE(node, 0u);
  const QxMaterial* material = materialOf(node);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->frameCount, 0);
  QxNodeBegin(QX_NODE_GROUP);
  EXPECT_EQ(QxBillboardCreate(0, "nothing", 0, 1.0f, 1.0f, 0, 0, 0, 0), 0u) << "another node is being built";
}

}  // namespace
