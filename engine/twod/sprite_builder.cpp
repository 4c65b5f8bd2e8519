// Building, cloning and destroying sprites.
#include "engine/core/engine_lock.h"
#include "engine/core/world.h"
#include "engine/twod/sprite_record.h"

namespace {

// The record between QxSpriteCreateBegin and QxSpriteCreateEnd, or null when none is being built.
QxSpriteDesc* building() { return g_sprites.underConstruction.get(); }

}  // namespace

void QxSpriteCreateBegin(int imageFlags) {
  if (!g_qx.ready) return;
  QxEngineLock lock;
  // The sprite table is set up on first use.
  if (!g_sprites.initialised) QxSpriteTableInit();
  QxSpriteFree(building());
  g_sprites.underConstruction = std::make_unique<QxSpriteDesc>();
  g_sprites.underConstruction->imageFlags = imageFlags;
}

void QxSpriteCreateSetImage(const char* name, int frameCount, int cellWidth, int cellHeight) {
  if (!g_qx.ready) return;
  QxEngineLock lock;
  QxSpriteDesc* sprite = building();
  if (!sprite || !name || frameCount < 0) return;
  sprite->name = name;
  // Rows and columns 0 leave the cutting to the cell size; the sprite's size is then read back
  // from the built set.
  sprite->frameSet = QxFrameSetBuild(name, frameCount, 0, 0, cellWidth, cellHeight, sprite->imageFlags);
  sprite->width = sprite->frameSet->cellWidth;
  sprite->height = sprite->frameSet->cellHeight;
}

void QxSpriteCreateSetBlank(int count, int rows, int columns, int cellWidth, int cellHeight) {
  if (!g_qx.ready) return;
  QxEngineLock lock;
  QxSpriteDesc* sprite = building();
  if (!sprite) return;
  // The size is stored before the argument test, so invalid counts still resize the sprite without
  // making images.
  sprite->width = cellWidth;
  sprite->height = cellHeight;
  if (count < 1 || rows < 1 || columns < 1 || cellWidth < 1 || cellHeight < 1) return;
  sprite->name.reset();
  sprite->frameSet = QxFrameSetBuild(nullptr, count, rows, columns, cellWidth, cellHeight, sprite->imageFlags);
}

QxSpriteHandle QxSpriteCreateEnd(QxSpriteHandle parentHandle) {
  if (!g_qx.ready) return 0;
  QxEngineLock lock;
  std::unique_ptr<QxSpriteDesc>& sprite = g_sprites.underConstruction;
  if (!sprite) return 0;
  QxSpriteDesc& record = *sprite;
  // record keeps naming the sprite after QxSpriteEnter is handed the owning pointer; on a zero
  // handle the function returns before visibility or parent are touched.
  const QxSpriteHandle handle = QxSpriteEnter(sprite);
  if (!handle) return 0;
  if (!record.frameSet) record.visible = 0;
  // A parent handle that resolves to no sprite leaves the new sprite at screen level.
  if (QxSpriteDesc* parent = parentHandle ? QxSpriteResolve(parentHandle) : nullptr)
    QxSpriteAttach(record, *parent);
  return handle;
}

QxSpriteHandle QxSpriteClone(QxSpriteHandle handle) {
  if (!g_qx.ready) return 0;
  QxEngineLock lock;
  const QxSpriteDesc* original = QxSpriteResolve(handle);
  if (!original) return 0;
  auto copy = std::make_unique<QxSpriteDesc>();
  // Only name, images, size and flags carry over; position, parent, scale and everything else keep
  // their defaults.
  copy->name = original->name;
  if (original->frameSet) copy->frameSet = QxFrameSetDuplicate(*original->frameSet);
  copy->width = original->width;
  copy->height = original->height;
  copy->imageFlags = original->imageFlags;
  return QxSpriteEnter(copy);
}

void QxSpriteDestroy(QxSpriteHandle handle) {
  if (!g_qx.ready) return;
  QxEngineLock lock;
  QxSpriteFree(QxSpriteResolve(handle));
}

QxSpriteDesc* QxSpriteLookup(QxSpriteHandle handle) {
  if (!g_qx.ready) return nullptr;
  // The lock covers only the resolve; the returned record is then used without it.
  QxEngineLock lock;
  return QxSpriteResolve(handle);
}
