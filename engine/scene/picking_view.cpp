/*
 * Builds the camera side of a pick. QxPickViewSetUp resolves the viewport and its camera and must
 * succeed before QxPickRay, which uses the pointers it stored. The ray is returned as a point on
 * the near plane in camera space, so scaling it by t = 1 lands on that plane.
 */
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/math/view_volume.h"
#include "engine/render/viewport.h"
#include "engine/scene/node.h"
#include "engine/scene/picking.h"
#include "engine/scene/transform.h"

bool QxPickViewSetUp(QxHandle viewport, int y, QxPickView* out) {
  if (!QxEngineHasWorld()) return false;
  QxViewport* record = QxViewportLookup(viewport);
  // Zero-size viewports are refused, so the later divisions by width and height never divide by
  // zero.
  if (!record || !record->camera || record->width <= 0 || record->height <= 0) return false;
  const QxCameraPayload* camera = QxNodeCamera(record->camera);
  if (!camera) return false;
  out->viewport = record;
  out->camera = camera;
  float world[12];
  QxNodeWorldMatrix(record->camera, world);
  Mat43ToMat44(world, out->cameraWorld);
  // The view matrix is the inverse of the camera's world matrix.
  QxMatrix4Invert(out->cameraWorld, out->view);
  out->y = !g_qx.hardwareRendering && g_qx.softwareHalfHeight ? y / 2 : y;
  return true;
}

void QxPickRay(const QxPickView& view, int x, float* direction) {
  const QxCameraPayload& camera = *view.camera;
  const QxViewport& viewport = *view.viewport;
  // The half width of the near plane is derived from near distance, film width and lens.
  const float halfWidth = camera.nearZ * camera.film / (camera.lens * kQxTwiceInchesPerMm);
  const float halfHeight = halfWidth / camera.aspect;
  const float* window = camera.window;
  const float left = window[0] * halfWidth;
  const float right = (window[0] + window[2]) * halfWidth;
  const float low = window[1] * halfHeight;
  const float high = (window[1] + window[3]) * halfHeight;
  // x maps linearly across the window. For example, x = viewport.x gives left and x = viewport.x +
  // width gives right.
  direction[0] = left + static_cast<float>(x - viewport.x) * (right - left) / static_cast<float>(viewport.width);
  // Rows are flipped: the bottom row, viewport.y + height, gives low and the top row gives high.
  direction[1] = low + static_cast<float>(viewport.y + viewport.height - view.y) * (high - low) /
                           static_cast<float>(viewport.height);
  direction[2] = -camera.nearZ;
}
