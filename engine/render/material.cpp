// Creating, cloning, changing, reading and destroying materials.
#include "engine/render/material.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/assets/texture.h"
#include "engine/core/display_state.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/material_frames.h"
#include "platform/debug_trace.h"

namespace {

using MaterialPtr = std::unique_ptr<QxMaterial>;

// Stored as the name of untextured materials, and also accepted as input meaning "no texture".
constexpr char kNoTexture[] = "NULL";
constexpr char kFromPixels[] = "RAW_NONAME";

// A null source leaves the destination as it is: zero (black) on a new material, the old colour
// when changing one.
void copyColour(float* to, const float* from) {
  if (from) std::copy(from, from + 3, to);
}

// Copies at most kQxMaterialNameField - 1 = 23 characters and always ends the field with a
// terminator, so a 30-character name keeps only its first 23.
void setName(QxMaterial& material, const char* name) {
  std::strncpy(material.name, name, kQxMaterialNameField - 1);
  material.name[kQxMaterialNameField - 1] = '\0';
}

// Every other field keeps the default from QxMaterial: no frames, slot 0, no device material.
MaterialPtr newMaterial(const float* ambient, const float* diffuse, const float* specular, const float* emissive,
                        float power) {
  auto material = std::make_unique<QxMaterial>();
  copyColour(material->ambient, ambient);
  copyColour(material->diffuse, diffuse);
  copyColour(material->specular, specular);
  copyColour(material->emissive, emissive);
  material->power = power;
  return material;
}

// The device material is built for whichever path the engine runs on, so the material record
// carries a usable form for that renderer only.
void buildDeviceMaterial(QxMaterial& material) {
  if (g_qx.hardwareRendering)
    QxDeviceMaterialCreate(material);
  else
    QxSoftMaterialCreate(material);
}

// Builds the device material and stores the material; 0 (after the fatal report) when the pool is full.
QxHandle store(MaterialPtr material, const char* fullMessage) {
  // The slot is checked before the device material is built, so a full pool builds nothing on the
  // device; the frames are released before the fatal report so their texture counts drop, and the
  // unique_ptr frees the record on return.
  const int slot = g_materials.freeSlot();
  if (slot < 0) {
    QxMaterialReleaseFrames(*material);
    QxFatalError("%s", fullMessage);
    return 0;
  }
  buildDeviceMaterial(*material);
  material->slot = slot;
  // The pool takes ownership here; only QxMaterialDestroy deletes the record again.
  g_materials.put(slot, material.release());
  // Slot 5, for example, gives the handle 5 | kQxKindMaterial.
  return static_cast<QxHandle>(slot) | kQxKindMaterial;
}

bool noTexture(const char* name) { return !name || std::strcmp(name, kNoTexture) == 0; }

}  // namespace

// The material never enters the pool, so its slot stays 0 and it lives as long as its shared
// owners.
std::shared_ptr<QxMaterial> QxMaterialBuildUntextured(const float* ambient, const float* diffuse,
                                                      const float* specular, const float* emissive, float power) {
  std::shared_ptr<QxMaterial> material = newMaterial(ambient, diffuse, specular, emissive, power);
  setName(*material, kNoTexture);
  buildDeviceMaterial(*material);
  return material;
}

QxHandle QxMaterialCreate(const float* ambient, const float* diffuse, const float* specular, const float* emissive,
                          float power, const char* name, int frames, int keyFlag, int keyRed, int keyGreen,
                          int keyBlue) {
  if (!QxEngineHasWorld()) return 0;
  MaterialPtr material = newMaterial(ambient, diffuse, specular, emissive, power);
  if (noTexture(name)) {
    setName(*material, kNoTexture);
  } else {
    setName(*material, name);
    // The loader captures the key colours by reference, which is sound because it runs only inside
    // QxMaterialLoadFrames below.
    const QxFrameLoader loader = [&](const char* frame) {
      return QxTextureLoad(frame, keyFlag, keyRed, keyGreen, keyBlue);
    };
    QxMaterialLoadFrames(*material, name, frames, loader);
  }
  // The material is stored even when no frame loaded; it then keeps the requested name but has a
  // frame count of 0.
  return store(std::move(material), "No more material available. (MAT01)");
}

QxHandle QxMaterialCreateEx(const float* ambient, const float* diffuse, const float* specular,
                            const float* emissive, float power, const char* name, int frames, int firstLevel,
                            int levelCount, int keyFlag, int keyRed, int keyGreen, int keyBlue) {
  if (!QxEngineHasWorld()) return 0;
  // Mip-mapped loading exists only on the 3D device, and without a texture there is nothing to
  // mip-map.
  if (!g_qx.hardwareRendering || noTexture(name))
    return QxMaterialCreate(ambient, diffuse, specular, emissive, power, name, frames, keyFlag, keyRed, keyGreen,
                            keyBlue);
  // Out-of-range requests are clamped, not rejected: firstLevel 9 becomes 7 and levelCount -3
  // becomes 0.
  const int first = std::clamp(firstLevel, 0, 7);
  int count = std::clamp(levelCount, 0, 8);
  // Without mip filtering only one level is useful, so the count is forced to 1 whatever was
  // asked.
  if (g_display.mipFilter == QxMipFilter::None) count = 1;
  MaterialPtr material = newMaterial(ambient, diffuse, specular, emissive, power);
  setName(*material, name);
  const QxFrameLoader loader = [&](const char* frame) {
    return QxTextureLoadMipmapped(frame, first, count, keyFlag, keyRed, keyGreen, keyBlue);
  };
  // Stored only when at least one frame loaded; otherwise nothing was chained, so dropping the
  // record needs no frame release.
  if (QxMaterialLoadFrames(*material, name, frames, loader) > 0)
    return store(std::move(material), "No more material available. (MAT01)");
  // The trace only reports. The fallback then retries with plain textures and stores the material
  // whether or not they load.
  if (std::strlen(name) >= kQxTextureNameField) platform::debugTrace("Texture name too long ! (should be <= 24) \n");
  return QxMaterialCreate(ambient, diffuse, specular, emissive, power, name, frames, keyFlag, keyRed, keyGreen,
                          keyBlue);
}

QxHandle QxMaterialCreateFromPixels(const float* ambient, const float* diffuse, const float* specular,
                                    const float* emissive, float power, int bitsPerPixel, const void* pixels,
                                    const std::uint8_t* palette, int width, int height, int keyFlag, int keyRed,
                                    int keyGreen, int keyBlue) {
  if (!QxEngineHasWorld()) return 0;
  QxTextureRecord* texture = nullptr;
  const auto* bytes = static_cast<const std::uint8_t*>(pixels);
  // The software path accepts only 8-bit pixels with a 256-entry palette; any other depth returns
  // 0 before a texture is made.
  if (!g_qx.hardwareRendering) {
    if (bitsPerPixel != 8) return 0;
    texture = QxSoftTextureFromPixels8(bytes, palette, 256, width, height, keyFlag, keyRed, keyGreen, keyBlue);
  } else if (bitsPerPixel == 8) {
    texture = QxTextureFromPixels8(bytes, palette, 256, width, height, keyFlag, keyRed, keyGreen, keyBlue);
  } else if (bitsPerPixel == 16) {
    texture = QxTextureFromPixels16(static_cast<const std::uint16_t*>(pixels), width, height, keyFlag, keyRed,
                                    keyGreen, keyBlue);
  } else if (bitsPerPixel == 24) {
    texture = QxTextureFromPixels24(bytes, width, height, keyFlag, keyRed, keyGreen, keyBlue);
  } else {
    return 0;
  }
  // This is checked before anything is stored, so no material record is pooled after a shutdown.
  if (!g_qx.ready) return 0;  // a full texture table shut the engine down
  MaterialPtr material = newMaterial(ambient, diffuse, specular, emissive, power);
  setName(*material, kFromPixels);
  // The texture may be null; the material is still stored, with a frame count of 0.
  material->first = material->current = texture;
  material->frameCount = texture ? 1 : 0;
  return store(std::move(material), "No more material available. (MAT01)");
}

QxHandle QxMaterialClone(QxHandle handle) {
  if (!QxEngineHasWorld()) return 0;
  const QxMaterial* source = QxMaterialLookup(handle);
  // An unknown handle gives -1, while a missing world gives 0, so callers can tell the two apart.
  if (!source) return static_cast<QxHandle>(-1);
  auto clone = std::make_unique<QxMaterial>();
  std::copy(std::begin(source->ambient), std::end(source->ambient), clone->ambient);
  std::copy(std::begin(source->diffuse), std::end(source->diffuse), clone->diffuse);
  std::copy(std::begin(source->specular), std::end(source->specular), clone->specular);
  std::copy(std::begin(source->emissive), std::end(source->emissive), clone->emissive);
  clone->power = source->power;
  // The whole field is copied, terminator included, so the clone's name matches the source's byte
  // for byte.
  std::memcpy(clone->name, source->name, sizeof clone->name);
  // Shared frames have their counts raised, so destroying either material leaves the other's
  // textures loaded.
  QxMaterialShareFrames(*clone, *source);
  return store(std::move(clone), "No more material available. (MAT03)");
}

void QxMaterialSetColors(QxHandle handle, const float* ambient, const float* diffuse, const float* specular,
                         const float* emissive) {
  if (!QxEngineHasWorld()) return;
  QxMaterial* material = QxMaterialLookup(handle);
  if (!material) return;
  copyColour(material->ambient, ambient);
  copyColour(material->diffuse, diffuse);
  copyColour(material->specular, specular);
  copyColour(material->emissive, emissive);
  // The device material is rebuilt on the active path, so the new colours show on the next draw.
  QxDeviceMaterialUpdate(*material);
}

void QxMaterialGetInfo(QxHandle handle, float* ambient, float* diffuse, float* specular, float* emissive,
                       char* name) {
  if (!QxEngineHasWorld()) return;
  const QxMaterial* material = QxMaterialLookup(handle);
  if (!material) return;
  const auto copyOut = [](float* to, const float* from) {
    if (to) std::copy(from, from + 3, to);
  };
  copyOut(ambient, material->ambient);
  copyOut(diffuse, material->diffuse);
  copyOut(specular, material->specular);
  copyOut(emissive, material->emissive);
  // The name is copied with its terminator, so the caller's buffer needs room for up to
  // kQxMaterialNameField bytes.
  if (name) std::memcpy(name, material->name, std::strlen(material->name) + 1);
}

void QxMaterialDestroy(QxHandle handle) {
  // Unlike the other calls, this checks only that the engine is ready, not that a world exists.
  if (!g_qx.ready) return;
  QxMaterial* material = QxMaterialLookup(handle);
  if (!material) return;
  // The frames go first, while the pool still lists this material; the slot is then vacated before
  // the record is deleted.
  QxMaterialReleaseFrames(*material);
  g_materials.vacate(material->slot);
  delete material;
}
