// Frame chains: lists of pixel frames that viewport overlays and interface windows show.
// The engine has no creator of its own; QxFrameChainAdd stores a chain made by engine code.
// Internal to the engine.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/qx_scene.h"

struct QxFrame {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;     // the frame in the display's pixel format, rows packed
  std::vector<std::uint16_t> pixels16;  // the frame as 16-bit pixels, rows packed
};

struct QxFrameChain {
  std::int32_t slot = 0;
  std::vector<QxFrame> frames;  // in chain order
};

// Stores a chain in the first free slot; its handle, or 0 when the pool is full.
QxHandle QxFrameChainAdd(std::vector<QxFrame> frames);
