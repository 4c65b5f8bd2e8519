// What the machine's display drivers and 3D devices offer. The backend describes its
// machine with these records (the headless one lets tests describe any machine); the
// display layer of display.h and device3d.h serves exactly what they say.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixel_format.h"

namespace platform {

class Display;

struct Guid {
  std::array<std::uint8_t, 16> bytes{};
  bool operator==(const Guid&) const = default;
};

struct DriverInfo {
  bool primary = false;  // the primary display driver (its identifier is not needed to open it)
  Guid guid;
  std::string name;
  std::string description;
  bool hardware3d = false;  // the driver's hardware capabilities include 3D
};

struct DisplayCaps {
  bool hardware3d = false;
  // The desktop's pointer stays visible over an exclusive full-screen display; when false
  // a program draws its own pointer there.
  bool sharesWithGdi = true;
  bool gamma = false;           // the primary surface offers gamma control
  bool gammaCalibration = false;
};

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  bool operator==(const DisplayMode&) const = default;
};

// Raster capability bits the engine tests for fog.
namespace raster_caps {
constexpr std::uint32_t FogVertex = 0x80;
constexpr std::uint32_t FogTable = 0x100;
constexpr std::uint32_t WFog = 0x100000;
}  // namespace raster_caps

struct DeviceCaps {
  int maxSimultaneousTextures = 1;
  bool textureOpModulate = true;
  bool sourceBlendZero = true;
  bool destBlendSourceColour = true;
  bool mipNearest = false;
  bool mipLinear = false;
  bool linearMipNearest = false;
  bool linearMipLinear = false;
  bool alphaCompareGreaterEqual = true;
  std::uint32_t rasterCaps = 0;
  std::vector<int> zBufferBitDepths;  // empty: the device cannot use a depth buffer
};

struct DeviceInfo {
  Guid guid;
  std::string name;
  bool hardware = false;  // drawn by the display hardware (else emulated)
  DeviceCaps caps;
};

struct DeviceHardware {
  DeviceInfo info;
  std::vector<PixelFormat> zBufferFormats;
  std::vector<PixelFormat> textureFormats;
};

struct DriverHardware {
  DriverInfo info;
  DisplayCaps caps;
  DisplayMode desktop;
  PixelFormat desktopFormat = formats::Rgb565;
  std::vector<DisplayMode> modes;
  PixelFormat format16 = formats::Rgb565;  // the layout of this driver's 16-bit full-screen modes
  std::int64_t videoMemory = 0;           // bytes
  int rowPadding = 0;                     // bytes each surface row carries beyond its pixels
  std::vector<DeviceHardware> devices;
};

struct DisplayHardware {
  std::vector<DriverHardware> drivers;
};

// A machine of the system's time: one primary 3D driver at a 1024 x 768 16-bit (5-6-5)
// desktop, the usual 8, 16 and 32-bit modes, 16 MB of video memory, a hardware device and
// a software device, 16-bit and 32-bit depth formats, 16-bit, 8-bit and 32-bit textures.
DisplayHardware referenceDisplayHardware();

// Sets the video memory of an open display's driver, in bytes (tests give a small budget to
// run out of it); surfaces already made keep theirs, and the free amount never goes below 0.
void setVideoMemoryBudget(Display& display, std::int64_t bytes);

// The pixel format of a depth on a driver: 8 bits palette, 16 its own 16-bit layout,
// 24 and 32 bits red-green-blue from the top.
PixelFormat formatOfDepth(const DriverHardware& driver, int bitsPerPixel);

}  // namespace platform
