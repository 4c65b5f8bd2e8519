/*
 * Stores frame chains in a slot pool and removes them. A chain's handle is its slot number with
 * the frame-chain kind bits set. Destroying a chain first clears every viewport overlay that
 * points at it and tells the interface windows, and only then frees the slot and deletes the
 * chain.
 */
#include "engine/scene/frame_chain.h"

#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/viewport.h"
#include "engine/twod/ui_window.h"

QxHandle QxFrameChainAdd(std::vector<QxFrame> frames) {
  const int slot = g_frameChains.freeSlot();
  if (slot < 0) return 0;
  auto* chain = new QxFrameChain;
  chain->slot = slot;
  chain->frames = std::move(frames);
  g_frameChains.put(slot, chain);
  return static_cast<QxHandle>(slot) | kQxKindFrameChain;
}

void QxFrameChainDestroy(QxHandle handle) {
  QxFrameChain* chain = g_qx.ready ? QxFrameChainLookup(handle) : nullptr;
  if (!chain) return;
  for (QxViewport* viewport : g_viewports.slots) {
    if (!viewport) continue;
    for (QxViewportOverlay& overlay : viewport->overlays)
      if (overlay.frame == chain) overlay.frame = nullptr;
  }
  QxUiForgetFrameChain(handle);
  g_frameChains.vacate(chain->slot);
  delete chain;
}
