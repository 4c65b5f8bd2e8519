// Device materials: the 3D device's material object or the software path's ramp.
#include <algorithm>

#include "engine/core/display_format.h"
#include "engine/core/world.h"
#include "engine/render/material.h"

namespace {

// With 256 ramp entries, entry k gets factor k * kRampStep, so the last entry, 255, reaches about
// 1.0.
constexpr float kRampStep = 0.003921569f;  // 1 / 255

platform::ColourValue opaque(const float* colour) { return {colour[0], colour[1], colour[2], 255.0f}; }

// A float truncated to an int; a value beyond the int range, an infinity or NaN (a model file
// may give any) becomes 0 where the plain conversion would be undefined.
int truncated(float value) {
  // Both bounds are exclusive, so 2147483648.0f itself also becomes 0.
  return value > -2147483648.0f && value < 2147483648.0f ? static_cast<int>(value) : 0;
}

// A component of 0.5 gives 127.5, truncated to 127 (0x7F).
std::uint32_t byteOf(float component) { return static_cast<std::uint32_t>(truncated(component * 255.0f)) & 0xFF; }

void fillDescription(QxMaterial& material) {
  platform::MaterialDesc& desc = material.device.desc;
  desc.diffuse = opaque(material.diffuse);
  desc.ambient = opaque(material.ambient);
  desc.specular = opaque(material.specular);
  desc.emissive = opaque(material.emissive);
  desc.power = material.power;
  desc.rampSize = 32;
  // The diffuse colour (1, 0.5, 0), for example, packs to 0xFFFF7F00.
  material.device.packedColour = 0xFF000000u | byteOf(material.diffuse[0]) << 16 | byteOf(material.diffuse[1]) << 8 |
                                 byteOf(material.diffuse[2]);
  material.device.opacity = 255;
}

float peak(const float* colour) { return std::max({colour[0], colour[1], colour[2]}); }

// The product is capped at 1 before scaling; component 0.8 with factor 0.5 gives 0.4 * 255 = 102.
int scaled(float component, float factor) { return truncated(std::min(component * factor, 1.0f) * 255.0f); }

}  // namespace

void QxDeviceMaterialCreate(QxMaterial& material) {
  fillDescription(material);
  // Without a world or device only the description is filled; the device object stays null, so a
  // later update tries to create it.
  if (!g_world || !g_world->direct3d) return;
  if (g_world->direct3d->createMaterial(material.device.material) != platform::Result::Ok) {
    // Resetting on failure keeps null meaning "not built", which QxDeviceMaterialUpdate relies on
    // to retry.
    material.device.material.reset();
    return;
  }
  material.device.material->set(material.device.desc);
}

void QxSoftMaterialCreate(QxMaterial& material) {
  QxSoftMaterial& soft = material.soft;
  soft.ambientPeak = peak(material.ambient);
  soft.diffusePeak = peak(material.diffuse);
  soft.specularPeak = peak(material.specular);
  float factor = 0.0f;
  // The factor rises by kRampStep after each entry, so entry 0 is black and entry 255 is close to
  // the full diffuse colour.
  for (std::uint16_t& entry : soft.ramp) {
    entry = static_cast<std::uint16_t>(QxColorPackDisplay(
        scaled(material.diffuse[0], factor), scaled(material.diffuse[1], factor), scaled(material.diffuse[2], factor)));
    factor += kRampStep;
  }
  soft.diffusePixel = static_cast<std::uint16_t>(QxColorPackDisplay(
      scaled(material.diffuse[0], 1.0f), scaled(material.diffuse[1], 1.0f), scaled(material.diffuse[2], 1.0f)));
}

void QxDeviceMaterialUpdate(QxMaterial& material) {
  if (!g_qx.hardwareRendering) {
    QxSoftMaterialCreate(material);
    return;
  }
  // A material whose device object was never built, or failed to build, is created in full here
  // rather than refilled.
  if (!material.device.material) {
    QxDeviceMaterialCreate(material);
    return;
  }
  fillDescription(material);
  material.device.material->set(material.device.desc);
}
