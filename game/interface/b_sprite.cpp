/*
 * Wraps one engine picture sprite built from a directory and a picture name, and forwards alpha
 * and position to it while remembering the values. Create and the destructor both release the held
 * image.
 */
#include "game/interface/b_sprite.h"

#include "engine/twod/qx_sprites.h"
#include "game/interface/sprite_images.h"

namespace game {

CBSprite::~CBSprite() { Release(); }

int CBSprite::SetDirectory(const char* directory) {
  directory_ = directory ? directory : "";
  return static_cast<int>(directory_.size());
}

int CBSprite::Create(const char* picture, int width, int height, int frames) {
  // The checks come before Release, so a bad argument leaves the current image in place.
  if (width <= 0 || height <= 0 || !picture || !*picture) return 0;
  Release();
  // Directory "ui" and picture "a.bmp" give "ui\a.bmp"; without a directory the picture name is
  // used alone.
  const std::string path = directory_.empty() ? std::string(picture) : directory_ + "\\" + picture;
  image_ = CreatePictureSprite(path.c_str(), frames, 0, 0);
  if (!image_) return 0;
  frames_ = frames;
  width_ = width;
  height_ = height;
  QxSpriteSetAnchor(image_, 0, 0, 1);
  QxSpriteShow(image_, 0);
  return 1;
}

void CBSprite::Release() { DestroySprite(image_); }

void CBSprite::SetAlpha(float alpha) {
  if (!image_) return;
  alpha_ = alpha;
  QxSpriteSetAlpha(image_, alpha);
}

void CBSprite::SetPosition(int x, int y) {
  if (!image_) return;
  x_ = x;
  y_ = y;
  QxSpriteSetPosition(image_, x, y);
}

}  // namespace game
