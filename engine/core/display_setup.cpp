/*
 * Runs the display part of both set-ups through DisplaySetup. It also holds the helpers they
 * share: clearing the world's display fields, reading the gamma ramp and making the light
 * companions. run opens a driver and tries windowed surfaces, falling back to a full-screen flip
 * chain. It records the pixel layout of the surfaces actually made, then hands over to the 3D
 * device set-up or the software tail. Driver choice, full-screen state and hardware rendering live
 * in g_qx and g_display, and run can change them for all later calls.
 */
#include <algorithm>

#include "engine/core/cursor.h"
#include "engine/core/display.h"
#include "engine/core/display_format.h"
#include "engine/core/display_setup.h"
#include "engine/core/display_state.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/viewport.h"
#include "platform/pointer.h"

namespace {

using platform::Result;

// The display part of both set-ups: driver, mode, primary and back surfaces, pixel layout,
// the software pointer. The hardware path then sets up the 3D device; the software path
// its default viewport, material and ambient level. A hardware failure shows its message;
// a software failure returns quietly; both leave no display object behind.
class DisplaySetup {
 public:
  DisplaySetup(QxWorld& world, bool hardware) : world_(world), hardware_(hardware) {}

  int run() {
    // The world is cleared first, so a later release meets only the objects this run created.
    QxDisplayClearWorld(world_);
    g_display.width = world_.displayWidth;
    g_display.height = world_.displayHeight;
    // Drivers are enumerated only once; later runs reuse the table.
    if (g_display.driverCount == 0) QxDisplayEnumDrivers(nullptr);
    if (hardware_ && g_display.driverCount == 0) return fail("None of graphics cards supports DirectX");
    chooseDriver();
    const QxDisplayDriver& driver = g_display.drivers[g_display.driverIndex];
    // Only a hardware run on a valid, non-primary driver opens it by GUID. Every other case opens
    // the default display.
    const platform::Guid* guid = hardware_ && driver.valid && driver.hasGuid ? &driver.guid : nullptr;
    if (platform::Display::open(guid, world_.display) != Result::Ok)
      return fail("Fail to query DirectDraw4 object");
    if (world_.display->getCaps(caps_) != Result::Ok) caps_ = platform::DisplayCaps{};

    const platform::DisplayMode desktop = world_.display->currentMode();
    if (!g_qx.fullScreen) {
      // Windowed hardware rendering refuses desktops below 16 bits. If the windowed surfaces
      // cannot be made, the run switches to full screen, and that choice sticks.
      if (hardware_ && desktop.bitsPerPixel < 16) return fail("No more to support 8-bit color depth in Qxorin System");
      if (!windowedSurfaces()) g_qx.fullScreen = 1;
    }
    if (g_qx.fullScreen && !fullScreenSurfaces()) return 0;

    const bool fromDesktop = !hardware_ && !g_qx.fullScreen;
    // Windowed software takes the desktop's layout; every other case takes the back surface's.
    QxDisplaySetFormat(fromDesktop ? world_.display->currentFormat() : world_.back->format());
    world_.backInVideoMemory = world_.back->inVideoMemory() ? 1 : 0;
    world_.primary->fill(nullptr, 0);
    world_.back->fill(nullptr, 0);
    // The software pointer surface is made only in full screen on a display that does not share
    // with GDI.
    if (g_qx.fullScreen && !caps_.sharesWithGdi) createPointerSurface();
    world_.interfaceTransparentColour = QxRgb8{};

    // If the device set-up fails, every display object is released and 0 returned.
    if (hardware_) return QxDisplaySetupDevice(world_) ? 1 : release();
    softwareTail();
    return 1;
  }

 private:
  int fail(const char* message) {
    // Only the hardware path shows the message; the software path fails quietly.
    if (hardware_) QxErrorBox("%s", message);
    return release();
  }

  int release() {
    QxDisplayRelease(&world_);
    return 0;
  }

  // Index -1: the first driver with 3D hardware; an index naming a valid 3D driver: that one;
  // otherwise the primary display driver. A chosen index of 1 or more means full screen; a
  // chosen driver without 3D hardware means software rendering from now on.
  void chooseDriver() {
    int chosen = -1;
    if (hardware_) {
      const int wanted = g_qx.selectedDriver;
      const auto usable = [](int i) { return g_display.drivers[i].valid && g_display.drivers[i].has3d; };
      if (wanted == -1) {
        for (int i = 0; i < g_display.driverCount && chosen < 0; ++i)
          if (usable(i)) chosen = i;
      } else if (wanted >= 0 && wanted < g_display.driverCount && usable(wanted)) {
        chosen = wanted;
      }
    }
    // Without a usable choice, and always on the software path, the primary at index 0 is used.
    // For example, with drivers [primary without 3D, card with 3D] and wanted -1, index 1 is
    // chosen, which forces full screen.
    g_display.driverIndex = chosen < 0 ? 0 : chosen;
    if (g_display.driverIndex >= 1) g_qx.fullScreen = 1;
    g_display.driverHas3d = g_display.drivers[g_display.driverIndex].has3d;
    // The switch to software rendering is global and is not undone here.
    if (hardware_ && !g_display.driverHas3d) g_qx.hardwareRendering = 0;
  }

  // The desktop's depth, a primary, a back surface and a clipper; false (nothing kept) when
  // any of them cannot be made.
  bool windowedSurfaces() {
    platform::Display& display = *world_.display;
    platform::SurfaceDesc back;
    back.width = world_.displayWidth;
    back.height = world_.displayHeight;
    back.renderTarget3d = hardware_;
    platform::SurfaceDesc primary;
    primary.kind = platform::SurfaceKind::Primary;
    // The chain stops at the first failure, so later objects are never made. The clipper is
    // attached to the primary.
    const bool made =
        display.setCooperativeLevel(world_.window, platform::CooperativeLevel::Normal, hardware_) == Result::Ok &&
        display.createSurface(primary, world_.primary) == Result::Ok &&
        display.createSurface(back, world_.back) == Result::Ok &&
        display.createClipper(world_.window, world_.clipper) == Result::Ok &&
        world_.primary->setClipper(world_.clipper) == Result::Ok;
    if (!made) {
      world_.clipper.reset();
      world_.back.reset();
      world_.primary.reset();
    }
    return made;
  }

  int fullScreenSurfaces() {
    platform::Display& display = *world_.display;
    // The depth is at least 16 bits, and at most kMaxModes modes are copied from the display.
    const int depth = std::max(g_qx.requestedBitsPerPixel, 16);
    g_display.modeCount = 0;
    for (const platform::DisplayMode& mode : display.modes())
      if (g_display.modeCount < QxDisplayState::kMaxModes) g_display.modes[g_display.modeCount++] = mode;
    platform::DisplayMode wanted{world_.displayWidth, world_.displayHeight, depth};
    const platform::DisplayMode* end = g_display.modes + g_display.modeCount;
    // Without a listed match, the mode falls back to 640 × 480 at 16 bits (hardware) or 8 bits
    // (software). For example, a missing 1024 × 768 × 32 becomes 640 × 480 × 16.
    if (std::find(static_cast<const platform::DisplayMode*>(g_display.modes), end, wanted) == end) wanted = platform::DisplayMode{640, 480, hardware_ ? 16 : 8};

    if (display.setCooperativeLevel(world_.window, platform::CooperativeLevel::FullScreenExclusive, hardware_) !=
        Result::Ok)
      return fail("Fail to set fullscreen mode");
    if (display.setDisplayMode(wanted.width, wanted.height, wanted.bitsPerPixel) != Result::Ok)
      return fail("Fail to set display mode");
    platform::SurfaceDesc chain;
    chain.kind = platform::SurfaceKind::Primary;
    chain.withBackBuffer = true;
    chain.renderTarget3d = hardware_;
    if (display.createSurface(chain, world_.primary) != Result::Ok) return fail("Fail to create frame buffers");
    // The back is the chain's attached buffer. A clipper that cannot be made is ignored here.
    world_.back = world_.primary->backBuffer();
    if (display.createClipper(world_.window, world_.clipper) == Result::Ok) world_.primary->setClipper(world_.clipper);
    g_display.flipping = 1;
    // The display is the mode actually set, so every surface and rectangle of the display
    // size matches the surfaces.
    world_.displayWidth = world_.screenWidth = g_display.width = wanted.width;
    world_.displayHeight = world_.screenHeight = g_display.height = wanted.height;
    return 1;
  }

  void createPointerSurface() {
    platform::SurfaceDesc desc;
    desc.width = desc.height = 64;
    desc.memory = hardware_ ? platform::MemoryPlace::Video : platform::MemoryPlace::System;
    std::shared_ptr<platform::Surface> surface;
    // If the surface cannot be made, the system cursor stays and no software pointer is set up.
    if (world_.display->createSurface(desc, surface) != Result::Ok) return;
    surface->fill(nullptr, 0);
    surface->setColourKey(platform::ColourKey{0, 0});  // the empty surface shows nothing
    platform::setSystemCursor(platform::SystemCursor::None);
    g_softwarePointer = QxSoftwarePointer{surface, platform::Rect{}, 0, 0};
    QxCursorSelect(0);
  }

  void softwareTail() {
    // The default viewport covers the display. The software material uses ambient 0.5, 0.8 for the
    // other three colours and power 40.
    world_.currentViewport = QxViewportLookup(QxViewportCreate(0, 0, g_display.width, g_display.height));
    const float ambient[3] = {0.5f, 0.5f, 0.5f};
    const float other[3] = {0.8f, 0.8f, 0.8f};
    world_.softwareDefaultMaterial = QxMaterialBuildUntextured(ambient, other, other, other, 40.0f);
    QxDisplaySetAmbientLuminance(0.3f, 0.3f, 0.3f);
    QxDisplayCreateLightCompanions(world_);
    QxDisplaySetupGamma(world_);
  }

  QxWorld& world_;
  bool hardware_;
  platform::DisplayCaps caps_;
};

}  // namespace

// A null world gives 0.
int QxDisplaySetupHardware(QxWorld* world) { return world ? DisplaySetup(*world, true).run() : 0; }
int QxDisplaySetupSoftware(QxWorld* world) { return world ? DisplaySetup(*world, false).run() : 0; }

// Resets every display object and flag in the world and in g_display. The device index stays -1
// until a device is chosen, and one texture stage is assumed.
void QxDisplayClearWorld(QxWorld& world) {
  world.display.reset();
  world.primary.reset();
  world.back.reset();
  world.interfaceBuffer.reset();
  world.clipper.reset();
  world.interfaceTransparentPixel = 0;
  world.backInVideoMemory = 0;
  world.driverHas3d = 0;
  world.zBufferPresent = 0;
  world.zBufferInVideoMemory = 0;
  world.direct3d.reset();
  world.device.reset();
  world.zBuffer.reset();
  world.defaultMaterial.reset();
  world.softwareDefaultMaterial.reset();
  world.deviceLightCount = 0;
  for (auto& light : world.deviceLights) light.reset();
  for (auto& companion : world.deviceLightCompanions) companion.reset();
  g_display.flipping = g_display.zBuffer = g_display.zBufferInVideoMemory = 0;
  g_display.multiTexture = g_display.lightmapBlend = g_display.alphaTest = 0;
  g_display.gammaPresent = g_display.gammaCalibrated = 0;
  g_display.mipFilter = QxMipFilter::None;
  g_display.stageCount = 1;
  g_display.deviceIndex = -1;
}

void QxDisplaySetupGamma(QxWorld& world) {
  // Does nothing unless the primary exposes a gamma control.
  platform::GammaControl* gamma = world.primary ? world.primary->gammaControl() : nullptr;
  if (!gamma) return;
  g_display.gammaPresent = 1;
  const bool calibrate = gamma->canCalibrate();
  g_display.gammaCalibrated = calibrate ? 1 : 0;
  // The ramp is read, written back (calibrated when the control can calibrate), then read again.
  // g_display.gamma therefore holds the ramp the control reports after the write.
  gamma->getRamp(g_display.gamma);
  gamma->setRamp(g_display.gamma, calibrate);
  gamma->getRamp(g_display.gamma);
}

void QxDisplayCreateLightCompanions(QxWorld& world) {
  // Gives each slot a fresh companion, replacing any earlier one, with no payload and a +z
  // direction.
  for (auto& companion : world.deviceLightCompanions) companion = std::make_unique<QxLightCompanion>();
}
