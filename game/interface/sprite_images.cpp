#include "game/interface/sprite_images.h"

#include <string>
#include <string_view>

#include "engine/assets/qx_assets.h"
#include "engine/twod/qx_sprites.h"
#include "game/components/engine_helpers.h"

namespace game {

namespace {

// A picture that is there but did not load (a loose file or a member of the image package, cut
// short or damaged) is told with the game's error box naming its file; one that is not there at
// all is left to its caller.
void TellUnreadablePicture(const std::string& name) {
  std::string file, extension;
  if (QxPackageFind(kQxPackageImage, name, extension, kQxAssetImage) >= 0)
    file = QxPackageGetImageName();
  else if (!QxFindImageFile(file, name))
    return;
  std::string_view shown = file;
  if (shown.starts_with(".\\")) shown.remove_prefix(2);
  ReportUnloadableFile(shown);
}

}  // namespace

QxHandle CreatePictureSprite(const char* picture, int frames, int cellWidth, int cellHeight, QxHandle parent) {
  if (!picture || !*picture) return 0;
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetImage(picture, frames, cellWidth, cellHeight);
  QxHandle sprite = QxSpriteCreateEnd(parent);
  // A picture that did not load leaves an image without pixels.
  if (QxSpriteFrameLock(sprite, 0)) {
    QxSpriteFrameUnlock(sprite, 0);
  } else if (sprite) {
    DestroySprite(sprite);
    TellUnreadablePicture(frames != 0 ? std::string(picture) + "00" : std::string(picture));
  }
  return sprite;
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
