/*
 * Checks the six clipping planes that QxCameraUpdatePlanes writes into a camera. Each plane is
 * stored as {d, nx, ny, nz}, and a point is inside when n.p >= d, which the inside helper tests.
 * The perspective case works out the side planes from the lens and film size, then probes points
 * around every edge. The orthographic case checks sides half a unit from the axis across, and half
 * that over the aspect vertically.
 */
#include "engine/math/view_volume.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/node.h"
#include "math_expect.h"

using math_test::expectArrayNear;

namespace {

// A point counts as inside only when it lies on the positive side of all six planes.
bool inside(const QxCameraPayload& camera, float x, float y, float z) {
  for (const auto& plane : camera.planes)
    if (plane[1] * x + plane[2] * y + plane[3] * z < plane[0]) return false;
  return true;
}

TEST(ViewVolume, PerspectivePlanesPassThroughTheEyeAndTheViewEdges) {
  QxCameraPayload camera;  // perspective, lens 50, film 0.86, near 2, far 5000, aspect 1.33
  QxCameraUpdatePlanes(&camera);
  expectArrayNear(camera.planes[0], {2, 0, 0, -1}, 0.0f, "near");
  expectArrayNear(camera.planes[1], {-5000, 0, 0, 1}, 0.0f, "far");
  // w and h are the half-width and half-height of the view at the near distance 2. hypot makes
  // each side normal unit length, and a zero d makes the sides pass through the eye.
  const float w = 2.0f * 0.86f / (50.0f * 0.07874016f);
  const float h = w / 1.33f;
  const float top = std::hypot(2.0f, h);
  expectArrayNear(camera.planes[2], {0, 0, -2.0f / top, -h / top}, 1e-6f, "top");
  expectArrayNear(camera.planes[3], {0, 0, 2.0f / top, -h / top}, 1e-6f, "bottom");
  const float side = std::hypot(2.0f, w);
  expectArrayNear(camera.planes[4], {0, 2.0f / side, 0, -w / side}, 1e-6f, "left");
  expectArrayNear(camera.planes[5], {0, -2.0f / side, 0, -w / side}, 1e-6f, "right");

  struct Case {
    const char* what;
    float p[3];
    bool in;
  };
  // At depth 100 the right edge lies at x = w * 100 / 2 = 50w, so 0.99 and 1.01 of that fall on
  // either side of it. The top edge works the same way with h.
  const Case cases[] = {
      {"ahead", {0, 0, -100}, true},
      {"behind the near plane", {0, 0, -1}, false},
      {"beyond the far plane", {0, 0, -6000}, false},
      {"just inside the right edge", {0.99f * w * 50.0f, 0, -100}, true},
      {"just outside the right edge", {1.01f * w * 50.0f, 0, -100}, false},
      {"just outside the top edge", {0, 1.01f * h * 50.0f, -100}, false},
      {"behind the eye", {0, 0, 100}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(inside(camera, c.p[0], c.p[1], c.p[2]), c.in) << c.what;
}

TEST(ViewVolume, OrthographicSidesBoundAUnitWidth) {
  QxCameraPayload camera;
  camera.projectionKind = 0;
  camera.aspect = 2.0f;
  camera.orthoWidth = 40.0f;  // not used by the planes
  QxCameraUpdatePlanes(&camera);
  // With d = -0.5 and aspect 2, the planes bound |x| <= 0.5 and |y| <= 0.25.
  expectArrayNear(camera.planes[2], {-0.25f, 0, -1, 0}, 0.0f, "top");
  expectArrayNear(camera.planes[3], {-0.25f, 0, 1, 0}, 0.0f, "bottom");
  expectArrayNear(camera.planes[4], {-0.5f, 1, 0, 0}, 0.0f, "left");
  expectArrayNear(camera.planes[5], {-0.5f, -1, 0, 0}, 0.0f, "right");
  EXPECT_TRUE(inside(camera, 0.49f, 0.24f, -10));
  EXPECT_FALSE(inside(camera, 0.51f, 0, -10));
  EXPECT_FALSE(inside(camera, 0, -0.26f, -10));
}

}  // namespace
