// The 3D device's states as the engine sets them. The device keeps every render, light and
// texture-stage state it was given, and these calls set one only when its value differs, so
// no state is ever set to the value it already has. What the device cannot tell (the bound
// material and its last colours, the opacity, the fog state, the line colour) is cached here.
// Internal to the engine.
#pragma once

#include <cstdint>
#include <limits>

namespace platform {
class Device3D;
}
struct QxNode;
struct QxViewport;

constexpr std::int32_t kQxHwNoMaterial = std::numeric_limits<std::int32_t>::min();

struct QxHwCache {
  std::int32_t material = kQxHwNoMaterial;  // the material slot to bind (-1: the default material)
  std::int32_t textured = 0;                // the bound material was bound with its texture
  float opacity = 1.0f;
  std::int32_t opacityByte = 255;
  std::uint32_t lastColours[3] = {};  // emissive, diffuse and ambient x 255 last given to a material
  std::uint32_t lineColour = 0xFFFFFFFFu;  // diffuse and specular of line vertices
  std::int32_t fogState = 0;               // fog as last applied
  std::int32_t blending = 0;               // alpha blending switched on during this pass
};
extern QxHwCache g_hwCache;

void QxHwSetRenderState(platform::Device3D& device, std::uint32_t state, std::uint32_t value);
void QxHwSetLightState(platform::Device3D& device, std::uint32_t state, std::uint32_t value);
void QxHwSetTextureStageState(platform::Device3D& device, int stage, std::uint32_t state, std::uint32_t value);

// The node's render options onto the device: fog again when the node's fog word differs
// from the fog state (while the world's fog is on), then perspective, filters, shading,
// dither, specular, antialias, z test, z write and each supported stage's address mode.
void QxHwApplyNodeStates(platform::Device3D& device, QxViewport* viewport, const QxNode& node);

// Binds g_hwCache.material with the draw mode: a live material's device material (its
// colours carrying the cached opacity) and, unless the draw mode is 1, its current texture
// frame; any other slot the world's default material and no texture. Line vertices take the
// material's packed colour.
void QxHwSetMaterial(platform::Device3D& device, int drawMode);
// Sets the material slot to bind and binds it when it differs from the bound one (or was
// bound with its texture where the draw mode wants none, or the other way); true when bound.
bool QxHwBindMaterial(platform::Device3D& device, std::int32_t slot, int drawMode);
