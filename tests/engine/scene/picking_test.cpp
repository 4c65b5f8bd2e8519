#include <gtest/gtest.h>

#include <vector>

#include "engine/render/qx_render.h"
#include "scene_fixture.h"

namespace {

using scene_test::createMesh;
using scene_test::MeshShape;
using scene_test::nodeOf;
using scene_test::triangle;

// A full-screen viewport looking through a camera at (0, 0, 5) down -z: lens 50, film 0.86,
// aspect 1.33, near 2. Screen point (340, 250) sees the direction (w / 16, -h / 24, -near)
// with w and h half the view's width and height at the near plane.
class Picking : public scene_test::Scene {
 protected:
  void SetUp() override {
    Scene::SetUp();
    camera = QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 2.0f, 100.0f);
    QxNodeTranslate(camera, 0, 0, 5, 0);
    viewport = QxViewportCreate(0, 0, 640, 480);
    QxViewportSetCamera(viewport, camera);
  }

  // A 2 x 2 square at world height z; counter-clockwise seen from above unless flipped.
  static QxNodeHandle square(float z, bool flipped = false) {
    MeshShape shape;
    shape.frames = {{{-1, -1, z}, {1, -1, z}, {1, 1, z}, {-1, 1, z}}};
    shape.primitives = flipped ? std::vector<std::vector<std::int32_t>>{triangle(-1, 0, 2, 1), triangle(-1, 0, 3, 2)}
                              : std::vector<std::vector<std::int32_t>>{triangle(-1, 0, 1, 2), triangle(-1, 0, 2, 3)};
    return createMesh(shape);
  }

  int pickNode(const std::vector<QxNodeHandle>& nodes, int key = 0) {
    return QxViewportPickNode(viewport, nodes.empty() ? nullptr : nodes.data(), static_cast<int>(nodes.size()), key,
                              340, 250, &hitNode, hitPoint, &hitFace, hitNormal);
  }
  int pickBox(const std::vector<QxNodeHandle>& nodes, int key = 0) {
    return QxViewportPickBox(viewport, nodes.empty() ? nullptr : nodes.data(), static_cast<int>(nodes.size()), key,
                             340, 250, &hitNode);
  }

  QxNodeHandle camera = 0;
  QxHandle viewport = 0;
  QxNodeHandle hitNode = 0;
  float hitPoint[3] = {};
  int hitFace = -1;
  float hitNormal[3] = {};
};

TEST_F(Picking, FacesPickTheNearerMeshAndBoxesTheLaterOne) {
  const QxNodeHandle near = square(-5);
  const QxNodeHandle far = square(-15);
  ASSERT_EQ(pickNode({near, far}), 1);
  EXPECT_EQ(hitNode, near);
  EXPECT_EQ(hitFace, 0);
  const float w = 2.0f * 0.86f / (50.0f * 0.07874016f);
  EXPECT_NEAR(hitPoint[0], 5 * w / 16, 1e-4f);
  EXPECT_NEAR(hitPoint[1], -5 * w / 1.33f / 24, 1e-4f);
  EXPECT_NEAR(hitPoint[2], -5.0f, 1e-4f);
  EXPECT_NEAR(hitNormal[2], 1.0f, 1e-6f);
  ASSERT_EQ(pickNode({far, near}), 1);
  EXPECT_EQ(hitNode, near);

  ASSERT_EQ(pickBox({near, far}), 1);
  EXPECT_EQ(hitNode, far);
  ASSERT_EQ(pickBox({far, near}), 1);
  EXPECT_EQ(hitNode, near);
}

TEST_F(Picking, TheDrawListIsTheDefaultCandidateList) {
  const QxNodeHandle near = square(-5);
  const QxNodeHandle far = square(-15);  // created later: first in the draw list
  ASSERT_EQ(pickNode({}), 1);
  EXPECT_EQ(hitNode, near);
  ASSERT_EQ(pickBox({}), 1);
  EXPECT_EQ(hitNode, near);
  QxNodeSetAlpha(far, 0.5f);  // now last in the list
  ASSERT_EQ(pickBox({}), 1);
  EXPECT_EQ(hitNode, far);
}

TEST_F(Picking, BackFacesAreNeverPicked) {
  const QxNodeHandle back = square(-5, true);
  EXPECT_EQ(pickNode({back}), 0);
  EXPECT_EQ(hitNode, 0u);  // outputs untouched
  EXPECT_EQ(pickBox({back}), 1);
  const QxNodeHandle behind = square(-15);
  ASSERT_EQ(pickNode({back, behind}), 1);
  EXPECT_EQ(hitNode, behind);
}

TEST_F(Picking, TheKeyExcludesVisibleOrHiddenNodes) {
  const QxNodeHandle near = square(-5);
  const QxNodeHandle far = square(-15);
  EXPECT_EQ(pickNode({near, far}, 1), 0);
  QxNodeSetVisible(near, 0);
  ASSERT_EQ(pickNode({near, far}, 0), 1);
  EXPECT_EQ(hitNode, far);
  ASSERT_EQ(pickNode({near, far}, 1), 1);
  EXPECT_EQ(hitNode, near);
}

TEST_F(Picking, OnlyHitsBeyondTheNearPlaneCount) {
  // Camera-space depth exactly the near distance: t = 1 is no hit.
  const QxNodeHandle onNear = square(3);
  EXPECT_EQ(pickNode({onNear}), 0);
  EXPECT_EQ(pickBox({onNear}), 0);
  const QxNodeHandle behindCamera = square(8);
  EXPECT_EQ(pickNode({behindCamera}), 0);
}

TEST_F(Picking, SceneryThatIsNotAPickableMeshIsSkipped) {
  const QxNodeHandle box = QxBoxCreate(0, nullptr);
  QxNodeTranslate(box, 0, 0, -5, 0);
  QxNodeBegin(QX_NODE_MESH);
  QxMeshSetFlags(0, kQxMeshScreenSpace);
  const QxNodeHandle screen = QxNodeCreate(0);
  EXPECT_EQ(pickBox({box, screen, 0x02000999}), 0);

  // A viewport without camera, or with a node that is not a camera, picks nothing.
  const QxNodeHandle near = square(-5);
  QxViewportSetCamera(viewport, box);
  EXPECT_EQ(pickNode({near}), 0);
  QxViewportSetCamera(viewport, 0x02000999);
  EXPECT_EQ(pickBox({near}), 0);
  EXPECT_EQ(QxViewportPickNode(0x04000009, nullptr, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(Picking, BillboardsAreHitInsideTheirProjectedRectangle) {
  QxNodeBegin(QX_NODE_BILLBOARD);
  QxBillboardPayload* payload = QxNodeBillboard(g_nodeUnderConstruction);
  payload->halfWidth = 1.0f;
  payload->halfHeight = 1.0f;
  const QxNodeHandle billboard = QxNodeCreate(0);
  QxNodeTranslate(billboard, 0, 0, -5, 0);  // 10 in front of the camera
  // Its corners project to columns 173 and 466 and rows 93 and 386.
  struct Case {
    int x, y, hit;
  } const cases[] = {{320, 240, 1}, {174, 240, 1}, {173, 240, 0}, {465, 240, 1}, {466, 240, 0},
                     {320, 94, 1},  {320, 93, 0},  {320, 385, 1}, {320, 386, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(QxViewportHitBillboard(viewport, billboard, c.x, c.y), c.hit) << c.x << ", " << c.y;

  QxNodeTranslate(billboard, 0, 0, -200, 0);  // beyond the far plane
  EXPECT_EQ(QxViewportHitBillboard(viewport, billboard, 320, 240), 0);
  EXPECT_EQ(QxViewportHitBillboard(viewport, square(-5), 320, 240), 0);  // not a billboard
}

}  // namespace
