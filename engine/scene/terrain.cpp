// Terrain records: creation, destruction and the queries on their faces.
#include "engine/scene/terrain.h"

#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/scene/node.h"

namespace {
// Every node, created or under construction, that stands on the terrain forgets it.
void releaseStandingNodes(const QxTerrain* terrain) {
  // Clears the reference in every node slot that points at this terrain, so no node is left
  // holding the record that is about to be deleted.
  for (QxNode* node : g_nodes.slots)
    if (node && node->terrain == terrain) node->terrain = nullptr;
  if (g_nodeUnderConstruction && g_nodeUnderConstruction->terrain == terrain)
    g_nodeUnderConstruction->terrain = nullptr;
}
}  // namespace

QxTerrainHandle QxTerrainCreate(QxNodeHandle meshNode, float reach, float tolerance) {
  if (!QxEngineHasWorld()) return 0;
  QxNode* node = QxNodeResolve(meshNode);
  QxMeshPayload* mesh = QxNodeMesh(node);
  if (!mesh) return 0;
  // The record stays owned by the unique_ptr until it is stored in a slot, so every early return
  // below frees it.
  auto terrain = std::make_unique<QxTerrain>();
  terrain->mesh = node;
  terrain->tolerance = tolerance;
  // The tolerance must be set first, because the neighbour search inside the build reads it from
  // the record.
  if (!QxTerrainBuild(*terrain, *mesh, reach)) return 0;
  const int slot = g_terrains.freeSlot();
  if (slot < 0) {
    QxFatalError("No more terrain available. (T01)");
    return 0;
  }
  terrain->slot = slot;
  g_terrains.put(slot, terrain.release());
  node->cullTest = 0;
  // The handle is the slot index ORed with kQxKindTerrain.
  return static_cast<QxTerrainHandle>(slot) | kQxKindTerrain;
}

int QxTerrainGetHeight(QxTerrainHandle handle, const float* point, float* height) {
  const QxTerrain* terrain = g_qx.ready ? QxTerrainLookup(handle) : nullptr;
  if (!terrain || !point) return 0;
  // Returns 1 only when some face lies under point's x, y; QxTerrainFaceUnder writes the height.
  return QxTerrainFaceUnder(*terrain, point, height) >= 0 ? 1 : 0;
}

std::int32_t* QxTerrainGetEdges(QxTerrainHandle handle, int* count) {
  QxTerrain* terrain = g_qx.ready ? QxTerrainLookup(handle) : nullptr;
  // Each boundary edge takes three ints (vertex a, vertex b, value), so 12 ints give 4 edges.
  const int edges = terrain ? static_cast<int>(terrain->edges.size() / 3) : 0;
  if (count) *count = edges;
  return edges ? terrain->edges.data() : nullptr;
}

int QxTerrainDestroy(QxTerrainHandle handle, int destroyMesh) {
  QxTerrain* terrain = g_qx.ready ? QxTerrainLookup(handle) : nullptr;
  if (!terrain) return 0;
  // The slot is vacated and the standing nodes are released before the delete, so nothing still
  // refers to the freed record.
  g_terrains.vacate(terrain->slot);
  releaseStandingNodes(terrain);
  QxNode* mesh = terrain->mesh;
  delete terrain;
  // mesh is null when its node was already destroyed. Other terrains on the same mesh forget it
  // before the node goes.
  if (destroyMesh && mesh && mesh->slot >= 0) {
    QxTerrainsForgetMesh(mesh);
    QxNodeDestroy(QxNodeHandleOf(mesh));
  }
  return 1;
}

// Only the mesh pointer is cleared and the records stay in place, so face-corner queries on them
// then fail.
void QxTerrainsForgetMesh(const QxNode* node) {
  for (QxTerrain* terrain : g_terrains.slots)
    if (terrain && terrain->mesh == node) terrain->mesh = nullptr;
}
