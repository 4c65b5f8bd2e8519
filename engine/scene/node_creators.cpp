#include "engine/core/pools.h"
#include "engine/scene/node.h"

namespace {
// Begins a node of the type for a creator; false when another node is already under
// construction (the creator must not configure and create that one instead).
bool beginOwn(std::uint32_t type) {
  if (g_nodeUnderConstruction) return false;
  QxNodeBegin(type);
  return g_nodeUnderConstruction != nullptr;
}
}  // namespace

QxNodeHandle QxCameraCreate(QxNodeHandle parent, float aspect, float lens, float film, float nearZ, float farZ) {
  if (!beginOwn(QX_NODE_CAMERA)) return 0;
  QxCameraSetLens(0, aspect, lens, film);
  QxCameraSetClipPlanes(0, nearZ, farZ);
  return QxNodeCreate(parent);
}

QxNodeHandle QxLightCreate(QxNodeHandle parent, int kind, float intensity, const float* colour) {
  if (!beginOwn(QX_NODE_LIGHT)) return 0;
  QxLightSetKind(0, kind);
  QxLightSetIntensity(0, intensity);
  if (colour) QxLightSetColor(0, colour[0], colour[1], colour[2]);
  QxLightSetRange(0, 3000.0f);
  return QxNodeCreate(parent);
}

QxNodeHandle QxBoxCreate(QxNodeHandle parent, const float* size) {
  if (!beginOwn(QX_NODE_BOX)) return 0;
  QxBoxSetSize(0, size);
  return QxNodeCreate(parent);
}

void QxBoxSetSize(QxNodeHandle node, const float* size) {
  QxBoxPayload* box = QxNodeBox(QxNodeResolve(node));
  if (!box) return;
  for (int axis = 0; axis < 3; ++axis) box->size[axis] = size ? size[axis] : 1.0f;
}
