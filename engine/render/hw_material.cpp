/*
 * Binds materials and textures on the 3D device, using g_hwCache to skip redundant work.
 * QxHwBindMaterial decides whether a rebind is needed from the cached slot, the textured flag and
 * opacity. QxHwSetMaterial then does the binding: it folds the cached opacity into the device
 * material, sets the material handle, binds texture stage 0 and sets the line colour. Slots
 * without a live device material fall back to the world's default material with no texture.
 */
#include "engine/assets/texture.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/device_texture.h"
#include "engine/render/hw_states.h"
#include "engine/render/material.h"
#include "platform/device3d.h"
#include "platform/device3d_states.h"

namespace {

// Draw mode 1 means the material is bound without its texture.
constexpr int kWithoutTexture = 1;

void bindTexture(platform::Device3D& device, const std::shared_ptr<platform::Texture3D>& texture) {
  // Compares texture identity, so rebinding the same device texture costs no device call.
  if (device.texture(0) != texture) device.setTexture(0, texture);
}

// The texture's device copy, made resident when it has none; null without one.
std::shared_ptr<platform::Texture3D> residentCopy(QxTextureRecord* texture) {
  if (!texture) return nullptr;
  if (texture->device.empty() && !QxTextureMakeResident(texture)) return nullptr;
  // The idle counter goes back to 0 because the texture was used in this pass.
  texture->idle = 0;
  return texture->device.empty() ? nullptr : texture->device.front();
}

void bindDefault(platform::Device3D& device) {
  const QxDeviceMaterial* fallback = g_world->defaultMaterial.get();
  if (fallback && fallback->material)
    QxHwSetLightState(device, platform::light_state::Material, fallback->material->handle());
  bindTexture(device, nullptr);
  if (fallback) g_hwCache.lineColour = fallback->packedColour;
}

// The node's opacity goes into the material's colour alphas and its packed colour.
void carryOpacity(QxDeviceMaterial& material) {
  // Rewriting the four colour alphas and the material happens only when the opacity byte changed.
  if (material.opacity == g_hwCache.opacityByte) return;
  platform::MaterialDesc& desc = material.desc;
  for (platform::ColourValue* colour : {&desc.diffuse, &desc.ambient, &desc.specular, &desc.emissive})
    colour->a = g_hwCache.opacity;
  material.material->set(desc);
  material.opacity = g_hwCache.opacityByte;
  // Keeps RGB and replaces the top byte: packed 0x00112233 with opacity byte 128 becomes
  // 0x80112233.
  material.packedColour = (material.packedColour & 0x00FFFFFFu) | static_cast<std::uint32_t>(material.opacity) << 24;
}

QxMaterial* liveMaterial(std::int32_t slot) {
  // Any negative slot, including -1 and kQxHwNoMaterial, yields null, which selects the default
  // material.
  return slot >= 0 ? g_materials.at(static_cast<std::uint32_t>(slot)) : nullptr;
}

// A material bound for a node of another opacity is bound again to take the new opacity.
bool opacityChanged(std::int32_t slot) {
  const QxMaterial* material = liveMaterial(slot);
  return material && material->device.material && material->device.opacity != g_hwCache.opacityByte;
}

}  // namespace

void QxHwSetMaterial(platform::Device3D& device, int drawMode) {
  QxMaterial* material = liveMaterial(g_hwCache.material);
  if (!material || !material->device.material) {
    bindDefault(device);
    return;
  }
  QxDeviceMaterial& deviceMaterial = material->device;
  carryOpacity(deviceMaterial);
  QxHwSetLightState(device, platform::light_state::Material, deviceMaterial.material->handle());
  // The current texture frame is made resident on demand. Draw mode 1 unbinds stage 0 instead.
  bindTexture(device, drawMode == kWithoutTexture ? nullptr : residentCopy(material->current));
  g_hwCache.lineColour = deviceMaterial.packedColour;
}

bool QxHwBindMaterial(platform::Device3D& device, std::int32_t slot, int drawMode) {
  const std::int32_t textured = drawMode != kWithoutTexture ? 1 : 0;
  // Same slot, same textured flag and unchanged opacity return false with no device calls.
  if (slot == g_hwCache.material && textured == g_hwCache.textured && !opacityChanged(slot)) return false;
  g_hwCache.material = slot;
  g_hwCache.textured = textured;
  QxHwSetMaterial(device, drawMode);
  return true;
}

void QxHwBindTexture(platform::Device3D& device, QxTextureRecord* texture) { bindTexture(device, residentCopy(texture)); }
