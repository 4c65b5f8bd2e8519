// Materials. Internal to the engine.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"

struct QxMaterial {
  std::int32_t slot = 0;
};

// Destroys a material; -1 or an unknown handle does nothing.
void QxMaterialDestroy(QxHandle material);
