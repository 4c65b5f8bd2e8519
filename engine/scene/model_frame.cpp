// Model objects as a whole: their visibility and their place in the world.
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/scene/node.h"
#include "engine/scene/terrain.h"
#include "engine/scene/transform.h"

namespace {
// Null when there is no world, so every function here then does nothing.
QxModelObject* resolveModel(QxModelHandle handle) { return QxEngineHasWorld() ? QxModelLookup(handle) : nullptr; }
}  // namespace

void QxModelSetVisible(QxModelHandle handle, int visible) {
  QxModelObject* model = resolveModel(handle);
  if (!model) return;
  // The root and each part take the same flag; parts without a node are skipped.
  if (model->root) model->root->visible = visible;
  for (const QxModelPart& part : model->parts)
    if (part.node) part.node->visible = visible;
}

// Reads the root's world matrix: floats 9 to 11 give the position, and the negated floats 6 to 8,
// normalised, give the direction. A null output pointer skips that output.
void QxModelGetWorldFrame(QxModelHandle handle, float* position, float* direction) {
  const QxModelObject* model = resolveModel(handle);
  if (!model || !model->root) return;
  float world[12];
  QxNodeWorldMatrix(model->root, world);
  for (int i = 0; i < 3; ++i) {
    if (position) position[i] = world[9 + i];
    if (direction) direction[i] = -world[6 + i];
  }
  if (direction) QxVectorNormalize(direction);
}
