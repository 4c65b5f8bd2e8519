/*
 * Opens a display driver from the backend's hardware list and, through Display, reports its caps
 * and modes and creates surfaces, clippers and Direct3D objects that all share the driver's
 * DisplayCore. Many calls first ask takeDisplayFault about their call kind and return any result
 * other than Ok that it gives, before touching any state. The core's mutex guards the mode,
 * cooperative level, primary surface and surface list. A mode of width 0 stands for the desktop
 * mode, and setting or restoring a mode marks every surface in the core's list lost.
 */
#include "platform/display.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/device3d.h"
#include "platform/display_core.h"
#include "platform/presentation.h"

namespace platform {
namespace {

// A primary with a back buffer counts as a flipping-chain creation for the fault check.
DisplayCall creationCall(const SurfaceDesc& desc) {
  switch (desc.kind) {
    case SurfaceKind::Primary:
      return desc.withBackBuffer ? DisplayCall::CreateFlippingChain : DisplayCall::CreatePrimary;
    case SurfaceKind::ZBuffer: return DisplayCall::CreateZBuffer;
    case SurfaceKind::Offscreen: break;
  }
  return DisplayCall::CreateOffscreen;
}

}  // namespace

std::vector<DriverInfo> enumerateDisplayDrivers() {
  std::vector<DriverInfo> drivers;
  for (const DriverHardware& driver : backend().displayHardware().drivers) drivers.push_back(driver.info);
  return drivers;
}

Result Display::open(const Guid* driver, std::shared_ptr<Display>& out) {
  out.reset();
  if (Result fault = takeDisplayFault(DisplayCall::OpenDisplay); fault != Result::Ok) return fault;
  for (const DriverHardware& hardware : backend().displayHardware().drivers) {
    // A null driver picks the first primary driver, otherwise the first with the same guid; no
    // match gives Unsupported.
    if (driver ? hardware.info.guid == *driver : hardware.info.primary) {
      out = std::make_shared<Display>(std::make_shared<detail::DisplayCore>(hardware));
      return Result::Ok;
    }
  }
  return Result::Unsupported;
}

Display::Display(std::shared_ptr<detail::DisplayCore> core) : core_(std::move(core)) {}
Display::~Display() = default;

Result Display::getCaps(DisplayCaps& caps) const {
  if (Result fault = takeDisplayFault(DisplayCall::GetCaps); fault != Result::Ok) return fault;
  caps = core_->driver.caps;
  return Result::Ok;
}

DisplayMode Display::currentMode() const {
  std::lock_guard lock(core_->mutex);
  // Width 0 means no mode was set, so the desktop mode is reported.
  return core_->mode.width ? core_->mode : core_->driver.desktop;
}

PixelFormat Display::currentFormat() const {
  std::lock_guard lock(core_->mutex);
  return core_->mode.width ? formatOfDepth(core_->driver, core_->mode.bitsPerPixel) : core_->driver.desktopFormat;
}

std::vector<DisplayMode> Display::modes() const { return core_->driver.modes; }

Result Display::setCooperativeLevel(WindowHandle window, CooperativeLevel level, bool) {
  if (Result fault = takeDisplayFault(DisplayCall::SetCooperativeLevel); fault != Result::Ok) return fault;
  // Only full-screen exclusive needs an existing window; other levels take any handle, and the
  // third argument is ignored.
  if (level == CooperativeLevel::FullScreenExclusive && !windowExists(window)) return Result::InvalidArgument;
  std::lock_guard lock(core_->mutex);
  core_->window = window;
  core_->level = level;
  return Result::Ok;
}

CooperativeLevel Display::cooperativeLevel() const {
  std::lock_guard lock(core_->mutex);
  return core_->level;
}

Result Display::setDisplayMode(int width, int height, int bitsPerPixel) {
  if (Result fault = takeDisplayFault(DisplayCall::SetDisplayMode); fault != Result::Ok) return fault;
  const DisplayMode mode{width, height, bitsPerPixel};
  const auto& listed = core_->driver.modes;
  // The mode must be listed exactly, width, height and depth alike, and the level must be
  // full-screen exclusive; on success every surface is marked lost.
  if (std::find(listed.begin(), listed.end(), mode) == listed.end()) return Result::Unsupported;
  std::lock_guard lock(core_->mutex);
  if (core_->level != CooperativeLevel::FullScreenExclusive) return Result::InvalidArgument;
  core_->mode = mode;
  loseSurfaces();
  return Result::Ok;
}

Result Display::restoreDisplayMode() {
  std::lock_guard lock(core_->mutex);
  // Only a set mode is undone, so a second restore loses no surfaces.
  if (core_->mode.width) {
    core_->mode = DisplayMode{};
    loseSurfaces();
  }
  return Result::Ok;
}

Result Display::createSurface(const SurfaceDesc& desc, std::shared_ptr<Surface>& out) {
  out.reset();
  if (Result fault = takeDisplayFault(creationCall(desc)); fault != Result::Ok) return fault;
  std::lock_guard lock(core_->mutex);
  PixelFormat format = desc.format.value_or(currentFormat());
  int width = desc.width, height = desc.height;
  switch (desc.kind) {
    case SurfaceKind::Primary: {
      // A second primary is refused while the core holds one, and a primary takes the current
      // mode's size and format whatever the description asks.
      if (core_->primary) return Result::Failed;
      if (desc.withBackBuffer && core_->level != CooperativeLevel::FullScreenExclusive)
        return Result::InvalidArgument;
      const DisplayMode mode = currentMode();
      width = mode.width;
      height = mode.height;
      format = currentFormat();
      break;
    }
    case SurfaceKind::ZBuffer:
      // A z-buffer defaults to 16-bit depth, and any format given must carry the z-buffer flag.
      if (!desc.format) format = formats::Depth16;
      if (!(format.flags & pixel_flag::ZBuffer)) return Result::InvalidArgument;
      break;
    case SurfaceKind::Offscreen: break;
  }
  const int padding = core_->driver.rowPadding;
  // A format without bits, or a size for which surfacePitch fails, is refused before anything is
  // made.
  if (format.bitsPerPixel <= 0 || !surfacePitch(width, height, bytesPerPixel(format), padding))
    return Result::InvalidArgument;
  auto surface = std::make_shared<Surface>(core_, desc, format, width, height, padding);
  // The back buffer is an offscreen surface of the same size, format and padding, held by the
  // primary.
  if (desc.kind == SurfaceKind::Primary && desc.withBackBuffer) {
    SurfaceDesc backDesc = desc;
    backDesc.kind = SurfaceKind::Offscreen;
    backDesc.withBackBuffer = false;
    surface->back_ = std::make_shared<Surface>(core_, backDesc, format, width, height, padding);
  }
  // Over the driver's video memory, out stays empty and the new surfaces are dropped with the
  // local pointer.
  if (core_->videoUsed > core_->driver.videoMemory) return Result::OutOfVideoMemory;
  out = std::move(surface);
  return Result::Ok;
}

Result Display::createClipper(WindowHandle window, std::shared_ptr<Clipper>& out) {
  out.reset();
  if (Result fault = takeDisplayFault(DisplayCall::CreateClipper); fault != Result::Ok) return fault;
  out = std::make_shared<Clipper>(window);
  return Result::Ok;
}

std::int64_t Display::totalVideoMemory() const { return core_->driver.videoMemory; }

std::int64_t Display::freeVideoMemory() const {
  std::lock_guard lock(core_->mutex);
  // Clamped at 0 when the usage exceeds the total.
  return std::max<std::int64_t>(0, core_->driver.videoMemory - core_->videoUsed);
}

Result Display::flipToGdi() {
  std::lock_guard lock(core_->mutex);
  Surface* primary = core_->primary;
  // Without a flipping chain, or when the original front buffer already shows, there is nothing to
  // do; otherwise the two pixel buffers swap once.
  if (!primary || !primary->back_ || primary->frontIsOriginal_) return Result::Ok;
  if (primary->lost_ || primary->back_->lost_) return Result::SurfaceLost;
  std::swap(primary->pixels_, primary->back_->pixels_);
  primary->frontIsOriginal_ = true;
  return Result::Ok;
}

void Display::loseSurfaces() {
  std::lock_guard lock(core_->mutex);
  for (Surface* surface : core_->surfaces) surface->markLost();
}

Result Display::openDirect3D(std::shared_ptr<Direct3D>& out) {
  out.reset();
  if (Result fault = takeDisplayFault(DisplayCall::OpenDirect3D); fault != Result::Ok) return fault;
  out = std::make_shared<Direct3D>(core_);
  return Result::Ok;
}

}  // namespace platform
