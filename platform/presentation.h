// The way from a primary surface to the player's eyes: converts the presented area to
// 8-bit RGB (palette and gamma applied), writes it to the capture folder when one is set,
// hands it to the backend and counts it against the frame limit (run_options.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/surface.h"
#include "platform/window.h"

namespace platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top down, 3 bytes a pixel
};

// The area of a surface as the screen shows it.
Image renderArea(const Surface& surface, const Rect& area);

// Presents an area of a primary surface in a window. May be called from any thread.
void presentFrame(WindowHandle window, const Surface& primary, const Rect& area);

// Frames presented since the process started.
long presentedFrameCount();

}  // namespace platform
