/*
 * Defines the engine's fixed-size record pools and turns handles into records. A handle packs its
 * kind in the top byte and its slot in the low 24 bits. Lookups reject a wrong kind or a slot past
 * the pool's size, then return whatever the slot holds, which is null for a free slot.
 * QxPoolsClear only empties slots, while QxBufferRecordsFree deletes the buffer records and their
 * buffers.
 */
#include "engine/core/pools.h"

#include "engine/core/world.h"

QxPool<QxNode, 5120> g_nodes;
QxNode* g_nodeUnderConstruction = nullptr;
QxPool<QxFrameChain, 2048> g_frameChains;
QxPool<QxMaterial, 5120> g_materials;
QxPool<QxViewport, 16> g_viewports;
QxPool<QxModelObject, 256> g_models;
QxPool<QxTerrain, 24> g_terrains;
QxPool<QxAttachModel, 256> g_attachModels;
QxPool<QxUiWindow, 512> g_uiWindows;
QxPool<QxUiFrame, 8> g_uiFrames;
QxPool<QxUiGroup, 16> g_uiGroups;
QxPool<QxTextureRecord, 1024> g_textures;
QxPool<QxBufferRecord, 64> g_bufferRecords;

QxHandle QxHandleKind(QxHandle handle) { return handle & 0xFF000000u; }

// Example: material handle 0x03000010 yields slot 16; node handle 0x02001400 has slot 5120, which
// is not below 5120, so it yields -1.
int QxHandleSlot(QxHandle handle, QxHandle kind, std::size_t size) {
  if (QxHandleKind(handle) != kind) return -1;
  const std::uint32_t slot = handle & 0x00FFFFFFu;
  return slot < size ? static_cast<int>(slot) : -1;
}

namespace {
template <typename Pool>
auto lookup(const Pool& pool, QxHandle handle, QxHandle kind) {
  const int slot = QxHandleSlot(handle, kind, Pool::kSize);
  return slot < 0 ? nullptr : pool.at(static_cast<std::uint32_t>(slot));
}
}  // namespace

QxNode* QxNodeLookup(QxHandle handle) {
  // Handle 0 has no kind byte, so it could never pass the kind test; it stands for the node under
  // construction instead.
  return handle == 0 ? g_nodeUnderConstruction : lookup(g_nodes, handle, kQxKindNode);
}
QxFrameChain* QxFrameChainLookup(QxHandle handle) { return lookup(g_frameChains, handle, kQxKindFrameChain); }
QxMaterial* QxMaterialLookup(QxHandle handle) { return lookup(g_materials, handle, kQxKindMaterial); }
QxViewport* QxViewportLookup(QxHandle handle) {
  // Handle 0 is the world's current viewport, or null without a world.
  if (handle == 0) return g_world ? g_world->currentViewport : nullptr;
  return lookup(g_viewports, handle, kQxKindViewport);
}
QxTerrain* QxTerrainLookup(QxHandle handle) { return lookup(g_terrains, handle, kQxKindTerrain); }
QxModelObject* QxModelLookup(QxHandle handle) { return lookup(g_models, handle, kQxKindModel); }
QxAttachModel* QxAttachModelLookup(QxHandle handle) { return lookup(g_attachModels, handle, kQxKindAttachModel); }

// Records are not deleted here; their memory stays with whatever still points at them.
void QxPoolsClear() {
  g_nodes.clear();
  g_nodeUnderConstruction = nullptr;
  g_frameChains.clear();
  g_materials.clear();
  g_viewports.clear();
  g_uiWindows.clear();
  g_uiFrames.clear();
  g_uiGroups.clear();
  g_models.clear();
  g_attachModels.clear();
  g_terrains.clear();
  g_textures.clear();
  g_bufferRecords.clear();
}

void QxBufferRecordsFree() {
  // The reference lets the loop null the slot itself after deleting its record.
  for (auto*& record : g_bufferRecords.slots) {
    if (!record) continue;
    delete[] record->buffer;
    delete record;
    record = nullptr;
  }
  // live is set directly because the slots were emptied without vacate.
  g_bufferRecords.live = 0;
}
