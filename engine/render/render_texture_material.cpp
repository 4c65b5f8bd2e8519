// The public calls of render textures: a material with an empty named texture, making its
// texture a render target, and drawing nodes into it.
#include <algorithm>
#include <cstring>

#include "engine/assets/texture.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace {

constexpr int kSmallestTarget = 32;

bool DevicePathReady() { return QxEngineHasWorld() && g_qx.hardwareRendering; }

}  // namespace

QxHandle QxMaterialCreateRenderTexture(const float* ambient, const float* diffuse, const float* specular,
                                       const float* emissive, float power, const char* name, int width, int height) {
  if (!DevicePathReady()) return 0;
  const QxHandle handle = QxMaterialCreate(ambient, diffuse, specular, emissive, power, nullptr, 0, 0, 0, 0, 0);
  QxMaterial* material = QxMaterialLookup(handle);
  if (!material) return 0;
  if (material->first) return handle;
  QxTextureRecord* texture = QxTextureCreateBlank(width, height, 0, 0, 0, 0);
  if (!texture) {
    // Nothing holds the new material when the texture cannot be made: it goes too.
    QxMaterialDestroy(handle);
    return 0;
  }
  if (name) {
    std::strncpy(texture->name, name, sizeof texture->name - 1);
    texture->name[sizeof texture->name - 1] = '\0';
  }
  texture->renderTarget = 0;  // until QxMaterialPrepareRenderTarget makes it one
  material->first = material->current = texture;
  material->frameCount = 1;
  material->mode = 1;
  return handle;
}

int QxMaterialPrepareRenderTarget(QxHandle handle) {
  if (!DevicePathReady()) return 0;
  QxMaterial* material = QxMaterialLookup(handle);
  if (!material || material->mode != 1 || !material->first) return 0;
  QxTextureRecord& texture = *material->first;
  if (texture.renderTarget) return 1;
  if (texture.mipLevels != 0 || texture.system.empty() || texture.width < kSmallestTarget ||
      texture.height < kSmallestTarget)
    return 0;
  return QxTextureMakeRenderTarget(texture);
}

int QxMaterialRenderToTexture(const QxHandle* nodes, int count, QxHandle material, QxHandle camera, int mode,
                              int clear) {
  if (!DevicePathReady() || !nodes || count == 0 || mode != 1) return 0;
  return QxRenderToTexturePass(nodes, count, material, camera, clear);
}
