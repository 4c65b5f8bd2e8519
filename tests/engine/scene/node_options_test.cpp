/*
 * Tests that per-node render options, fill mode, culling, visibility and opacity reach the right
 * fields of scene nodes through the engine's public setters, reading each result back through
 * nodeOf. Every test runs in the Scene fixture, so a started engine and the global world and
 * display state are there to read and change. Opacity changes also reorder the world's draw list,
 * and drawList rebuilds that order after each change so whole sequences can be compared. The
 * winding tests read a mesh's raw primitive words back through QxMeshGetFaces and check how
 * two-sided and winding requests rewrite them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/display_state.h"
#include "engine/core/world.h"
#include "scene_fixture.h"

namespace {

using scene_test::createMesh;
using scene_test::emptyMesh;
using scene_test::MeshShape;
using scene_test::nodeOf;
using scene_test::Scene;
using scene_test::triangle;

// A root-level box with no extra data; box nodes sit in the draw list, which the opacity tests
// depend on.
QxNodeHandle box() { return QxBoxCreate(0, nullptr); }

// Follows drawNext from drawList->first until a null link, giving the current draw order as a
// vector that EXPECT_EQ can compare in one step.
std::vector<QxNode*> drawList() {
  std::vector<QxNode*> out;
  for (QxNode* node = g_world->drawList->first; node; node = node->drawNext) out.push_back(node);
  return out;
}

TEST_F(Scene, RenderOptionsStoreTheirWords) {
  // Each case pairs an option number and value with a pointer to the QxRenderOptions field it must
  // land in and the value expected there.
  struct Case {
    int option;
    int value;
    int QxRenderOptions::*word;
    int stored;
  };
  const Case cases[] = {
      {1, 0, &QxRenderOptions::zTest, 0},        {2, 0, &QxRenderOptions::perspective, 0},
      {3, 0, &QxRenderOptions::filter, 0},       {4, 0, &QxRenderOptions::fog, 0},
      {6, 0, &QxRenderOptions::shading, 0},      {7, 0, &QxRenderOptions::dither, 0},
      {8, 1, &QxRenderOptions::antialias, 1},    {9, 1, &QxRenderOptions::specular, 1},
      {18, 0, &QxRenderOptions::lighting, 0},    {19, 0, &QxRenderOptions::zWrite, 0},
      {22, 9, &QxRenderOptions::blendSource, 9}, {23, 4, &QxRenderOptions::blendDest, 4},
  };
  for (const Case& c : cases) {
    // A fresh box per case keeps an earlier option from hiding or faking the effect of the one
    // under test.
    const QxNodeHandle node = box();
    QxNodeSetRenderOption(node, c.option, c.value);
    // options.*c.word reads whichever field the case names, so one loop covers all twelve options.
    EXPECT_EQ(nodeOf(node)->options.*c.word, c.stored) << "option " << c.option;
  }
}

TEST_F(Scene, TextureStageAddressModes) {
  const QxNodeHandle node = box();
  QxNodeSetRenderOption(node, 10, 2);
  EXPECT_EQ(nodeOf(node)->options.stageAddress[0], 2);
  QxNodeSetRenderOption(node, 10, 7);  // neither wrap nor clamp
  // The unrecognised mode is stored as 1 and does not leave the earlier 2 in place.
  EXPECT_EQ(nodeOf(node)->options.stageAddress[0], 1);
  // g_display is global, so the stage count is saved and restored; otherwise later tests would see
  // a device with two stages.
  const int stages = g_display.stageCount;
  g_display.stageCount = 2;
  QxNodeSetRenderOption(node, 11, 2);
  QxNodeSetRenderOption(node, 12, 2);  // a stage the device does not have
  g_display.stageCount = stages;
  // With two stages, option 11 reaches stage 1 while option 12 is ignored and stage 2 still reads
  // 1.
  EXPECT_EQ(nodeOf(node)->options.stageAddress[1], 2);
  EXPECT_EQ(nodeOf(node)->options.stageAddress[2], 1);

  // Options outside 1-23 change nothing.
  const QxRenderOptions before = nodeOf(node)->options;
  QxNodeSetRenderOption(node, 0, 5);
  QxNodeSetRenderOption(node, 24, 5);
  // memcmp compares the whole struct byte for byte, so a stray write by option 0 or 24 to any
  // field shows up.
  EXPECT_EQ(std::memcmp(&before, &nodeOf(node)->options, sizeof before), 0);
}

TEST_F(Scene, TwoSidedAndWindingRewriteTheTriangles) {
  MeshShape shape;
  shape.frames = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}};
  // A 6-word triangle {kind, material, two-sided, a, b, c} followed by a 5-word pairs record;
  // list() copies exactly these 6 + 5 = 11 words.
  shape.primitives = {triangle(-1, 0, 1, 2), {kQxPrimitivePairs, -1, 1, 0, 2}};
  const QxNodeHandle mesh = createMesh(shape);
  int count = 0;
  // words points into the mesh's own primitive storage, so list() sees each later rewrite without
  // fetching the faces again.
  const std::int32_t* words = QxMeshGetFaces(mesh, &count);
  const auto list = [&] { return std::vector<std::int32_t>(words, words + 11); };

  // Option 20 sets the triangle's two-sided word (index 2) to 1; the pairs record, whose third
  // word is already 1, reads the same.
  QxNodeSetRenderOption(mesh, 20, 1);
  EXPECT_EQ(list(), (std::vector<std::int32_t>{1, -1, 1, 0, 1, 2, 2, -1, 1, 0, 2}));
  QxNodeSetRenderOption(mesh, 21, 0);  // already the stored winding
  EXPECT_EQ(list(), (std::vector<std::int32_t>{1, -1, 1, 0, 1, 2, 2, -1, 1, 0, 2}));
  // Reversing the winding swaps the triangle's first and last vertex, 0,1,2 becoming 2,1,0, while
  // the pairs record is left as it is.
  QxNodeSetRenderOption(mesh, 21, 1);
  EXPECT_EQ(list(), (std::vector<std::int32_t>{1, -1, 1, 2, 1, 0, 2, -1, 1, 0, 2}));
  QxNodeSetRenderOption(mesh, 21, 1);  // once only
  // Index 3 still holding 2 shows that asking again for the stored winding does not swap the
  // vertices back.
  EXPECT_EQ(list()[3], 2);
  EXPECT_EQ(nodeOf(mesh)->options.winding, 1);

  // Other node types have no triangles and keep their winding state.
  const QxNodeHandle other = box();
  QxNodeSetRenderOption(other, 21, 1);
  EXPECT_EQ(nodeOf(other)->options.winding, 0);
}

TEST_F(Scene, AdditiveBlendingOption) {
  const QxNodeHandle node = box();
  // Option 5 sets both blend words and the opacity byte together; switching it off restores 5, 6
  // and 255, not the values before it was switched on.
  QxNodeSetRenderOption(node, 5, 1);
  EXPECT_EQ(nodeOf(node)->options.blendSource, 2);
  EXPECT_EQ(nodeOf(node)->options.blendDest, 2);
  EXPECT_EQ(nodeOf(node)->options.opacityByte, 127);
  QxNodeSetRenderOption(node, 5, 0);
  EXPECT_EQ(nodeOf(node)->options.blendSource, 5);
  EXPECT_EQ(nodeOf(node)->options.blendDest, 6);
  EXPECT_EQ(nodeOf(node)->options.opacityByte, 255);
}

TEST_F(Scene, FillModeCullingAndVisibility) {
  const QxNodeHandle node = box();
  QxNodeSetFillMode(node, 2);
  QxNodeSetCulling(node, 0);
  QxNodeSetVisible(node, 0);
  EXPECT_EQ(nodeOf(node)->drawMode, 2);
  EXPECT_EQ(nodeOf(node)->cullTest, 0);
  EXPECT_EQ(nodeOf(node)->visible, 0);
}

TEST_F(Scene, OpacityMovesNodesBetweenTheOpaqueAndTranslucentParts) {
  const QxNodeHandle a = box();
  const QxNodeHandle b = box();
  const QxNodeHandle c = box();
  // Each opaque box is put at the head of the list, so creation order a, b, c reads back reversed.
  EXPECT_EQ(drawList(), (std::vector<QxNode*>{nodeOf(c), nodeOf(b), nodeOf(a)}));  // opaque nodes go first

  // Going below full opacity turns depth writing off and moves c from the opaque head section to
  // the end of the list.
  QxNodeSetAlpha(c, 0.5f);
  EXPECT_EQ(nodeOf(c)->options.opacityByte, 127);
  EXPECT_EQ(nodeOf(c)->options.zWrite, 0);
  EXPECT_EQ(drawList(), (std::vector<QxNode*>{nodeOf(b), nodeOf(a), nodeOf(c)}));

  // Alpha above 1 is clamped to 1.0 and byte 255; the now fully opaque node goes back to the head,
  // ahead of b, with depth writing on again.
  QxNodeSetAlpha(a, 1.5f);
  EXPECT_FLOAT_EQ(nodeOf(a)->options.opacity, 1.0f);
  EXPECT_EQ(nodeOf(a)->options.opacityByte, 255);
  EXPECT_EQ(nodeOf(a)->options.zWrite, 1);
  EXPECT_EQ(drawList(), (std::vector<QxNode*>{nodeOf(a), nodeOf(b), nodeOf(c)}));

  // Negative alpha clamps to 0, and the translucent node is appended after c, so b ends up last.
  QxNodeSetAlpha(b, -2.0f);
  EXPECT_FLOAT_EQ(nodeOf(b)->options.opacity, 0.0f);
  EXPECT_EQ(drawList().back(), nodeOf(b));

  // Nodes outside the draw list only get the depth-write word.
  const QxNodeHandle light = QxLightCreate(0, 2, 1.0f, nullptr);
  QxNodeSetAlpha(light, 0.25f);
  EXPECT_EQ(nodeOf(light)->options.zWrite, 0);
  // Still only the three boxes: setting the light's alpha did not insert it into the draw list.
  EXPECT_EQ(drawList().size(), 3u);
}

TEST_F(Scene, TheNodeUnderConstructionTakesItsPlaceWhenCreated) {
  const QxNodeHandle opaque = box();
  QxNodeBegin(QX_NODE_BOX);
  QxNode* built = g_nodeUnderConstruction;
  // Handle 0 addresses the node under construction; its depth-write word changes at once, but its
  // place in the list does not.
  QxNodeSetAlpha(0, 0.5f);
  EXPECT_EQ(built->options.zWrite, 0);
  EXPECT_EQ(drawList().back(), built);  // not moved yet: appended at begin
  QxNodeSetAlpha(0, 1.0f);
  EXPECT_EQ(drawList().back(), built);
  EXPECT_EQ(built->options.zWrite, 1);
  QxNodeSetAlpha(0, 0.2f);
  // Creation places the node by its final opacity of 0.2, after the opaque box as translucent
  // nodes go at the end.
  const QxNodeHandle handle = QxNodeCreate(0);
  EXPECT_EQ(drawList(), (std::vector<QxNode*>{nodeOf(opaque), nodeOf(handle)}));
}

TEST_F(Scene, OpacityReachesLitVertexColoursAndParticles) {
  const QxNodeHandle mesh = emptyMesh(kQxMeshLit);
  const float points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float colours[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  QxMeshAddPolygon(mesh, points, colours, nullptr, 3, 0, 0);
  QxNodeSetAlpha(mesh, 0.5f);
  const float* v = QxMeshGetVertices(mesh, nullptr, nullptr, nullptr);
  // The opacity byte 127 (0x7F) lands in the high byte of each packed vertex colour, and the
  // colour bytes stay as they were.
  EXPECT_EQ(QxVertexColour(v), 0x7FFF0000u);
  // kQxVertexFloats is the vertex stride, so v + kQxVertexFloats is the second vertex.
  EXPECT_EQ(QxVertexColour(v + kQxVertexFloats), 0x7F00FF00u);

  QxNodeBegin(QX_NODE_PARTICLES);
  // Clearing colour[1] before creation shows in the packed colour, and alpha 0 leaves 00 in its
  // high byte.
  QxNodeParticles(g_nodeUnderConstruction)->colour[1] = 0.0f;
  const QxNodeHandle particles = QxNodeCreate(0);
  QxNodeSetAlpha(particles, 0.0f);
  EXPECT_EQ(QxNodeParticles(nodeOf(particles))->packedColour, 0x00FF00FFu);
}

}  // namespace
