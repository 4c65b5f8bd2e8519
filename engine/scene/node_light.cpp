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
