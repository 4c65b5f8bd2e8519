// The engine-wide display state that the display set-up fills and the rest of the engine
// reads: the enumerated drivers, modes, devices and depth formats, the display's pixel
// layout, the chosen driver and device, the device's abilities, gamma and work buffers.
// Internal to the engine.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/device3d.h"
#include "platform/display.h"

struct QxDisplayDriver {
  std::int32_t hasGuid = 0;  // 0 for the primary display driver
  platform::Guid guid;
  char name[32] = {};
  char description[64] = {};
  std::int32_t has3d = 0;
  std::int32_t valid = 0;
};

struct QxDeviceEntry {
  platform::DeviceInfo info;  // identifier, name, capabilities (the hardware or emulation description)
  std::int32_t hardware = 0;
  std::int32_t zBuffer = 0;   // the device's depth-buffer bit depths are not empty
};

enum class QxMipFilter { None, Point, Linear };

struct QxDisplayState {
  static constexpr int kMaxDrivers = 3;
  static constexpr int kMaxModes = 40;
  static constexpr int kMaxDevices = 16;
  static constexpr int kMaxZFormats = 16;

  QxDisplayDriver drivers[kMaxDrivers];
  int driverCount = 0;
  platform::DisplayMode modes[kMaxModes];
  int modeCount = 0;
  QxDeviceEntry devices[kMaxDevices];
  int deviceCount = 0;
  platform::PixelFormat zFormats[kMaxZFormats];
  int zFormatCount = 0;

  // The display's size; its depth and 16-bit code live in g_qx (QxDisplayGetPixelFormat).
  int width = 0, height = 0;
  int redShift = 0, greenShift = 0, blueShift = 0, alphaShift = 0;
  platform::PixelFormat textureFormat;
  int textureCode = 0;

  int driverIndex = 0;
  int driverHas3d = 0;
  int deviceIndex = -1;
  int stageCount = 1;
  int flipping = 0;
  int zBuffer = 0;
  int zBufferInVideoMemory = 0;
  int multiTexture = 0;
  int lightmapBlend = 0;
  QxMipFilter mipFilter = QxMipFilter::None;
  int alphaTest = 0;
  int gammaPresent = 0;
  int gammaCalibrated = 0;
  platform::GammaRamp gamma;

  std::vector<std::uint16_t> indexBuffer;   // 6144 entries after set-up
  std::vector<std::uint8_t> vertexBuffer;   // 32768 bytes after set-up
};

extern QxDisplayState g_display;
