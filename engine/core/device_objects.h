// The display set-up's device-side records kept in the world: the 64 device lights with
// their companion records and the default material. Internal to the engine.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/device3d.h"

// One of the world's 64 light slots of the 3D device.
struct QxDeviceLight {
  std::int32_t inUse = 0;
  std::shared_ptr<platform::Light3D> light;
  platform::LightDesc desc;
};

// The per-slot record the render pass fills for each light it uses: the light's payload
// and its position and direction in view space (a direction along +z until then).
struct QxLightCompanion {
  const void* payload = nullptr;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float direction[3] = {0.0f, 0.0f, 1.0f};
};

// The material that stands in wherever a material handle does not resolve: its colours and,
// on the 3D device, its device material with the packed colour and cached opacity.
struct QxDeviceMaterial {
  platform::MaterialDesc desc;
  std::uint32_t packedColour = 0;  // 0xAARRGGBB of the diffuse colour
  std::int32_t opacity = 255;
  std::shared_ptr<platform::Material3D> material;  // null on the software path
};
