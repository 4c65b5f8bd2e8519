/*
 * Switches fog on the 3D device for one viewport. QxHwApplyFog returns early without a world,
 * hardware rendering or a device, then records the requested state in g_hwCache.fogState so that
 * node state changes can compare against it. Fog on sets the enable flag and colour, then tableFog
 * or vertexFog writes a linear mode with its start and end. The viewport's packed background
 * follows the result, so the clear colour matches the fog.
 */
#include "engine/render/hw_fog.h"

#include <bit>

#include "engine/core/qx_core.h"
#include "engine/core/world.h"
#include "engine/render/hw_states.h"
#include "engine/render/viewport.h"
#include "engine/scene/node.h"
#include "platform/device3d_states.h"

namespace {

namespace rs = platform::render_state;
namespace ls = platform::light_state;
namespace caps = platform::raster_caps;

// The fog start and end states take the float's raw bits, not a converted integer.
std::uint32_t floatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

std::uint32_t fogColour() {
  const float* c = g_world->fogColour;
  const float f = g_world->fogFactor;
  // Alpha is always 0; a world without a fog colour yields packed colour 0.
  return c ? QxPackColor(c[0] * f, c[1] * f, c[2] * f, 0.0f) : 0u;
}

void tableFog(platform::Device3D& device, const QxViewport* viewport, std::uint32_t rasterCaps) {
  float start = g_world->fogStart;
  float end = g_world->fogEnd;
  // Without w-fog, distances become fractions of the camera's depth range: near 1, far 101, start
  // 21 and end 61 give 0.2 and 0.6. With no camera, the mode, start and end keep their earlier
  // values.
  if (!(rasterCaps & caps::WFog)) {
    const QxCameraPayload* camera = viewport ? QxNodeCamera(viewport->camera) : nullptr;
    if (!camera) return;
    const float depth = camera->farZ - camera->nearZ;
    start = (start - camera->nearZ) / depth;
    end = (end - camera->nearZ) / depth;
  }
  QxHwSetRenderState(device, rs::FogTableMode, platform::fog_mode::Linear);
  QxHwSetRenderState(device, rs::FogStart, floatBits(start));
  QxHwSetRenderState(device, rs::FogEnd, floatBits(end));
}

void vertexFog(platform::Device3D& device) {
  QxHwSetLightState(device, ls::FogMode, platform::fog_mode::Linear);
  QxHwSetLightState(device, ls::FogStart, floatBits(g_world->fogStart));
  QxHwSetLightState(device, ls::FogEnd, floatBits(g_world->fogEnd));
  QxHwSetRenderState(device, rs::RangeFogEnable, 1);
}

}  // namespace

void QxHwApplyFog(QxViewport* viewport, int on) {
  if (!QxEngineHasWorld() || !g_qx.hardwareRendering || !g_world->device) return;
  platform::Device3D& device = *g_world->device;
  g_hwCache.fogState = on;
  if (!on) {
    QxHwSetRenderState(device, rs::FogEnable, 0);
    QxHwSetRenderState(device, rs::RangeFogEnable, 0);
    if (viewport) viewport->packedBackground = QxPackColor(viewport->background[0], viewport->background[1],
                                                           viewport->background[2], 0.0f);
    return;
  }
  QxHwSetRenderState(device, rs::FogEnable, 1);
  const std::uint32_t colour = fogColour();
  QxHwSetRenderState(device, rs::FogColour, colour);
  const std::uint32_t rasterCaps = device.info().caps.rasterCaps;
  // With SSE2 only table fog is tried, and without it only vertex fog. When the capability is
  // missing, fog stays enabled but no mode is written here.
  if (QxCpuHasSse2()) {
    if (rasterCaps & caps::FogTable) tableFog(device, viewport, rasterCaps);
  } else if (rasterCaps & caps::FogVertex) {
    vertexFog(device);
  }
  if (viewport) viewport->packedBackground = colour;
}
