/*
 * Create loads the picture sprite and leaves it hidden. The setters only record values and raise
 * changed_. Nothing reaches the engine until Update, so Update has to follow the setters for any
 * change to appear.
 */
#include "game/interface/sp_image.h"

#include <cstring>

#include "engine/core/qx_unloadable.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/sprite_images.h"

namespace game {

CSpImage::~CSpImage() { DestroySprite(image_); }

int CSpImage::Create(const char* picture, int cellWidth, int cellHeight, int, int) {
  if (!picture || !*picture || std::strlen(picture) > kMaxNameBytes) return 0;
  // The battle goes on without its cursor's picture: one missing is not told.
  const QxOptionalFiles cursorOptional;
  const QxHandle image = CreatePictureSprite(picture, 0, cellWidth, cellHeight);
  if (!image) return 0;
  // The old sprite is destroyed only after the new one has loaded, so a failed Create keeps the
  // previous image.
  DestroySprite(image_);
  image_ = image;
  name_ = picture;
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  QxSpriteSetAnchor(image_, 0, 0, kDepth);
  QxSpriteShow(image_, 0);
  column_ = row_ = kNoFrame;
  changed_ = false;
  return 1;
}

void CSpImage::SetFrame(std::int32_t packed) {
  // Both halves are read as signed 16-bit values: 0x00020003 gives column 3 and row 2, and a half
  // of 0xFFFF gives -1, the same as no frame.
  const int column = packed == -1 ? kNoFrame : static_cast<std::int16_t>(packed & 0xFFFF);
  const int row = packed == -1 ? kNoFrame : static_cast<std::int16_t>(packed >> 16 & 0xFFFF);
  if (column == column_ && row == row_) return;
  column_ = column;
  row_ = row;
  changed_ = true;
}

void CSpImage::SetPosition(int x, int y) {
  if (locked_ || (x == x_ && y == y_)) return;
  x_ = x;
  y_ = y;
  changed_ = true;
}

void CSpImage::SetVisible(int visible) {
  if ((visible != 0) == (visible_ != 0)) return;
  visible_ = visible ? 1 : 0;
  changed_ = true;
}

void CSpImage::SetColorKey(int r, int g, int b) {
  key_[0] = r;
  key_[1] = g;
  key_[2] = b;
  QxSpriteSetColorKey(image_, r, g, b, 1);
}

void CSpImage::Update() {
  if (!changed_ || !image_) return;
  changed_ = false;
  if (column_ == kNoFrame || row_ == kNoFrame) {
    QxSpriteShow(image_, 0);
    return;
  }
  // Centring subtracts half a cell: x_ = 100 with 32-pixel cells places the sprite at 84.
  const int x = centred_ ? x_ - cellWidth_ / 2 : x_;
  const int y = centred_ ? y_ - cellHeight_ / 2 : y_;
  QxSpriteSetPosition(image_, x, y);
  int column = 0, row = 0;
  QxSpriteGetFrame(image_, nullptr, &column, &row);
  if (column != column_ || row != row_) QxSpriteSetFrame(image_, nullptr, &column_, &row_);
  QxSpriteShow(image_, visible_);
}

}  // namespace game
