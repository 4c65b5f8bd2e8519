// The way from a primary surface to the player's eyes: hands the presented area to the
// backend as it stands when the backend can take the surface's layout (16-bit 565 or 555,
// gamma at identity), else converted to 8-bit RGB (palette and gamma applied); writes it to
// the capture folder when one is set and counts it against the frame limit (run_options.h).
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

// The pixel layouts a backend is handed: two bytes a pixel for the 16-bit ones, three bytes
// (red, green, blue) for Rgb24.
enum class FrameLayout { Rgb565, Rgb555, Rgb24 };
int frameBytesPerPixel(FrameLayout layout);

// A presented frame as the backend sees it; the pixels belong to the caller and are valid
// only during the call that hands the view over.
struct FrameView {
  int width = 0;
  int height = 0;
  FrameLayout layout = FrameLayout::Rgb24;
  const std::uint8_t* pixels = nullptr;
  int pitch = 0;  // bytes from one row to the next
};

// A frame kept beyond the call: the view's rows copied, packed.
struct Frame {
  int width = 0;
  int height = 0;
  FrameLayout layout = FrameLayout::Rgb24;
  std::vector<std::uint8_t> pixels;

  // Copies the view's rows, reusing the storage held.
  void assign(const FrameView& view);
  FrameView view() const;
};

// A frame as 8-bit RGB.
Image frameImage(const FrameView& frame);

// The area of a surface as the screen shows it.
Image renderArea(const Surface& surface, const Rect& area);

// Presents an area of a primary surface in a window. May be called from any thread.
void presentFrame(WindowHandle window, const Surface& primary, const Rect& area);

// Frames presented since the process started.
long presentedFrameCount();

}  // namespace platform
