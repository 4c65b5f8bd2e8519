// The camera side of a screen-point test, shared by the pick operations. Internal to the engine.
#pragma once

#include "engine/core/qx_core.h"

struct QxViewport;
struct QxNode;
struct QxCameraPayload;

struct QxPickView {
  QxViewport* viewport = nullptr;
  const QxCameraPayload* camera = nullptr;
  float cameraWorld[16] = {};  // camera space to world space
  float view[16] = {};         // world space to camera space
  int y = 0;                   // the screen y in the viewport's rows (halved at half height)
};

// Resolves the viewport (0 = the current one) and its camera; false when either is missing.
bool QxPickViewSetUp(QxHandle viewport, int y, QxPickView* out);
// The camera-space direction through screen point (x, view.y); t = 1 lies on the near plane.
void QxPickRay(const QxPickView& view, int x, float* direction);
