/*
 * Builds the reference machine description, one primary driver with a hardware and a software 3D
 * device, and offers two helpers over driver records: one changes an open display's video budget,
 * the other maps a bit depth to a pixel format.
 */
#include "platform/display_hardware.h"

#include "platform/display_core.h"

namespace platform {
namespace {

// Identifiers differ only in their last byte, so tags 1, 2 and 3 stay distinct under Guid's
// byte-wise equality.
Guid guidOf(std::uint8_t tag) {
  Guid guid;
  guid.bytes[0] = 0xCA;
  guid.bytes[15] = tag;
  return guid;
}

}  // namespace

DisplayHardware referenceDisplayHardware() {
  DriverHardware driver;
  driver.info = DriverInfo{true, guidOf(1), "display", "Primary display driver", true};
  driver.caps = DisplayCaps{true, true, true, false};
  driver.desktop = DisplayMode{1024, 768, 16};
  driver.desktopFormat = formats::Rgb565;
  // Three sizes times three depths give nine modes, ordered by size and then by depth.
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}})
    for (int bits : {8, 16, 32}) driver.modes.push_back(DisplayMode{w, h, bits});
  driver.videoMemory = 16 * 1024 * 1024;

  DeviceCaps caps;
  caps.maxSimultaneousTextures = 2;
  caps.mipNearest = caps.mipLinear = caps.linearMipNearest = caps.linearMipLinear = true;
  caps.rasterCaps = raster_caps::FogVertex | raster_caps::FogTable | raster_caps::WFog;
  caps.zBufferBitDepths = {16, 32};
  const std::vector<PixelFormat> depths{formats::Depth16, formats::Depth32};
  const std::vector<PixelFormat> textures{formats::Rgb565, formats::Rgb555, formats::Argb4444, formats::Palette8,
                                          formats::Xrgb8888, formats::Argb8888};
  driver.devices.push_back(DeviceHardware{DeviceInfo{guidOf(2), "Reference hardware device", true, caps}, depths,
                                          textures});
  // The software device differs from the hardware one only in its name, its hardware flag and
  // taking one texture at a time.
  DeviceCaps softwareCaps = caps;
  softwareCaps.maxSimultaneousTextures = 1;
  driver.devices.push_back(DeviceHardware{DeviceInfo{guidOf(3), "Software emulation device", false, softwareCaps},
                                          depths, textures});
  return DisplayHardware{{driver}};
}

void setVideoMemoryBudget(Display& display, std::int64_t bytes) {
  // Every object made from the display shares this core, so the budget changes under its mutex;
  // bytes already counted as used are not touched.
  std::lock_guard lock(display.core()->mutex);
  display.core()->driver.videoMemory = bytes;
}

PixelFormat formatOfDepth(const DriverHardware& driver, int bitsPerPixel) {
  // Any depth other than 8, 16 or 24, 32 and 0 included, falls to Xrgb8888; 16 follows the
  // driver's format16.
  switch (bitsPerPixel) {
    case 8: return formats::Palette8;
    case 16: return driver.format16;
    case 24: return formats::Rgb888;
    default: return formats::Xrgb8888;
  }
}

}  // namespace platform
