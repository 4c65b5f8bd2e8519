// Materials as the software pass draws them.
#include <algorithm>
#include <array>

#include "engine/core/display_format.h"
#include "engine/core/world.h"
#include "engine/render/soft_pass.h"

namespace {

// The default material's colour ramp: entry k is its diffuse colour times k / 255.
std::array<std::uint16_t, 256> g_defaultRamp;

int Channel(float value, int level) {
  return static_cast<int>(std::clamp(value * static_cast<float>(level) / 255.0f, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

void QxSwPrepareDefaultMaterial() {
  const QxDeviceMaterial* material = g_world ? g_world->defaultMaterial.get() : nullptr;
  const float r = material ? material->desc.diffuse.r : 1.0f;
  const float g = material ? material->desc.diffuse.g : 1.0f;
  const float b = material ? material->desc.diffuse.b : 1.0f;
  for (int level = 0; level < 256; ++level)
    g_defaultRamp[level] =
        static_cast<std::uint16_t>(QxColorPackDisplay(Channel(r, level), Channel(g, level), Channel(b, level)));
}

QxSwMaterial QxSwMaterialOf(int) {
  const QxDeviceMaterial* material = g_world ? g_world->defaultMaterial.get() : nullptr;
  QxSwMaterial view;
  view.ramp = g_defaultRamp.data();
  if (material) view.largestAmbient = std::max({material->desc.ambient.r, material->desc.ambient.g, material->desc.ambient.b});
  return view;
}
