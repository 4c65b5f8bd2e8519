/*
 * Setters and a getter for a light node's payload. Each call resolves the handle to the light
 * payload and returns without effect when there is none. Values are stored as given, except the
 * spot cone, whose stored form depends on the global rendering mode at the time of the call.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/scene/node.h"

namespace {
QxLightPayload* lightOf(QxNodeHandle node) { return QxNodeLight(QxNodeResolve(node)); }
}  // namespace

void QxLightSetKind(QxNodeHandle node, int kind) {
  if (QxLightPayload* light = lightOf(node)) light->kind = kind;
}

void QxLightSetIntensity(QxNodeHandle node, float intensity) {
  if (QxLightPayload* light = lightOf(node)) light->intensity = intensity;
}

void QxLightSetColor(QxNodeHandle node, float r, float g, float b) {
  if (QxLightPayload* light = lightOf(node)) {
    light->colour[0] = r;
    light->colour[1] = g;
    light->colour[2] = b;
  }
}

void QxLightSetRange(QxNodeHandle node, float range) {
  if (QxLightPayload* light = lightOf(node)) light->range = range;
}

// Outputs are left untouched when the handle does not give a light.
void QxLightGetParams(QxNodeHandle node, float* intensity, float* colour, float* range) {
  const QxLightPayload* light = lightOf(node);
  if (!light) return;
  if (intensity) *intensity = light->intensity;
  // Copies the whole payload colour array, so colour must have room for all of it (three floats,
  // per the header).
  if (colour) std::copy(std::begin(light->colour), std::end(light->colour), colour);
  if (range) *range = light->range;
}

void QxLightSetSpotCone(QxNodeHandle node, float inner, float outer, float falloff) {
  QxLightPayload* light = lightOf(node);
  if (!light) return;
  if (g_qx.hardwareRendering) {
    light->innerCone = inner;
    light->outerCone = outer;
  } else {
    // The header describes these as cosines of half the angle. For example, a 60-degree outer cone
    // stores cos 30° ≈ 0.866.
    light->innerCone = std::cos(inner * kQxHalfDegreesToRadians);
    light->outerCone = std::cos(outer * kQxHalfDegreesToRadians);
  }
  light->falloff = falloff;
}
