// Scene nodes. Internal to the engine.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"

constexpr std::int32_t kQxNodeCamera = 4;

struct QxCameraPayload {
  float fieldOfView = 0.0f;
};

struct QxNode {
  std::int32_t slot = 0;
  std::int32_t type = 0;
  QxCameraPayload* camera = nullptr;  // camera nodes only
  std::int32_t material = -1;         // material slot named by the payload, -1 = none
};

// The material slot the node's payload names, or -1.
int QxNodePayloadMaterial(const QxNode& node);
// Destroys a created node; returns its freed slot, 0 for handle 0 or an unknown handle.
int QxNodeDestroy(QxHandle node);
