/*
 * Builds the canvas that the 2D routines draw on from the interface target's pixels and pitch, the
 * display depth and the interface buffer's size, and wraps locking in a scoped session.
 */
#include "engine/twod/draw_target.h"

#include "engine/core/display_format.h"
#include "engine/core/interface_buffer.h"
#include "engine/core/pools.h"
#include "engine/core/qx_display.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/scene/frame_chain.h"
#include "platform/surface.h"

QxCanvas QxDrawCanvas() {
  QxCanvas canvas;
  // Without a world, an interface buffer or target pixels, the default-constructed canvas comes
  // back.
  if (!QxEngineHasWorld() || !g_world->interfaceBuffer || !g_interfaceTarget.pixels) return canvas;
  canvas.pixels = g_interfaceTarget.pixels;
  canvas.pitch = g_interfaceTarget.pitch;
  canvas.bitsPerPixel = g_qx.displayBitsPerPixel;
  canvas.width = g_world->interfaceBuffer->width();
  canvas.height = g_world->interfaceBuffer->height();
  return canvas;
}

// engineLock_ is declared before canvas_, so the engine lock is already held while the interface
// is locked here, and still held when the destructor body unlocks it.
QxDrawSession::QxDrawSession() {
  if (QxInterfaceLock()) canvas_ = QxDrawCanvas();
}

QxDrawSession::~QxDrawSession() {
  if (canvas_.pixels) QxWorldUnlockInterfaceBuffer();
}

void QxDrawImageOn(const QxCanvas& canvas, int x, int y, QxHandle chain) {
  const QxFrameChain* frames = QxFrameChainLookup(chain);
  if (!frames || frames->frames.empty() || g_qx.displayBitsPerPixel != 16) return;
  const QxFrame& frame = frames->frames.front();
  // The product is taken in size_t so large frames cannot overflow int; a frame with fewer pixels
  // than width x height draws nothing.
  if (frame.pixels16.size() < static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) return;
  const QxRgb8 key = g_world->interfaceTransparentColour;
  canvas.imageKeyed(x, y, frame.width, frame.height, frame.pixels16.data(),
                    static_cast<std::uint16_t>(QxColorPackDisplay(key.r, key.g, key.b)));
}

void QxDrawImageKeyed(int x, int y, QxHandle image) {
  // The world is tested here because QxDrawImageOn reads g_world.
  if (QxEngineHasWorld()) QxDrawImageOn(QxDrawCanvas(), x, y, image);
}
