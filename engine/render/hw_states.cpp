/*
 * Defines the shared hardware cache and the compare-before-set state writers used by the hw_
 * routines. Each writer reads the device's stored value and calls the setter only on a change.
 * QxHwApplyNodeStates maps a node's render options onto render and stage states, re-applying fog
 * first when needed.
 */
#include "engine/render/hw_states.h"

#include "engine/core/display_state.h"
#include "engine/core/world.h"
#include "engine/render/hw_fog.h"
#include "engine/scene/node.h"
#include "platform/device3d.h"
#include "platform/device3d_states.h"

// The one instance read and written by the material, fog, mesh and lightmap code.
QxHwCache g_hwCache;

void QxHwSetRenderState(platform::Device3D& device, std::uint32_t state, std::uint32_t value) {
  if (device.renderState(state) != value) device.setRenderState(state, value);
}

void QxHwSetLightState(platform::Device3D& device, std::uint32_t state, std::uint32_t value) {
  if (device.lightState(state) != value) device.setLightState(state, value);
}

void QxHwSetTextureStageState(platform::Device3D& device, int stage, std::uint32_t state, std::uint32_t value) {
  if (device.textureStageState(stage, state) != value) device.setTextureStageState(stage, state, value);
}

void QxHwApplyNodeStates(platform::Device3D& device, QxViewport* viewport, const QxNode& node) {
  namespace rs = platform::render_state;
  namespace ss = platform::stage_state;
  const QxRenderOptions& o = node.options;
  // Fog is re-applied only while the world's fog is on and the node asks for a different state.
  // The viewport is passed along so its clear colour follows.
  if (g_world->fogOn && o.fog != g_hwCache.fogState) QxHwApplyFog(viewport, o.fog);
  // Any nonzero option word becomes 1.
  const auto flag = [](std::int32_t word) { return word ? 1u : 0u; };
  QxHwSetRenderState(device, rs::TexturePerspective, flag(o.perspective));
  // The filter applies to stage 0 only, for both minification and magnification.
  const std::uint32_t filter = o.filter ? platform::texture_filter::Linear : platform::texture_filter::Point;
  QxHwSetTextureStageState(device, 0, ss::MinFilter, filter);
  QxHwSetTextureStageState(device, 0, ss::MagFilter, filter);
  QxHwSetRenderState(device, rs::ShadeMode, o.shading ? platform::shade_mode::Gouraud : platform::shade_mode::Flat);
  QxHwSetRenderState(device, rs::DitherEnable, flag(o.dither));
  QxHwSetRenderState(device, rs::SpecularEnable, flag(o.specular));
  QxHwSetRenderState(device, rs::Antialias, flag(o.antialias));
  QxHwSetRenderState(device, rs::ZEnable, flag(o.zTest));
  QxHwSetRenderState(device, rs::ZWriteEnable, flag(o.zWrite));
  // Bounded by both the display's stage count and the device's stage limit. An address word of 2
  // selects clamp, and any other value wrap.
  for (int stage = 0; stage < g_display.stageCount && stage < platform::Device3D::kStages; ++stage)
    QxHwSetTextureStageState(device, stage, ss::Address,
                             o.stageAddress[stage] == 2 ? platform::texture_address::Clamp
                                                        : platform::texture_address::Wrap);
}
