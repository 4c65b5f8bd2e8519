// Display drivers, display modes and the cooperative level: the object through which the
// engine makes its surfaces (surface.h) and reaches the 3D devices (device3d.h). Serves
// what the backend's machine description (display_hardware.h) says; the display mode is
// a setting of the picture the backend presents, never a change of the real screen.
#pragma once

#include <memory>
#include <vector>

#include "platform/display_hardware.h"
#include "platform/display_result.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace platform {

class Direct3D;

// The drivers of this machine, the primary display driver first.
std::vector<DriverInfo> enumerateDisplayDrivers();

enum class CooperativeLevel { Normal, FullScreenExclusive };

class Display : public DisplayObject {
 public:
  // Opens the display of a driver: null or the primary driver's identifier opens the primary
  // display driver; an unknown identifier answers Unsupported.
  static Result open(const Guid* driver, std::shared_ptr<Display>& out);

  explicit Display(std::shared_ptr<detail::DisplayCore> core);
  ~Display();

  Result getCaps(DisplayCaps& caps) const;
  // The current mode (the desktop's until a full-screen mode is set) and its pixel format.
  DisplayMode currentMode() const;
  PixelFormat currentFormat() const;
  // Every mode a full-screen program may set.
  std::vector<DisplayMode> modes() const;

  // Normal shares the desktop (windowed); exclusive takes the whole screen for the window.
  // The floating-point flag is accepted for the record (our drawing needs no set-up).
  Result setCooperativeLevel(WindowHandle window, CooperativeLevel level, bool floatingPointSetup);
  CooperativeLevel cooperativeLevel() const;
  // Exclusive level only; the mode must be one of modes().
  Result setDisplayMode(int width, int height, int bitsPerPixel);
  Result restoreDisplayMode();

  // Primary: at most one exists at a time. Video-memory surfaces draw on the driver's
  // video memory (OutOfVideoMemory when it is used up). A size whose pitch or whole size
  // does not fit a signed 32-bit int (surfacePitch) is refused as InvalidArgument.
  Result createSurface(const SurfaceDesc& desc, std::shared_ptr<Surface>& out);
  Result createClipper(WindowHandle window, std::shared_ptr<Clipper>& out);

  std::int64_t totalVideoMemory() const;
  std::int64_t freeVideoMemory() const;

  // Puts the desktop's own buffer in front, so that a message box shows over full screen.
  Result flipToGdi();
  // Marks every video-memory surface of this display lost, as a change of display mode
  // does (and, on a real desktop, another program taking the screen).
  void loseSurfaces();

  // The 3D interface of this display's driver.
  Result openDirect3D(std::shared_ptr<Direct3D>& out);

  const std::shared_ptr<detail::DisplayCore>& core() const { return core_; }

 private:
  std::shared_ptr<detail::DisplayCore> core_;
};

}  // namespace platform
