/*
 * Tests the scene pass that runs before drawing. It covers frustum tests for boxes and billboards,
 * per-node view matrices on the device and software paths, draw-list order by view depth and
 * translucency, and light collection. Each test builds nodes with the scene fixture and calls the
 * pass functions directly, with an identity or camera view matrix. It then reads what they stored
 * on the nodes, in the world's draw list and in the light companions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/render/render_pass.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_fixture.h"

namespace {

using scene_test::nodeOf;

class RenderPass : public scene_test::Scene {
 protected:
  // The identity serves as both view and clip matrix, so node positions pass through unchanged.
  RenderPass() { QxMatrix4Identity(identity); }
  float identity[16];
};

// The clip matrix that keeps (x, y, z) and sets w = 1: inside is -1 < x, y < 1, 0 < z < 1.
TEST_F(RenderPass, BoxTestReportsOutsideCrossingAndInside) {
  const QxNodeHandle box = QxBoxCreate(0, nullptr);
  QxNode& node = *nodeOf(box);
  const struct {
    float box[6];
    int expected;
  } cases[] = {
      {{-0.5f, 0.5f, -0.5f, 0.5f, 0.2f, 0.8f}, 2},
      {{0.5f, 1.5f, -0.5f, 0.5f, 0.2f, 0.8f}, 1},   // crosses x = w
      {{-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f}, 1},  // crosses the near plane
      {{2.0f, 3.0f, -0.5f, 0.5f, 0.2f, 0.8f}, 0},
      {{-0.5f, 0.5f, -0.5f, 0.5f, 1.0f, 2.0f}, 0},   // on or beyond the far plane (strict)
      {{-1.0f, 1.0f, -0.5f, 0.5f, 0.2f, 0.8f}, 1},   // corners on the side planes are outside
  };
  for (const auto& c : cases) {
    // bounds.box holds x min, x max, y min, y max, z min and z max. In the first case, x and y
    // within -0.5..0.5 and z within 0.2..0.8 are wholly inside, giving 2.
    std::copy(std::begin(c.box), std::end(c.box), node.bounds.box);
    EXPECT_EQ(QxBoxFrustumTest(node, identity), c.expected) << c.box[0] << " " << c.box[4];
  }
}

// Parent (chain off) at x = 10 under a grandparent at y = 5; the child sits at z = 1.
TEST_F(RenderPass, AClearedChainFlagDropsTheParentOnTheDevicePathOnly) {
  const QxNodeHandle grandparent = QxBoxCreate(0, nullptr);
  const QxNodeHandle parent = QxBoxCreate(grandparent, nullptr);
  const QxNodeHandle child = QxBoxCreate(parent, nullptr);
  QxNodeTranslate(grandparent, 0.0f, 5.0f, 0.0f, 0);
  QxNodeTranslate(parent, 10.0f, 0.0f, 0.0f, 0);
  QxNodeTranslate(child, 0.0f, 0.0f, 1.0f, 0);
  // The parent's chain flag is cleared. Below, the device path then leaves out the parent's x = 10
  // and keeps the grandparent's y = 5, while the software path keeps both.
  nodeOf(parent)->chain = 0;
  const struct {
    QxRenderPath path;
    float x;
  } cases[] = {{QxRenderPath::Device, 0.0f}, {QxRenderPath::Software, 10.0f}};
  for (const auto& c : cases) {
    // Clears every node's computed flag so each path builds its matrices afresh.
    QxRenderClearComputed();
    QxRenderNodeViewMatrices(identity, c.path);
    const float* view = nodeOf(child)->view;
    EXPECT_FLOAT_EQ(view[12], c.x);
    EXPECT_FLOAT_EQ(view[13], 5.0f);
    EXPECT_FLOAT_EQ(view[14], 1.0f);
    EXPECT_EQ(nodeOf(child)->viewComputed, 1);
  }
}

TEST_F(RenderPass, ViewMatricesUseTheCameraAndSkipHiddenNodesOnTheDevicePath) {
  const QxNodeHandle camera = QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 2.0f, 5000.0f);
  QxNodeTranslate(camera, 0.0f, 0.0f, 20.0f, 0);
  const QxNodeHandle shown = QxBoxCreate(0, nullptr);
  const QxNodeHandle hidden = QxBoxCreate(0, nullptr);
  QxNodeSetVisible(hidden, 0);
  float view[16];
  QxRenderViewMatrix(nodeOf(camera), view);
  QxRenderNodeViewMatrices(view, QxRenderPath::Device);
  // The camera at z = 20 puts the box at the origin 20 units in front of it, at view z -20.
  EXPECT_FLOAT_EQ(nodeOf(shown)->view[14], -20.0f);
  EXPECT_EQ(nodeOf(hidden)->viewComputed, 0);
  // Hidden nodes and the camera itself get no view matrix on the device path.
  EXPECT_EQ(nodeOf(camera)->viewComputed, 0);
}

// Boxes at z = -10, -30, -20 (keys are their view z); order() lists the nodes' view z.
class DrawOrder : public RenderPass {
 protected:
  void SetUp() override {
    RenderPass::SetUp();
    for (float z : {-10.0f, -30.0f, -20.0f}) {
      const QxNodeHandle box = QxBoxCreate(0, nullptr);
      QxNodeTranslate(box, 0.0f, 0.0f, z, 0);
      boxes.push_back(box);
    }
    camera = QxNodeCamera(nodeOf(QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 2.0f, 5000.0f)));
  }
  std::vector<float> order(QxRenderPath path) {
    QxRenderClearComputed();
    QxRenderNodeViewMatrices(identity, path);
    QxRenderOrderDrawList(viewport, *camera, path);
    std::vector<float> keys;
    // Walks the draw list through drawNext and records each node's view z.
    for (QxNode* node = g_world->drawList->first; node; node = node->drawNext) keys.push_back(node->view[14]);
    return keys;
  }
  // Each opaque node is created at the front of the list.
  const std::vector<float> created{-20.0f, -30.0f, -10.0f};
  std::vector<QxNodeHandle> boxes;
  QxCameraPayload* camera = nullptr;
  QxViewport viewport;
};

TEST_F(DrawOrder, TranslucentNodesGoFarthestFirstEvenWithSortingOff) {
  for (QxNodeHandle box : boxes) QxNodeSetAlpha(box, 0.5f);
  viewport.sortFlag = 0;
  // Translucent nodes are ordered farthest first, -30, -20, -10, even though sorting is off.
  EXPECT_EQ(order(QxRenderPath::Device), (std::vector<float>{-30.0f, -20.0f, -10.0f}));
}

TEST_F(DrawOrder, OpaqueNodesFollowTheOpaqueOrderOnlyWithSortingOn) {
  viewport.sortFlag = 0;
  EXPECT_EQ(order(QxRenderPath::Device), created);
  viewport.sortFlag = 1;
  viewport.opaqueOrder = 0;
  // opaqueOrder 0 puts the nearest first, and 1 puts the farthest first.
  EXPECT_EQ(order(QxRenderPath::Device), (std::vector<float>{-10.0f, -20.0f, -30.0f}));
  viewport.opaqueOrder = 1;
  EXPECT_EQ(order(QxRenderPath::Device), (std::vector<float>{-30.0f, -20.0f, -10.0f}));
}

TEST_F(DrawOrder, TheTranslucentTailStaysBehindTheOpaqueHead) {
  QxNodeSetAlpha(boxes[0], 0.5f);
  viewport.opaqueOrder = 1;
  // The two opaque boxes come first, sorted farthest first, and the translucent box at -10 comes
  // after them.
  EXPECT_EQ(order(QxRenderPath::Device), (std::vector<float>{-30.0f, -20.0f, -10.0f}));
  QxNodeSetAlpha(boxes[1], 0.5f);
  // Now -20 is the only opaque box, followed by the translucent -30 and -10, farthest first.
  EXPECT_EQ(order(QxRenderPath::Device), (std::vector<float>{-20.0f, -30.0f, -10.0f}));
}

TEST_F(DrawOrder, TheSoftwarePathSortsNearestFirstOnlyWithSortingOn) {
  viewport.sortFlag = 0;
  EXPECT_EQ(order(QxRenderPath::Software), created);
  viewport.sortFlag = 1;
  // Visible boxes are neither meshes nor billboards: key 0, so the order stays.
  EXPECT_EQ(order(QxRenderPath::Software), created);
  for (QxNodeHandle box : boxes) QxNodeSetVisible(box, 0);
  // Once hidden, the boxes are sorted nearest first by their view z.
  EXPECT_EQ(order(QxRenderPath::Software), (std::vector<float>{-10.0f, -20.0f, -30.0f}));
}

TEST_F(RenderPass, TheSixtyFifthLightIsIgnored) {
  std::vector<QxNodeHandle> lights;
  for (int i = 0; i < 65; ++i) {
    lights.push_back(QxLightCreate(0, 2, 1.0f, nullptr));
    QxNodeTranslate(lights.back(), static_cast<float>(i), 0.0f, 0.0f, 0);
  }
  // With light 3 hidden, the other 64 lights all fit. Record 3 holds light 4, and record 63 holds
  // the last light at x = 64.
  QxNodeSetVisible(lights[3], 0);  // a hidden light leaves its record to the next one
  QxRenderNodeViewMatrices(identity, QxRenderPath::Software);
  EXPECT_EQ(QxRenderCollectLights(), 64);
  EXPECT_EQ(g_world->deviceLightCompanions[3]->payload, QxNodeLight(nodeOf(lights[4])));
  EXPECT_FLOAT_EQ(g_world->deviceLightCompanions[63]->position[0], 64.0f);
  // An unrotated light points down -z.
  EXPECT_FLOAT_EQ(g_world->deviceLightCompanions[0]->direction[2], -1.0f);
}

TEST_F(RenderPass, BillboardEdgesAgainstTheSidePlanes) {
  const QxCameraPayload& camera = *QxNodeCamera(nodeOf(QxCameraCreate(0, 1.0f, 50.0f, 0.86f, 2.0f, 5000.0f)));
  auto quad = [](float x, float y, float half, float z, float out[4][3]) {
    // Corners go counter-clockwise from the upper right, all at z = -20.
    const float offsets[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
      out[i][0] = x + half * offsets[i][0];
      out[i][1] = y + half * offsets[i][1];
      out[i][2] = z;
    }
  };
  const struct {
    float x, y, half;
    int expected;
  } cases[] = {{0, 0, 1, 2}, {4, 0, 2, 1}, {100, 0, 1, 0}, {0, -100, 1, 0}, {0, 0, 500, 1}};
  for (const auto& c : cases) {
    float corners[4][3];
    quad(c.x, c.y, c.half, -20.0f, corners);
    EXPECT_EQ(QxBillboardFrustumTest(camera, corners), c.expected) << c.x << " " << c.y << " " << c.half;
  }
}

}  // namespace
