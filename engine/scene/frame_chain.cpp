#include "engine/scene/frame_chain.h"

#include "engine/core/pools.h"

void QxFrameChainDestroy(QxHandle chain) {
  QxFrameChain* record = QxFrameChainLookup(chain);
  if (!record) return;
  g_frameChains.vacate(record->slot);
  delete record;
}
