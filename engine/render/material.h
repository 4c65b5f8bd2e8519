// Materials. Internal to the engine.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"

struct QxMaterial {
  std::int32_t slot = 0;
  float diffuse[3] = {1.0f, 1.0f, 1.0f};
};

// Destroys a material; -1 or an unknown handle does nothing.
void QxMaterialDestroy(QxHandle material);
// A new material with the source's colours; -1 for an unknown handle, 0 when the pool is full
// ("No more material available. (MAT03)").
QxHandle QxMaterialClone(QxHandle material);
// Copies the requested colours (three floats each, null outputs skipped); nothing for an
// unknown handle.
void QxMaterialGetInfo(QxHandle material, float* ambient, float* diffuse, float* specular, float* emissive);
