/*
 * Fills a camera's six clip planes, each stored as distance then normal. Near and far come first.
 * For projectionKind 1 the four side planes pass through the eye and the lens extents' near-plane
 * edges. Any other kind gets four fixed orthographic side planes.
 */
#include "engine/math/view_volume.h"

#include "engine/math/qx_math.h"
#include "engine/scene/node.h"

namespace {
void setPlane(float* plane, float distance, float nx, float ny, float nz) {
  plane[0] = distance;
  plane[1] = nx;
  plane[2] = ny;
  plane[3] = nz;
}
}  // namespace

void QxCameraUpdatePlanes(QxCameraPayload* camera) {
  auto& planes = camera->planes;
  setPlane(planes[0], camera->nearZ, 0.0f, 0.0f, -1.0f);
  setPlane(planes[1], -camera->farZ, 0.0f, 0.0f, 1.0f);
  if (camera->projectionKind == 1) {
    QxLensBounds b;
    QxLensExtents(camera->lens, camera->film, camera->nearZ, camera->aspect, camera->window, &b);
    const float n = camera->nearZ;
    // The distance is 0 because each side plane contains the eye; e.g. the top normal (0, -n,
    // -top) is perpendicular to the near-plane point (x, top, -n).
    setPlane(planes[2], 0.0f, 0.0f, -n, -b.top);
    setPlane(planes[3], 0.0f, 0.0f, n, b.bottom);
    setPlane(planes[4], 0.0f, n, 0.0f, b.left);
    setPlane(planes[5], 0.0f, -n, 0.0f, -b.right);
    // planes[i] + 1 skips the distance so only the normal is scaled.
    for (int i = 2; i < 6; ++i) QxVectorNormalize(planes[i] + 1);
    return;
  }
  // The orthographic side planes bound a volume of width 1 and height 1 / aspect.
  const float halfHeight = -0.5f / camera->aspect;
  setPlane(planes[2], halfHeight, 0.0f, -1.0f, 0.0f);
  setPlane(planes[3], halfHeight, 0.0f, 1.0f, 0.0f);
  setPlane(planes[4], -0.5f, 1.0f, 0.0f, 0.0f);
  setPlane(planes[5], -0.5f, -1.0f, 0.0f, 0.0f);
}
