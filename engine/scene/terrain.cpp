#include "engine/scene/terrain.h"

#include "engine/core/pools.h"
#include "engine/scene/transform.h"

namespace {
template <typename Pool, typename Record>
void freeRecord(Pool& pool, Record* record) {
  pool.vacate(record->slot);
  delete record;
}
}  // namespace

int QxTerrainDestroy(QxHandle terrain, int) {
  QxTerrain* record = QxTerrainLookup(terrain);
  if (!record) return 0;
  freeRecord(g_terrains, record);
  return 1;
}

void QxModelDestroy(QxHandle model) {
  if (QxModelObject* record = QxModelLookup(model)) freeRecord(g_models, record);
}

void QxAttachModelDestroy(QxHandle model) {
  if (QxAttachModel* record = QxAttachModelLookup(model)) freeRecord(g_attachModels, record);
}

int QxAttachModelDetachNode(QxHandle model, QxNode* node) {
  QxAttachModel* record = QxAttachModelLookup(model);
  if (!record) return 0;
  const int before = static_cast<int>(record->attached.size());
  for (std::size_t entry = 0; entry < record->attached.size(); ++entry) {
    if (record->attached[entry] != node) continue;
    QxNodeUnlinkFromParent(node);
    record->attached[entry] = nullptr;
    if (entry + 1 == record->attached.size()) {
      record->attached.pop_back();
      break;
    }
  }
  return before;
}
