#include "engine/scene/node.h"

#include "engine/core/pools.h"

int QxNodePayloadMaterial(const QxNode& node) { return node.material; }

int QxNodeDestroy(QxHandle node) {
  if (node == 0) return 0;
  QxNode* record = QxNodeLookup(node);
  if (!record) return 0;
  const int slot = record->slot;
  g_nodes.vacate(slot);
  delete record->camera;
  delete record;
  return slot;
}
