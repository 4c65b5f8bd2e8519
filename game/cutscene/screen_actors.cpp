/*
 * Builds the screen actors on engine handles. Billboards and 2D sprites are created with the
 * engine's texture or image directory switched for the load and restored after it, and each owns
 * its handle until destruction. Each actor's Rewind puts it back in its starting look, and the
 * viewport keeps its constructed rectangle apart from the applied copy so Rewind can reapply it.
 * Material colours pass through one slot of the engine's four-colour calls, picked by kind.
 */
#include "game/cutscene/screen_actors.h"

#include <string>

#include "engine/assets/qx_assets.h"
#include "engine/render/qx_render.h"
#include "engine/twod/qx_sprites.h"

namespace game {

SBoard::SBoard(const char* image, const char* directory, int frames, float width, float height) {
  // The current directory is copied into a string before it is changed, so it can be restored
  // after the load and later texture loads use the old directory.
  const std::string saved = QxDirGetTexture();
  if (directory) QxDirSetTexture(directory);
  node_ = QxBillboardCreate(0, image, frames, width, height, 0, 0, 0, 0);
  if (directory) QxDirSetTexture(saved.c_str());
}

SBoard::~SBoard() {
  if (node_) QxNodeDestroy(node_);
}

int SBoard::Update(int ticks) {
  // Always returns 0; Rewind resets frameStep_ to 1.
  QxBillboardNextFrame(node_, ticks, frameStep_);
  return 0;
}

void SBoard::Rewind() {
  SetRenderOption(5, 0);
  SetRenderOption(0x16, 3);
  SetRenderOption(0x17, 4);
  SetAlpha(0.9f);
  QxBillboardSetFrame(node_, 0);
  frameStep_ = 1;
}

int SBoard::Pick(QxHandle viewport, int x, int y) { return QxViewportHitBillboard(viewport, node_, x, y); }

void SBoard::SetFrame(int frame) { QxBillboardSetFrame(node_, frame); }

void SBoard::GetMaterialColour(int kind, float* rgb) const {
  const QxHandle material = QxNodeGetMaterial(node_);
  if (!material || kind < 0 || kind > 3) return;
  // Only the argument slot matching the kind receives rgb and the others get null; an out-of-range
  // kind or a node without a material leaves rgb untouched.
  QxMaterialGetInfo(material, kind == 0 ? rgb : nullptr, kind == 1 ? rgb : nullptr, kind == 2 ? rgb : nullptr,
                    kind == 3 ? rgb : nullptr);
}

void SBoard::SetMaterialColour(int kind, const float* rgb) {
  const QxHandle material = QxNodeGetMaterial(node_);
  if (!material || kind < 0 || kind > 3) return;
  // The setter's argument order differs from the getter's: kind 0 fills the second slot here but
  // the first slot when reading, so the kind-to-slot mapping is not the same as in
  // GetMaterialColour.
  QxMaterialSetColors(material, kind == 2 ? rgb : nullptr, kind == 0 ? rgb : nullptr, kind == 1 ? rgb : nullptr,
                      kind == 3 ? rgb : nullptr);
}

SViewPort::SViewPort(int x, int y, int width, int height)
    : rect_{x, y, width, height}, applied_{x, y, width, height} {}

void SViewPort::Rewind() {
  // applied_ is reset from the constructed rectangle each time, so any change to it is undone by
  // Rewind.
  for (int i = 0; i < 4; ++i) applied_[i] = rect_[i];
  QxViewportSetRect(EngineViewport(), applied_[0], applied_[1], applied_[2], applied_[3]);
}

void SViewPort::SetCamera(SVisual* camera) {
  camera_ = camera;
  // A null camera clears the viewport's camera by passing a zero node handle.
  QxViewportSetCamera(EngineViewport(), camera ? camera->GetNode() : 0);
}

SFade::SFade(float x, float y, float width, float height) { quad_.Create(x, y, width, height, 0, 0, 0); }

void SFade::Rewind() {
  SetAlpha(0.0f);
  quad_.SetColour(0, 0, 0);
}

SSprite::SSprite(const char* image, const char* directory, int frames, int columns, int rows, int grid) {
  const std::string saved = QxDirGetImage();
  if (directory) QxDirSetImage(directory);
  QxSpriteCreateBegin(0);
  // In grid mode the creation gets 0 columns and rows, and the grid is set on the finished sprite
  // below, after the directory is restored.
  QxSpriteCreateSetImage(image, frames, grid ? 0 : columns, grid ? 0 : rows);
  sprite_ = QxSpriteCreateEnd(0);
  if (directory) QxDirSetImage(saved.c_str());
  if (grid) QxSpriteSetGrid(sprite_, columns, rows);
}

SSprite::~SSprite() {
  if (sprite_) QxSpriteDestroy(sprite_);
}

void SSprite::SetFrame(const int* image, const int* column, const int* row) {
  QxSpriteSetFrame(sprite_, image, column, row);
}

void SSprite::Show(int visible) { QxSpriteShow(sprite_, visible); }

}  // namespace game
