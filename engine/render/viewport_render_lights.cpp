/*
 * Turns visible light nodes into device lights for one viewport pass, using a pool of 64 reusable
 * device-light records. QxHwAddLights must be paired with QxHwRemoveLights, which releases every
 * used record.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/render/hw_pass.h"
#include "engine/render/viewport.h"
#include "engine/scene/node.h"
#include "platform/device3d.h"

namespace {

platform::LightType lightType(std::int32_t kind) {
  switch (kind) {
    case 1: return platform::LightType::Directional;
    case 2: return platform::LightType::Point;
    case 3: return platform::LightType::Spot;
    default: return platform::LightType::ParallelPoint;
  }
}

// Colour is pre-scaled by intensity, position is the view-space origin, and direction is the
// negated, normalised third matrix row.
platform::LightDesc describe(const QxNode& node, const QxLightPayload& light) {
  platform::LightDesc desc;
  desc.type = lightType(light.kind);
  desc.colour = {light.colour[0] * light.intensity, light.colour[1] * light.intensity,
                 light.colour[2] * light.intensity, 1.0f};
  desc.position = {node.view[12], node.view[13], node.view[14]};
  float direction[3] = {-node.view[8], -node.view[9], -node.view[10]};
  QxVectorNormalize(direction);
  desc.direction = {direction[0], direction[1], direction[2]};
  desc.range = light.range;
  // Cone angles are stored in degrees, and only spot lights get them.
  if (light.kind == 3) {
    desc.umbra = light.innerCone * kQxDegreesToRadians;
    desc.penumbra = light.outerCone * kQxDegreesToRadians;
    desc.falloff = light.falloff;
  }
  return desc;
}

}  // namespace

// Records are created on first use; -1 means all 64 are in use.
int QxLightSlotAlloc() {
  for (int slot = 0; slot < 64; ++slot) {
    auto& record = g_world->deviceLights[slot];
    if (!record) record = std::make_unique<QxDeviceLight>();
    if (record->inUse) continue;
    record->inUse = 1;
    return slot;
  }
  return -1;
}

// Each visible light node takes a device light slot and joins the viewport for this pass.
void QxHwAddLights(QxViewport& viewport) {
  for (const QxNode* node : g_nodes.slots) {
    const QxLightPayload* light = QxNodeLight(node);
    if (!light || !node->visible) continue;
    const int slot = QxLightSlotAlloc();
    // Once the pool is full, the remaining light nodes are not added.
    if (slot < 0) return;
    QxDeviceLight& record = *g_world->deviceLights[slot];
    // A record's device light is created once and then reused; a failed creation frees the slot
    // again.
    if (!record.light && g_world->direct3d->createLight(record.light) != platform::Result::Ok) {
      record.inUse = 0;
      continue;
    }
    record.desc = describe(*node, *light);
    record.light->set(record.desc);
    viewport.device->addLight(record.light);
    ++g_world->deviceLightCount;
  }
}

void QxHwRemoveLights(QxViewport& viewport) {
  for (auto& record : g_world->deviceLights) {
    if (!record || !record->inUse) continue;
    // Records without a device light are freed without a device call.
    if (record->light) viewport.device->deleteLight(*record->light);
    record->inUse = 0;
  }
  g_world->deviceLightCount = 0;
}
