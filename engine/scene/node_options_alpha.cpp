/*
 * Sets a node's opacity and the state derived from it, and through the handle call, the same on
 * each level node. The opacity is also stored as a byte, written into lit mesh vertices and a
 * particle payload's packed colour. It decides depth writing and the node's place in the draw
 * list.
 */
#include <algorithm>

#include "engine/scene/lod.h"
#include "engine/scene/node.h"

void QxNodeApplyAlpha(QxNode& node, float opacity) {
  QxRenderOptions& options = node.options;
  options.opacity = opacity;
  // Truncates, so 0.999 gives 254 and only exactly 1.0 counts as opaque.
  options.opacityByte = static_cast<std::int32_t>(opacity * 255.0f);
  QxMeshPayload* mesh = QxNodeMesh(&node);
  if (mesh && (mesh->flags & kQxMeshLit)) QxMeshSetVertexAlpha(*mesh, options.opacityByte);
  if (QxParticlesPayload* particles = QxNodeParticles(&node))
    particles->packedColour = QxPackColor(particles->colour[0], particles->colour[1], particles->colour[2], opacity);
  const bool opaque = options.opacityByte == 255;
  options.zWrite = opaque ? 1 : 0;
  // The node under construction takes its place in the draw list when it is created.
  if (node.slot < 0 || !QxNodeInDrawList(node)) return;
  // Opaque nodes move towards the front of the draw list, translucent ones towards the end.
  if (opaque)
    QxDrawListMoveEarlier(&node, 0);
  else
    QxDrawListMoveLater(&node, 0);
}

void QxNodeSetAlpha(QxNodeHandle handle, float opacity) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return;
  // The negated comparison turns negatives and NaN into 0.
  if (!(opacity > 0.0f)) opacity = 0.0f;  // not a number counts as transparent
  opacity = std::min(opacity, 1.0f);
  QxNodeApplyAlpha(*node, opacity);
  QxLodForEachLevel(node, [opacity](QxNode* level) { QxNodeApplyAlpha(*level, opacity); });
}
