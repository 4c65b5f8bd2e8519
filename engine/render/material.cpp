#include "engine/render/material.h"

#include <algorithm>

#include "engine/core/pools.h"

void QxMaterialDestroy(QxHandle material) {
  QxMaterial* record = QxMaterialLookup(material);
  if (!record) return;
  g_materials.vacate(record->slot);
  delete record;
}

QxHandle QxMaterialClone(QxHandle material) {
  const QxMaterial* source = QxMaterialLookup(material);
  if (!source) return static_cast<QxHandle>(-1);
  const int slot = g_materials.freeSlot();
  if (slot < 0) {
    QxFatalError("No more material available. (MAT03)");
    return 0;
  }
  auto* clone = new QxMaterial(*source);
  clone->slot = slot;
  g_materials.put(slot, clone);
  return static_cast<QxHandle>(slot) | kQxKindMaterial;
}

void QxMaterialGetInfo(QxHandle material, float*, float* diffuse, float*, float*) {
  const QxMaterial* record = QxMaterialLookup(material);
  if (record && diffuse) std::copy(std::begin(record->diffuse), std::end(record->diffuse), diffuse);
}
