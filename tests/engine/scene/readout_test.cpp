// Read-outs and limits on nodes: a mesh's face limit and a camera's projection.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {

using scene_test::Scene;

// Limits are clamped to 0..primitiveCount with three primitives: 2 stays 2, 99 becomes 3, and both
// -5 and 0 give 0.
TEST_F(Scene, AFaceLimitIsHeldWithinTheMeshsPrimitives) {
  scene_test::MeshShape shape;
  shape.frames = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
  shape.primitives = {scene_test::triangle(-1, 0, 1, 2), scene_test::triangle(-1, 2, 1, 0),
                     scene_test::triangle(-1, 0, 2, 1)};
  const QxNodeHandle mesh = scene_test::createMesh(shape);
  const struct {
    int limit, drawn;
  } cases[] = {{2, 2}, {-5, 0}, {0, 0}, {3, 3}, {99, 3}};
  for (const auto& c : cases) {
    QxMeshSetFaceLimit(mesh, c.limit);
    EXPECT_EQ(QxNodeMesh(scene_test::nodeOf(mesh))->drawLimit, c.drawn) << c.limit;
  }
}

TEST_F(Scene, ACamerasProjectionIsCopiedOut) {
  const QxNodeHandle camera = QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 2.0f, 500.0f);
  float projection[16] = {};
  QxCameraGetProjection(camera, projection);
  const QxCameraPayload* payload = QxNodeCamera(scene_test::nodeOf(camera));
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(projection[i], payload->projection[i]) << i;
  // Checked besides the copy so the test would not pass with a payload whose projection is all
  // zeros.
  EXPECT_FLOAT_EQ(projection[11], -1.0f);

  // Only element 0 is seeded with 7; a call with a node that is not a camera and one with no node
  // must both leave the buffer untouched.
  float untouched[16] = {7.0f};
  QxCameraGetProjection(QxBoxCreate(0, nullptr), untouched);  // not a camera
  QxCameraGetProjection(0x02FFFFFF, untouched);               // no node
  EXPECT_FLOAT_EQ(untouched[0], 7.0f);
}

}  // namespace
