/*
 * Tests whether a screen point falls on a billboard node. The billboard's world position is moved
 * to camera space and rejected unless it lies between the near and far planes. Its low and high
 * corners at that depth are projected to viewport pixels, and the point must lie strictly inside
 * the rectangle they span.
 */
#include "engine/math/qx_math.h"
#include "engine/render/viewport.h"
#include "engine/scene/node.h"
#include "engine/scene/picking.h"

namespace {

// Truncates toward zero; values far outside any screen (or not numbers) stay far outside.
int truncatePixel(float value) {
  constexpr float kFar = 1e9f;
  // The negated test also sends NaN to the low bound.
  if (!(value > -kFar)) return -static_cast<int>(kFar);
  if (value > kFar) return static_cast<int>(kFar);
  return static_cast<int>(value);
}

// A camera-space point through the projection, divided by its w, then to viewport pixels.
void toPixels(const QxPickView& view, const float* point, int* sx, int* sy) {
  const float* p = view.camera->projection;
  float clip[4];
  for (int col = 0; col < 4; ++col)
    clip[col] = point[0] * p[col] + point[1] * p[4 + col] + point[2] * p[8 + col] + p[12 + col];
  const float ndcX = clip[0] / clip[3];
  const float ndcY = clip[1] / clip[3];
  const float* window = view.camera->window;
  const QxViewport& viewport = *view.viewport;
  *sx = viewport.x + truncatePixel((ndcX - window[0]) * static_cast<float>(viewport.width) / window[2]);
  *sy = viewport.y + truncatePixel((window[1] + window[3] - ndcY) * static_cast<float>(viewport.height) / window[3]);
}

}  // namespace

int QxViewportHitBillboard(QxHandle viewport, QxNodeHandle handle, int x, int y) {
  const QxBillboardPayload* billboard = QxNodeBillboard(QxNodeResolve(handle));
  if (!billboard) return 0;
  QxPickView view;
  if (!QxPickViewSetUp(viewport, y, &view)) return 0;
  float world[3], position[3];
  QxNodeGetWorldFrame(handle, world, nullptr, nullptr);
  QxVectorTransform4(position, world, view.view);
  // The camera looks along -z, so visible depths are negative. For example, near 1 and far 1000
  // accept -1000 < z < -1.
  if (!(position[2] > -view.camera->farZ && position[2] < -view.camera->nearZ)) return 0;
  const float low[3] = {position[0] - billboard->halfWidth, position[1] - billboard->halfHeight, position[2]};
  const float high[3] = {position[0] + billboard->halfWidth, position[1] + billboard->halfHeight, position[2]};
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  toPixels(view, low, &x1, &y1);
  toPixels(view, high, &x2, &y2);
  // Screen y grows downwards, so the high corner gives the smaller y. The test uses view.y, which
  // is halved at half height.
  return x1 < x && x < x2 && y2 < view.y && view.y < y1 ? 1 : 0;
}
