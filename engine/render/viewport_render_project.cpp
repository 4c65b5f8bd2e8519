/*
 * Projects a world point through a viewport's camera into screen coordinates, returning 1 only
 * when the point lands inside the target area.
 */
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "engine/render/render_pass.h"
#include "engine/render/viewport.h"
#include "engine/scene/node.h"

int QxViewportProject(QxHandle viewport, const float* point, float* out, int mode, int wantDepth) {
  if (!QxEngineHasWorld() || !point || !out || (mode != 1 && mode != 2)) return 0;
  const QxViewport* record = QxViewportLookup(viewport);
  const QxCameraPayload* camera = record ? QxNodeCamera(record->camera) : nullptr;
  if (!camera) return 0;
  float view[16], toClip[16];
  QxRenderViewMatrix(record->camera, view);
  QxMatrix4Multiply(toClip, view, camera->projection);
  float clip[4];
  for (int i = 0; i < 4; ++i)
    clip[i] = point[0] * toClip[i] + point[1] * toClip[4 + i] + point[2] * toClip[8 + i] + toClip[12 + i];
  if (!(clip[3] > 0.0f)) return 0;  // behind the camera
  const float ndc[3] = {clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]};
  if (mode == 1) {
    const float* window = camera->window;  // x start, y start, x span, y span
    // Mode 1 maps into the camera's window: NDC x 0 with a window starting at 0 and spanning 640
    // gives 320.
    out[0] = (ndc[0] + 1.0f) * window[2] / 2.0f + window[0];
    out[1] = (ndc[1] + 1.0f) * window[3] / 2.0f + window[1];
    // Only mode 1 rejects depths outside 0 to 1; out[0] and out[1] are written even when it fails.
    if (!(ndc[2] > 0.0f && ndc[2] < 1.0f)) return 0;
    if (!(out[0] > window[0] && out[0] < window[0] + window[2])) return 0;
    if (!(out[1] > window[1] && out[1] < window[1] + window[3])) return 0;
  } else {
    const auto width = static_cast<float>(record->width), height = static_cast<float>(record->height);
    out[0] = (ndc[0] + 1.0f) / 2.0f * width;
    // Mode 2 gives viewport pixels with y flipped so that row 0 is at the top; NDC y 1 gives 0.
    out[1] = height - (ndc[1] + 1.0f) / 2.0f * height;
    if (!(out[0] > 0.0f && out[0] < width && out[1] > 0.0f && out[1] < height)) return 0;
    // Half-height software rendering doubles y back to full surface rows.
    if (!g_qx.hardwareRendering && g_qx.softwareHalfHeight) out[1] *= 2.0f;
  }
  if (wantDepth) out[2] = ndc[2];
  return 1;
}
