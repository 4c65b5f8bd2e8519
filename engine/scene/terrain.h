// Terrains and model objects. Internal to the engine.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"

struct QxTerrain {
  std::int32_t slot = 0;
};
struct QxModelObject {
  std::int32_t slot = 0;
};
struct QxAttachModel {
  std::int32_t slot = 0;
};

int QxTerrainDestroy(QxHandle terrain, int destroyMesh);  // 0 for an unknown handle
void QxModelDestroy(QxHandle model);
void QxAttachModelDestroy(QxHandle model);
