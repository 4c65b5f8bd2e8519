// Viewports. Internal to the engine.
#pragma once

#include <cstdint>

struct QxNode;

struct QxViewport {
  std::int32_t slot = 0;
  QxNode* camera = nullptr;
};
