#include <algorithm>

#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/viewport.h"
#include "engine/scene/node.h"
#include "engine/scene/terrain.h"
#include "engine/scene/transform.h"

namespace {

void forgetCamera(const QxNode* camera) {
  for (QxViewport* viewport : g_viewports.slots)
    if (viewport && viewport->camera == camera) viewport->camera = nullptr;
  if (g_world && g_world->currentViewport && g_world->currentViewport->camera == camera)
    g_world->currentViewport->camera = nullptr;
}

void detachFromAttachModels(QxNode* mesh) {
  for (QxAttachModel* model : g_attachModels.slots)
    if (model) QxAttachModelDetachNode(static_cast<QxHandle>(model->slot) | kQxKindAttachModel, mesh);
}

// Each partner drops its entry naming the node, and forgets it as the partner last touched.
void clearCollisions(QxNode* node) {
  for (const QxCollisionEntry& entry : node->collisions) {
    QxNode* partner = entry.partner;
    if (!partner || partner == node) continue;
    auto& list = partner->collisions;
    const auto named = std::find_if(list.begin(), list.end(), [&](const QxCollisionEntry& e) { return e.partner == node; });
    if (named != list.end()) list.erase(named);
    if (partner->collidedPartner == node) partner->collidedPartner = nullptr;
  }
  node->collisions.clear();
}

void forgetMesh(const QxNode* mesh) {
  for (QxTerrain* terrain : g_terrains.slots)
    if (terrain && terrain->mesh == mesh) terrain->mesh = nullptr;
  const auto clearParts = [mesh](std::vector<QxModelPart>& parts) {
    for (QxModelPart& part : parts)
      if (part.node == mesh) part.node = nullptr;
  };
  for (QxModelObject* model : g_models.slots)
    if (model) clearParts(model->parts);
  for (QxAttachModel* model : g_attachModels.slots)
    if (model) clearParts(model->parts);
}

void destroyMaterial(std::int32_t slot) {
  if (slot >= 0) QxMaterialDestroy(static_cast<QxHandle>(slot) | kQxKindMaterial);
}

}  // namespace

void QxNodeFreePayload(QxNode& node) {
  if (QxMeshPayload* mesh = QxNodeMesh(&node))
    QxMeshForEachPrimitive(*mesh, [](const QxPrimitiveRecord& record) { destroyMaterial(record.words[1]); });
  else if (QxBillboardPayload* billboard = QxNodeBillboard(&node))
    destroyMaterial(billboard->material);
  node.payload.reset();
}

int QxNodeDestroy(QxNodeHandle handle) {
  if (handle == 0) return 0;
  QxNode* node = QxNodeResolve(handle);
  if (!node) return 0;
  const bool mesh = node->type == QX_NODE_MESH;
  if (node->type == QX_NODE_CAMERA) forgetCamera(node);
  if (mesh) detachFromAttachModels(node);
  QxNodeReleaseChildren(node);
  QxNodeUnlinkFromParent(node);
  clearCollisions(node);
  if (mesh) forgetMesh(node);
  if (node->payload.use_count() == 1)
    QxNodeFreePayload(*node);
  else
    node->payload.reset();
  const int slot = node->slot;
  g_nodes.vacate(slot);
  QxNodeFreeRecord(node);
  return slot;
}
