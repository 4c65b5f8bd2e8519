#include "game/interface/sprite_images.h"

#include "engine/twod/qx_sprites.h"

namespace game {

QxHandle CreatePictureSprite(const char* picture, int frames, int cellWidth, int cellHeight, QxHandle parent) {
  if (!picture || !*picture) return 0;
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetImage(picture, frames, cellWidth, cellHeight);
  QxHandle sprite = QxSpriteCreateEnd(parent);
  // A picture that did not load (told as the engine looked for it) leaves an image without
  // pixels: no sprite.
  if (QxSpriteFrameLock(sprite, 0))
    QxSpriteFrameUnlock(sprite, 0);
  else
    DestroySprite(sprite);
  return sprite;
}

bool HoldsWholeCell(QxHandle sprite) {
  int columns = 0, rows = 0;
  QxSpriteGetFrameCounts(sprite, nullptr, &columns, &rows);
  return columns >= 1 && rows >= 1;
}

QxHandle CreateBlankSprite(int width, int height, QxHandle parent) {
  if (width < 1 || height < 1) return 0;
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetBlank(1, 1, 1, width, height);
  return QxSpriteCreateEnd(parent);
}

void DestroySprite(QxHandle& sprite) {
  if (sprite) QxSpriteDestroy(sprite);
  sprite = 0;
}

}  // namespace game
