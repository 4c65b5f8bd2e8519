// The engine's fixed-size pools of records. A null entry is a free slot; each record
// stores its own slot index. Internal to the engine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/qx_core.h"

template <typename Record, std::size_t Size>
struct QxPool {
  static constexpr std::size_t kSize = Size;
  std::array<Record*, Size> slots{};
  int live = 0;

  Record* at(std::uint32_t slot) const { return slot < Size ? slots[slot] : nullptr; }
  // The lowest free slot, or -1 when the pool is full.
  int freeSlot() const {
    for (std::size_t i = 0; i < Size; ++i)
      if (!slots[i]) return static_cast<int>(i);
    return -1;
  }
  void put(int slot, Record* record) {
    slots[static_cast<std::size_t>(slot)] = record;
    ++live;
  }
  // Empties a slot without freeing its record (the destroyer frees it).
  void vacate(int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < Size && slots[static_cast<std::size_t>(slot)]) {
      slots[static_cast<std::size_t>(slot)] = nullptr;
      --live;
    }
  }
  void clear() {
    slots.fill(nullptr);
    live = 0;
  }
};

struct QxNode;
struct QxFrameChain;
struct QxMaterial;
struct QxViewport;
struct QxModelObject;
struct QxTerrain;
struct QxAttachModel;
struct QxUiWindow;
struct QxUiFrame;
struct QxUiGroup;
struct QxTextureRecord;
struct QxBufferRecord;

extern QxPool<QxNode, 5120> g_nodes;
extern QxNode* g_nodeUnderConstruction;
extern QxPool<QxFrameChain, 2048> g_frameChains;
extern QxPool<QxMaterial, 5120> g_materials;
extern QxPool<QxViewport, 16> g_viewports;
extern QxPool<QxModelObject, 256> g_models;
extern QxPool<QxTerrain, 24> g_terrains;
extern QxPool<QxAttachModel, 256> g_attachModels;
extern QxPool<QxUiWindow, 512> g_uiWindows;
extern QxPool<QxUiFrame, 8> g_uiFrames;
extern QxPool<QxUiGroup, 16> g_uiGroups;
extern QxPool<QxTextureRecord, 1024> g_textures;
extern QxPool<QxBufferRecord, 64> g_bufferRecords;

// The slot of a handle of the given kind, or -1 for another kind or a slot beyond `size`.
int QxHandleSlot(QxHandle handle, QxHandle kind, std::size_t size);

// Lookups: the record, or null for another kind, a slot beyond the pool or an empty slot.
QxNode* QxNodeLookup(QxHandle handle);              // 0 = the node under construction
QxFrameChain* QxFrameChainLookup(QxHandle handle);
QxMaterial* QxMaterialLookup(QxHandle handle);
QxViewport* QxViewportLookup(QxHandle handle);      // 0 = the world's current viewport
QxTerrain* QxTerrainLookup(QxHandle handle);
QxModelObject* QxModelLookup(QxHandle handle);
QxAttachModel* QxAttachModelLookup(QxHandle handle);

// Empties every pool in the start-up order (records are not freed).
void QxPoolsClear();

// A record of the 64-entry pool: it owns one buffer.
struct QxBufferRecord {
  std::int32_t slot = 0;
  unsigned char* buffer = nullptr;
};
// Frees every record of the 64-entry pool with its buffer.
void QxBufferRecordsFree();
