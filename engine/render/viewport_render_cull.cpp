/*
 * Frustum tests for culling: boxes go to clip space and are checked against six clip planes, and
 * billboard quads are checked against the camera's side planes. Both tests return 0 for outside, 1
 * for partly inside and 2 for fully inside.
 */
#include "engine/math/qx_math.h"
#include "engine/render/render_pass.h"
#include "engine/scene/node.h"

namespace {

// (p, 1) x m, all four components.
void toClip(float* out, const float* p, const float* m) {
  for (int i = 0; i < 4; ++i) out[i] = p[0] * m[i] + p[1] * m[4 + i] + p[2] * m[8 + i] + m[12 + i];
}

// Clip-space planes in test order: x < w, x > -w, y < w, y > -w, z > 0, z < w.
bool insidePlane(const float* c, int plane) {
  switch (plane) {
    case 0: return c[0] < c[3];
    case 1: return c[0] > -c[3];
    case 2: return c[1] < c[3];
    case 3: return c[1] > -c[3];
    case 4: return c[2] > 0.0f;
    default: return c[2] < c[3];
  }
}

// A camera plane is {distance, normal}; a point is inside when normal . p >= distance.
bool insideCameraPlane(const float* plane, const float* p) { return QxVectorDot(plane + 1, p) >= plane[0]; }

// 0 both ends outside, 2 both inside, else 1.
int segmentPlaneTest(const float* plane, const float* a, const float* b) {
  return static_cast<int>(insideCameraPlane(plane, a)) + static_cast<int>(insideCameraPlane(plane, b));
}

constexpr int kFirstSidePlane = 2;  // near and far come first; the billboard test skips them

}  // namespace

int QxBoxFrustumTest(const QxNode& node, const float* matrix) {
  const float* box = node.bounds.box;
  float clip[8][4];
  for (int corner = 0; corner < 8; ++corner) {
    // Corner bits pick the first or second entry of each axis pair in box; corner 5 gives box[1],
    // box[2], box[5].
    const float point[3] = {box[corner & 1], box[2 + ((corner >> 1) & 1)], box[4 + ((corner >> 2) & 1)]};
    toClip(clip[corner], point, matrix);
  }
  bool allInside = true;
  for (int plane = 0; plane < 6; ++plane) {
    int inside = 0;
    for (const float* corner : clip) inside += insidePlane(corner, plane) ? 1 : 0;
    // The box is rejected only when all eight corners are outside one plane; corners outside
    // different planes still give 1.
    if (inside == 0) return 0;
    if (inside < 8) allInside = false;
  }
  return allInside ? 2 : 1;
}

bool QxBillboardCorners(const QxNode& node, const QxCameraPayload& camera, float corners[4][3]) {
  const QxBillboardPayload* billboard = QxNodeBillboard(&node);
  if (!billboard) return false;
  const float x = node.view[12], y = node.view[13], z = node.view[14];
  // The quad's centre must lie between the near and far distances, with view-space z running
  // negative ahead of the camera.
  if (z >= -camera.nearZ || z <= -camera.farZ) return false;
  const float w = billboard->halfWidth, h = billboard->halfHeight;
  const float offsets[4][2] = {{w, h}, {-w, h}, {-w, -h}, {w, -h}};
  for (int i = 0; i < 4; ++i) {
    corners[i][0] = x + offsets[i][0];
    corners[i][1] = y + offsets[i][1];
    corners[i][2] = z;
  }
  return true;
}

int QxBillboardFrustumTest(const QxCameraPayload& camera, const float corners[4][3]) {
  int sum = 0;
  for (int edge = 0; edge < 4; ++edge) {
    const float* a = corners[edge];
    const float* b = corners[(edge + 1) % 4];
    // Each edge scores 2 if both ends are inside every side plane, 0 once both lie outside one
    // plane, and 1 otherwise; four fully inside edges sum to 8.
    int score = 2;
    for (int plane = kFirstSidePlane; plane < 6; ++plane) {
      const int result = segmentPlaneTest(camera.planes[plane], a, b);
      if (result == 0) {
        score = 0;
        break;
      }
      if (result == 1) score = 1;
    }
    sum += score;
  }
  if (sum == 8) return 2;
  if (sum > 0) return 1;
  // When every edge scored 0, the quad is rejected only if all four corners are outside one shared
  // plane; a quad that surrounds the frustum gets 1.
  for (int plane = kFirstSidePlane; plane < 6; ++plane) {
    int outside = 0;
    for (int i = 0; i < 4; ++i) outside += insideCameraPlane(camera.planes[plane], corners[i]) ? 0 : 1;
    if (outside == 4) return 0;
  }
  return 1;
}
