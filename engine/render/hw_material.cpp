#include "engine/core/world.h"
#include "engine/render/hw_states.h"
#include "platform/device3d.h"
#include "platform/device3d_states.h"

namespace {

void bindDefault(platform::Device3D& device) {
  const QxDeviceMaterial* fallback = g_world->defaultMaterial.get();
  if (fallback && fallback->material)
    QxHwSetLightState(device, platform::light_state::Material, fallback->material->handle());
  if (device.texture(0)) device.setTexture(0, nullptr);
  if (fallback) g_hwCache.lineColour = fallback->packedColour;
}

}  // namespace

void QxHwSetMaterial(platform::Device3D& device, int /*drawMode*/) { bindDefault(device); }

bool QxHwBindMaterial(platform::Device3D& device, std::int32_t slot, int drawMode) {
  const std::int32_t textured = drawMode != 1 ? 1 : 0;
  if (slot == g_hwCache.material && textured == g_hwCache.textured) return false;
  g_hwCache.material = slot;
  g_hwCache.textured = textured;
  QxHwSetMaterial(device, drawMode);
  return true;
}
