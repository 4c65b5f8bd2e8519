/*
 * Destroys a node by first removing every pointer that other structures hold to it. These include
 * the LOD records, viewports, attach-models, children, parent, collision partners, touched
 * pointers, terrains and models. It then releases the payload, vacates the pool slot and frees the
 * record. The slot number is returned, or 0 when the handle is 0 or resolves to nothing. Clearing
 * the references before freeing the record keeps no structure pointing at freed memory.
 */
#include <algorithm>

#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/viewport.h"
#include "engine/scene/lod.h"
#include "engine/scene/node.h"
#include "engine/scene/terrain.h"
#include "engine/scene/transform.h"

namespace {

// Viewports may look through any node they were given, not only cameras.
void forgetCamera(const QxNode* node) {
  // Both the pooled viewports and the world's current viewport are cleared.
  for (QxViewport* viewport : g_viewports.slots)
    if (viewport && viewport->camera == node) viewport->camera = nullptr;
  if (g_world && g_world->currentViewport && g_world->currentViewport->camera == node)
    g_world->currentViewport->camera = nullptr;
}

// Attach-models hold any kind of node.
void detachFromAttachModels(QxNode* node) {
  for (QxAttachModel* model : g_attachModels.slots)
    if (model) QxAttachModelDetachNode(static_cast<QxHandle>(model->slot) | kQxKindAttachModel, node);
}

// Each partner drops its entry naming the node.
void clearCollisions(QxNode* node) {
  // Collision lists are mutual: each partner loses the first entry that names this node.
  for (const QxCollisionEntry& entry : node->collisions) {
    QxNode* partner = entry.partner;
    // Self entries and empty partners are skipped; the node's own list is cleared afterwards.
    if (!partner || partner == node) continue;
    auto& list = partner->collisions;
    const auto named =
        std::find_if(list.begin(), list.end(), [node](const QxCollisionEntry& e) { return e.partner == node; });
    if (named != list.end()) list.erase(named);
  }
  node->collisions.clear();
}

// Any node may have touched this one in a collision test, listed partner or not.
void forgetAsTouched(const QxNode* node) {
  // The node under construction is checked as well, since it can hold this pointer too.
  for (QxNode* other : g_nodes.slots)
    if (other && other->collidedPartner == node) other->collidedPartner = nullptr;
  if (g_nodeUnderConstruction && g_nodeUnderConstruction->collidedPartner == node)
    g_nodeUnderConstruction->collidedPartner = nullptr;
}

void destroyMaterial(std::int32_t slot) {
  if (slot >= 0) QxMaterialDestroy(static_cast<QxHandle>(slot) | kQxKindMaterial);
}

}  // namespace

void QxNodeFreePayload(QxNode& node) {
  // A slot word below 0 means no material, so nothing is destroyed for it.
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
  QxLodRemoveRecord(node);
  forgetCamera(node);
  detachFromAttachModels(node);
  QxNodeReleaseChildren(node);
  QxNodeUnlinkFromParent(node);
  clearCollisions(node);
  forgetAsTouched(node);
  if (node->type == QX_NODE_MESH) QxTerrainsForgetMesh(node);
  QxModelsForgetNode(node);
  // When instances share the payload, only this reference is dropped so their materials survive;
  // the sole owner also destroys the materials.
  if (node->payload.use_count() == 1)
    QxNodeFreePayload(*node);
  else
    node->payload.reset();
  // The slot is read before the record is freed.
  const int slot = node->slot;
  g_nodes.vacate(slot);
  QxNodeFreeRecord(node);
  return slot;
}
