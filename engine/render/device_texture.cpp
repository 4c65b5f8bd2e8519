// Device copies of textures and their eviction when video memory runs out.
#include "engine/render/device_texture.h"

#include "engine/assets/texture.h"
#include "engine/core/display_state.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"

namespace {

// An idle counter at or above this makes a texture a candidate for the single-eviction pass.
constexpr int kTopPriority = 255;
// An idle counter at or above this lets the second pass evict a texture.
constexpr int kEvictablePriority = 128;

using TextureChain = std::vector<std::shared_ptr<platform::Texture3D>>;

// A negative colourKey means no key colour. The mip-mapped path asks for one surface per system
// level. An empty result means creation failed.
std::vector<std::shared_ptr<platform::Surface>> createSurfaces(const QxTextureRecord& texture) {
  const int keyed = texture.colourKey >= 0 ? 1 : 0;
  const std::uint32_t key = keyed ? QxColorPackTexture(texture.keyRed, texture.keyGreen, texture.keyBlue) : 0;
  if (texture.mipLevels > 0)
    return QxSurfaceCreateMipmapped(texture.width, texture.height, 1, keyed, key,
                                    static_cast<int>(texture.system.size()));
  auto surface = texture.renderTarget ? QxSurfaceCreateRenderTarget(texture.width, texture.height, 1, keyed, key)
                                      : QxSurfaceCreate(texture.width, texture.height, 1, keyed, key);
  if (!surface) return {};
  return {std::move(surface)};
}

// The device copy's textures, loaded from the system copy; empty when any step fails.
TextureChain createDeviceCopy(const QxTextureRecord& texture, bool& outOfMemory) {
  const auto surfaces = createSurfaces(texture);
  // Only a failed surface creation counts as out of memory; a later load failure returns empty
  // with outOfMemory false, so no eviction follows.
  outOfMemory = surfaces.empty();
  TextureChain device;
  // The loop is bounded by both counts, so a short surface chain never indexes past the system
  // levels.
  for (std::size_t level = 0; level < surfaces.size() && level < texture.system.size(); ++level) {
    // When g_display.textureCode is 0, each surface gets the texture's palette before it is
    // loaded.
    if (g_display.textureCode == 0) surfaces[level]->setPalette(texture.palette);
    auto copy = QxTextureInterface(surfaces[level]);
    if (!copy || copy->load(*texture.system[level]) != platform::Result::Ok) return {};
    device.push_back(std::move(copy));
  }
  return device;
}

// Space a texture takes for eviction: texels, a third more with mip levels.
long sizeOf(const QxTextureRecord& texture) {
  const long texels = static_cast<long>(texture.width) * texture.height;
  // E.g. 256 x 256 with mip levels counts 65536 x 4 / 3 = 87381.
  return texture.mipLevels > 0 ? texels * 4 / 3 : texels;
}

void evict(QxTextureRecord& texture) {
  // Z buffers are detached before the device copies are dropped.
  for (auto& copy : texture.device) copy->surface().attachZBuffer(nullptr);
  texture.device.clear();
}

}  // namespace

int QxTextureMakeResident(QxTextureRecord* texture) {
  if (!texture || texture->system.empty()) return 0;
  // An already resident texture is left as it is.
  if (!texture->device.empty()) return 1;
  bool outOfMemory = false;
  TextureChain device = createDeviceCopy(*texture, outOfMemory);
  if (outOfMemory) {
    // Eviction uses the texture's own size and happens once; a second failure returns 0.
    QxTextureEvict(texture->width, texture->height, texture);
    device = createDeviceCopy(*texture, outOfMemory);
  }
  if (device.empty()) return 0;
  // A new render target is cleared before use.
  if (texture->renderTarget) device.front()->surface().fill(nullptr, 0);
  texture->device = std::move(device);
  return 1;
}

void QxTextureEvict(int width, int height, const QxTextureRecord* texture) {
  const bool mipmapped = texture && texture->mipLevels > 0;
  const long texels = static_cast<long>(width) * height;
  long need = mipmapped ? texels * 4 / 3 : texels;
  const auto evictable = [texture](const QxTextureRecord* other, int priority) {
    return other && other != texture && !other->device.empty() && other->idle >= priority;
  };
  for (QxTextureRecord* other : g_textures.slots) {
    if (!evictable(other, kTopPriority)) continue;
    // With mip levels a candidate must be strictly larger in counted size; otherwise both of its
    // dimensions must be at least the request's.
    const bool largeEnough = mipmapped ? sizeOf(*other) > need : other->width >= width && other->height >= height;
    if (largeEnough) {
      evict(*other);
      return;
    }
  }
  // Textures at 255 and above are also at 128 and above, so this pass covers them too. A pass that
  // never covers the need evicts every candidate.
  for (QxTextureRecord* other : g_textures.slots) {
    if (!evictable(other, kEvictablePriority)) continue;
    evict(*other);
    need -= mipmapped ? sizeOf(*other) : static_cast<long>(other->width) * other->height;
    // Need must go below zero; e.g. need 65536 minus one 256 x 256 texture leaves 0, so eviction
    // continues.
    if (need < 0) return;
  }
}

void QxTexturesRestore() {
  for (QxTextureRecord* texture : g_textures.slots) {
    if (!texture || texture->device.empty()) continue;
    for (std::size_t level = 0; level < texture->device.size(); ++level) {
      platform::Texture3D& copy = *texture->device[level];
      // The z buffer is restored before its surface.
      if (const auto& zBuffer = copy.surface().zBuffer(); zBuffer && zBuffer->isLost()) zBuffer->restore();
      if (!copy.surface().isLost()) continue;
      // A level that cannot be restored or reloaded, or has no system level, drops the whole
      // chain. The empty device list lets QxTextureMakeResident rebuild it.
      if (copy.surface().restore() != platform::Result::Ok || level >= texture->system.size() ||
          copy.load(*texture->system[level]) != platform::Result::Ok) {
        evict(*texture);
        break;
      }
    }
  }
}

void QxTextureReleaseSurfaces(QxTextureRecord* texture, int releaseDevice, int releaseSystem) {
  if (!texture) return;
  // Without hardware rendering the flags are ignored and the software data is freed.
  if (!g_qx.hardwareRendering) {
    QxTextureFreeSoftware(texture);
    return;
  }
  if (releaseDevice) evict(*texture);
  if (releaseSystem) texture->system.clear();
}

void QxTextureFreeSoftware(QxTextureRecord* texture) {
  if (!texture) return;
  texture->texels.clear();
  texture->shades.clear();
  texture->shadesByLevel.clear();
  texture->soft.texels = nullptr;
  texture->soft.shadeTable = nullptr;
  texture->soft.shadeByLevel = nullptr;
}
