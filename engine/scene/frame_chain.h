// Frame chains (pixel-buffer chains). Internal to the engine.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"

struct QxFrameChain {
  std::int32_t slot = 0;
};

// Destroys a frame chain; nothing when the handle does not resolve.
void QxFrameChainDestroy(QxHandle chain);
