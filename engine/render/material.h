// Materials: colours, power and a texture that may be an animation of several frames chained
// through the texture records. Pool of 5120 slots (handle = slot | 0x03000000). Public calls
// are in qx_render.h; this is the record and the device-material builders. Internal to the engine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/device_objects.h"
#include "engine/core/qx_core.h"
#include "engine/render/qx_render.h"

struct QxTextureRecord;

constexpr std::size_t kQxMaterialNameField = 24;

// The software path's form of the colours: the largest component of three of them, a ramp of
// 256 display pixels (entry k: the diffuse colour times k / 255) and the diffuse pixel.
struct QxSoftMaterial {
  float ambientPeak = 0.0f;
  float diffusePeak = 0.0f;
  float specularPeak = 0.0f;
  std::array<std::uint16_t, 256> ramp{};
  std::uint16_t diffusePixel = 0;
};

struct QxMaterial {
  std::int32_t slot = 0;
  float ambient[3] = {};
  float diffuse[3] = {};
  float specular[3] = {};
  float emissive[3] = {};
  float power = 0.0f;
  std::int32_t frameCount = 0;        // frames in the chain; 0 without texture
  char name[kQxMaterialNameField] = {};  // "NULL" without texture, "RAW_NONAME" from pixels
  QxTextureRecord* current = nullptr;
  QxTextureRecord* first = nullptr;
  QxDeviceMaterial device;  // device path (its material object null until built)
  QxSoftMaterial soft;      // software path
  std::int32_t mode = 0;    // 1: a render texture that nodes can be drawn into
};

// Device-material builders, by the engine's path: the device's material object with the
// description (alphas 255), packed diffuse 0xFFRRGGBB and opacity 255; or the software form.
void QxDeviceMaterialCreate(QxMaterial& material);
void QxSoftMaterialCreate(QxMaterial& material);
// Builds the device material of the active path when there is none, else refills it.
void QxDeviceMaterialUpdate(QxMaterial& material);
// A material without texture ("NULL") and with the device material of the active path, kept
// outside the pool (no slot).
std::shared_ptr<QxMaterial> QxMaterialBuildUntextured(const float* ambient, const float* diffuse,
                                                      const float* specular, const float* emissive, float power);
