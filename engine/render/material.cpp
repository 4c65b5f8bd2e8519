#include "engine/render/material.h"

#include "engine/core/pools.h"

void QxMaterialDestroy(QxHandle material) {
  QxMaterial* record = QxMaterialLookup(material);
  if (!record) return;
  g_materials.vacate(record->slot);
  delete record;
}
