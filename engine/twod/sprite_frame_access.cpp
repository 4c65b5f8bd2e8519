// One image of a sprite reached by index: filled and locked.
#include "engine/core/engine_lock.h"
#include "engine/core/world.h"
#include "engine/twod/sprite_record.h"

// Takes no lock and tests no ready flag; the three callers below do both first. Valid indices run
// from 0 to imageCount() - 1.
QxImage* QxSpriteFrameImage(QxSpriteHandle handle, int index) {
  const QxSpriteDesc* sprite = QxSpriteResolve(handle);
  if (!sprite || !sprite->frameSet || index < 0 || index >= sprite->frameSet->imageCount()) return nullptr;
  return sprite->frameSet->images[static_cast<std::size_t>(index)].get();
}

void QxSpriteFrameFill(QxSpriteHandle handle, int index, int r, int g, int b) {
  if (!g_qx.ready) return;
  QxEngineLock lock;
  if (QxImage* image = QxSpriteFrameImage(handle, index)) QxImageFill(*image, r, g, b);
}

void* QxSpriteFrameLock(QxSpriteHandle handle, int index) {
  if (!g_qx.ready) return nullptr;
  QxEngineLock lock;
  QxImage* image = QxSpriteFrameImage(handle, index);
  // The pointer outlives the engine lock; the image stays locked until QxSpriteFrameUnlock is
  // called with the same handle and index.
  return image ? QxImageLock(*image) : nullptr;
}

void QxSpriteFrameUnlock(QxSpriteHandle handle, int index) {
  if (!g_qx.ready) return;
  QxEngineLock lock;
  if (QxImage* image = QxSpriteFrameImage(handle, index)) QxImageUnlock(*image);
}
