#include "engine/scene/terrain.h"

#include "engine/core/pools.h"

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
