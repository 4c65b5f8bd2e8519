// Materials as the software pass draws them: the pool's materials, else the world's default
// material, which the display set-up built in the same software form.
#include "engine/assets/texture.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/soft_pass.h"

namespace {
// Black and untextured: stands in only while no display set-up has made the default material.
const QxMaterial kNoMaterial;
}  // namespace

QxSwMaterial QxSwMaterialOf(int slot) {
  const QxMaterial* pooled = slot >= 0 ? g_materials.at(static_cast<std::uint32_t>(slot)) : nullptr;
  const QxMaterial* fallback = g_world ? g_world->softwareDefaultMaterial.get() : nullptr;
  const QxMaterial& material = pooled ? *pooled : fallback ? *fallback : kNoMaterial;
  QxSwMaterial view;
  const QxTextureRecord* frame = material.current;
  view.texture = frame && frame->soft.texels ? &frame->soft : nullptr;
  view.ramp = material.soft.ramp.data();
  view.largestAmbient = material.soft.ambientPeak;
  return view;
}
