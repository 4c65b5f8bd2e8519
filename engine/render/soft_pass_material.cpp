// Materials as the software pass draws them: the pool's materials, and the world's default
// material in the same software form.
#include <algorithm>

#include "engine/assets/texture.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/soft_pass.h"

namespace {

QxMaterial g_default;

void CopyColour(const platform::ColourValue& from, float* to) {
  to[0] = from.r;
  to[1] = from.g;
  to[2] = from.b;
}

}  // namespace

void QxSwPrepareDefaultMaterial() {
  if (const QxDeviceMaterial* source = g_world ? g_world->defaultMaterial.get() : nullptr) {
    CopyColour(source->desc.ambient, g_default.ambient);
    CopyColour(source->desc.diffuse, g_default.diffuse);
    CopyColour(source->desc.specular, g_default.specular);
    CopyColour(source->desc.emissive, g_default.emissive);
  }
  QxSoftMaterialCreate(g_default);
}

QxSwMaterial QxSwMaterialOf(int slot) {
  const QxMaterial* pooled = slot >= 0 ? g_materials.at(static_cast<std::uint32_t>(slot)) : nullptr;
  const QxMaterial& material = pooled ? *pooled : g_default;
  QxSwMaterial view;
  const QxTextureRecord* frame = material.current;
  view.texture = frame && frame->soft.texels ? &frame->soft : nullptr;
  view.ramp = material.soft.ramp.data();
  view.largestAmbient = material.soft.ambientPeak;
  return view;
}
