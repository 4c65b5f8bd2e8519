// Viewports. Internal to the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/qx_core.h"
#include "engine/render/qx_render.h"
#include "platform/device3d.h"

struct QxNode;
struct QxFrameChain;

// A frame shown over a viewport after its clear.
struct QxViewportOverlay {
  std::int32_t xOffset = 0, yOffset = 0;
  QxFrameChain* frame = nullptr;  // none: the slot is empty
  std::int32_t surfaceValid = 0;
  std::int32_t stretch = 0;
  std::shared_ptr<platform::Surface> surface;
};

struct QxViewport {
  std::int32_t slot = 0;
  // Pixels of the back surface; with half-height software rendering y and height are halved.
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  QxNode* camera = nullptr;
  std::int32_t sortFlag = 1;
  std::int32_t opaqueOrder = 0;
  float background[3] = {0.0f, 0.0f, 0.0f};
  // 3D device: 0x00RRGGBB; software path: the display pixel value.
  std::uint32_t packedBackground = 0;
  std::shared_ptr<platform::Viewport3D> device;  // 3D-device path
  std::vector<std::uint16_t> colourBuffer;       // software path: width x height pixels
  QxViewportOverlay overlays[12];
};

// After a display loss: every viewport's valid overlay surface restored and refilled row by
// row from the first frame of its chain (a frame holding fewer pixels than its size leaves
// the surface as restored).
void QxViewportOverlaysRestore();
