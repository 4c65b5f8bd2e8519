// The dialogue box's pictures: the text image, the background and its bars, the bubble and
// its border quads, laid out for each kind of box.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "engine/twod/qx_sprites.h"
#include "game/components/engine_helpers.h"
#include "game/cutscene/dialog_player.h"

namespace game {
namespace {

constexpr float kDialogQuadDepth = 0.002f;
constexpr float kDialogBackgroundAlpha = 0.8f;
constexpr int kDialogBarWidth = 10;

}  // namespace

// Channels are divided by 256. Example: red 63 gives about 0.246.
std::array<float, 3> CDialogPlayer::PaletteColour() const {
  const auto index = static_cast<std::size_t>(palette_);
  return {static_cast<float>(layout_.paletteRed[index]) / 256.0f, static_cast<float>(layout_.paletteGreen[index]) / 256.0f,
          static_cast<float>(layout_.paletteBlue[index]) / 256.0f};
}

QxHandle CDialogPlayer::MakeDecorQuad(float x, float y, float width, float height, const char* texture,
                                      const float* colour, int flipHorizontal, int flipVertical) {
  const QxHandle node = CreateTexturedQuadNode(x, y, width, height, kDialogQuadDepth, texture, colour, 0, 0, 0,
                                               flipHorizontal, flipVertical);
  // The software pass leaves out a screen-space mesh under the view-volume test, and colours an
  // untextured face by its material rather than by its corners: the quad shows on both paths.
  QxNodeSetCulling(node, 0);
  if (colour) QxMaterialSetColors(QxMeshGetFaceMaterial(node, 0), colour, colour, nullptr, nullptr);
  return node;
}

QxHandle CDialogPlayer::MakeQuad(float x, float y, float width, float height, const char* texture, float alpha) {
  const std::array<float, 3> colour = PaletteColour();
  // A textured quad gets no colour, so its texture shows unchanged; alpha is applied afterwards.
  const QxHandle node = MakeDecorQuad(x, y, width, height, texture, texture ? nullptr : colour.data());
  QxNodeSetAlpha(node, alpha);
  return node;
}

void CDialogPlayer::DestroyNode(QxHandle& node) {
  // The handle is zeroed so repeated destroys and later checks see no node.
  if (node) QxNodeDestroy(node);
  node = 0;
}

void CDialogPlayer::ClearText() {
  if (textSprite_) QxSpriteFrameFill(textSprite_, 0, kDialogTextKey[0], kDialogTextKey[1], kDialogTextKey[2]);
}

void CDialogPlayer::MakeTextSprite(int width, int height, int x, int y) {
  if (textSprite_) QxSpriteDestroy(textSprite_);
  QxSpriteCreateBegin(0);
  // Sizes are raised to at least 1, so a zero or negative size still yields an image. The key fill
  // that follows blanks it.
  QxSpriteCreateSetBlank(1, 1, 1, std::max(width, 1), std::max(height, 1));
  textSprite_ = QxSpriteCreateEnd(0);
  QxSpriteSetColorKey(textSprite_, kDialogTextKey[0], kDialogTextKey[1], kDialogTextKey[2], 1);
  ClearText();
  QxSpriteSetPosition(textSprite_, x, y);
}

int CDialogPlayer::MakeBackground(int palette, int height, int withBars) {
  if (height <= 0) return 0;
  palette_ = palette;
  DestroyNode(background_);
  for (QxHandle& bar : bars_) DestroyNode(bar);
  const float x = static_cast<float>(layout_.boxX);
  const float y = static_cast<float>(layout_.boxY);
  if (withBars) {
    // With bars, the background is 620 wide from boxX + 10, and the 10-wide bars start 8 above and
    // stand 8 taller. Example: boxX 0 puts the bars at 0 and 630 and the background from 10 to
    // 630. The right bar stays at 630 whatever boxX is.
    background_ = MakeQuad(x + 10, y - 4, 620, static_cast<float>(height), nullptr, kDialogBackgroundAlpha);
    bars_[0] = MakeQuad(x, y - 8, kDialogBarWidth, static_cast<float>(height + 8), "DialBGS", 1.0f);
    bars_[1] = MakeQuad(630, y - 8, kDialogBarWidth, static_cast<float>(height + 8), "DialBGS", 1.0f);
  } else {
    background_ = MakeQuad(x, y - 4, 640, static_cast<float>(height), nullptr, kDialogBackgroundAlpha);
  }
  return 1;
}

void CDialogPlayer::MakeBubbleBackground(int width, int height, int x, int y) {
  DestroyNode(background_);
  background_ = MakeQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                         static_cast<float>(height), nullptr, kDialogBackgroundAlpha);
}

void CDialogPlayer::MakeBorders(int width, int height, int x, int y) {
  for (QxHandle& border : borders_) DestroyNode(border);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // a and c are the left and bottom reference of the bubble. A flip moves them by the box plus
  // both corners. Example: w 200, h 100, point (100, 300) unflipped puts the top corners at y 136,
  // the bottom ones at 268 and the right ones at x 332. The pointer goes bottom-left, at the
  // point.
  const float a = static_cast<float>(x) - (flipLeft_ ? w + 64 : 0);
  const float c = static_cast<float>(y) + (flipDown_ ? h + 64 : 0);
  const float corner = kDialogCornerSize;
  struct Corner {
    float x, y;
    bool pointer;
    int flipH, flipV;
  };
  // Top-left, top-right, bottom-right, bottom-left; each mirrored into its corner.
  const Corner corners[4] = {
      {a, c - 64 - h, flipDown_ && !flipLeft_, 0, 0},
      {a + 32 + w, c - 64 - h, flipDown_ && flipLeft_, 1, 0},
      {a + 32 + w, c - 32, !flipDown_ && flipLeft_, 1, 1},
      {a, c - 32, !flipDown_ && !flipLeft_, 0, 1},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const Corner& k = corners[i];
    borders_[i] = MakeDecorQuad(k.x, k.y, corner, corner, k.pointer ? "DBordVP0" : "DBordVC0", nullptr, k.flipH,
                                k.flipV);
  }
  // Left and top edges, and the right and bottom ones as copies turned half round.
  const float pi = std::numbers::pi_v<float>;
  borders_[4] = MakeDecorQuad(a, c - 32 - h, corner, h, "DBordVL0", nullptr);
  borders_[5] = MakeDecorQuad(a + 32, c - 64 - h, w, corner, "DBordVL1", nullptr);
  borders_[6] = MakeDecorQuad(a + 32 + w, c - 32 - h, corner, h, "DBordVL0", nullptr);
  // Turning half round about the quad's own centre mirrors the left edge's texture into place as
  // the right edge.
  MeshRotateVerticesXY(borders_[6], pi, a + 32 + w + corner / 2, c - 32 - h / 2);
  borders_[7] = MakeDecorQuad(a + 32, c - 32, w, corner, "DBordVL1", nullptr);
  MeshRotateVerticesXY(borders_[7], pi, a + 32 + w / 2, c - 32 + corner / 2);
  for (QxHandle border : borders_) {
    QxNodeSetRenderOption(border, 3, 0);
    QxNodeSetRenderOption(border, 10, 2);
  }
}

void CDialogPlayer::SetKind(int kind) {
  kind_ = kind;
  const int w = layout_.charWidth;
  if (kind == kDialogBottom) {
    layout_.rightLimit = 600;
    layout_.bottomLimit = 66;
    MakeTextSprite(640, 120, layout_.boxX, layout_.boxY);
    // This matches MakeBackground's barred background: 620 wide, 10 right of and 4 above the box.
    MakeBubbleBackground(620, layout_.backgroundHeight, layout_.boxX + 10, layout_.boxY - 4);
  } else if (kind == kDialogCentre) {
    MakeTextSprite(480, 240, layout_.centreX + 80, layout_.centreY);
    layout_.rightLimit = 460;
    layout_.bottomLimit = 200;
    MakeBubbleBackground(480, 240, layout_.centreX + 80, layout_.centreY);
  } else if (kind == kDialogBubble) {
    int widest = 0;
    int lines = 0;
    for (const DialogSpeech& speech : chunks_->Speeches()) {
      widest = std::max(widest, speech.widestLine);
      lines = std::max(lines, speech.lines);
    }
    // The bubble is first sized for the widest line and the most lines of any speech. Example:
    // widest 20 at width 18 gives rightLimit 378; 4 lines at 20 give bottomLimit 92. PlaceBubble
    // then narrows these to the current speech.
    layout_.rightLimit = (widest + 1) * w;
    layout_.bottomLimit = layout_.lineHeight * (lines - 2) + 2 * kDialogBubbleTopMargin;
    afterColon_ = true;
    const auto& speeches = chunks_->Speeches();
    if (static_cast<std::size_t>(speechIndex_) < speeches.size())
      chunks_->Seek(speeches[static_cast<std::size_t>(speechIndex_)].textStart);
    MakeTextSprite(w + layout_.rightLimit, layout_.bottomLimit, bubbleX_, bubbleY_);
    PlaceBubble(bubbleX_, bubbleY_);
  }
}

void CDialogPlayer::PlaceBubble(int x, int y) {
  const auto& speeches = chunks_->Speeches();
  // With no speech at the current index, the bubble keeps its old place and decoration.
  if (static_cast<std::size_t>(speechIndex_) >= speeches.size()) return;
  const DialogSpeech& speech = speeches[static_cast<std::size_t>(speechIndex_)];
  const int w = layout_.charWidth;
  layout_.rightLimit = w * (speech.widestLine + 1);
  const int width = layout_.rightLimit + w;
  const int height = 2 * kDialogBubbleTopMargin + (speech.lines - 2) * layout_.lineHeight;
  layout_.bottomLimit = height;
  // A flip happens only for a point in the far half that would push the box off screen. Example: x
  // 500, widest 10, width 18 gives width 216. Since 716 > 640, the bubble flips left, and imageX =
  // 500 + 32 - 280 = 252, so it ends one corner short of the point.
  flipLeft_ = x >= 320 && x + width > 640;
  flipDown_ = y <= 240 && y - height < 0;
  const int imageX = x + kDialogCornerSize - (flipLeft_ ? width + 2 * kDialogCornerSize : 0);
  const int imageY = y - kDialogCornerSize - height + (flipDown_ ? height + 2 * kDialogCornerSize : 0);
  if (textSprite_) QxSpriteSetPosition(textSprite_, imageX, imageY);
  MakeBubbleBackground(width, height, imageX, imageY);
  MakeBorders(width, height, x, y);
}

void CDialogPlayer::ShowDecorOfKind(int kind, int flag) {
  // The background belongs to every kind; bars are shown only for the bottom kind and borders only
  // for the bubble.
  if (background_) QxNodeSetVisible(background_, flag);
  if (kind == kDialogBottom)
    for (QxHandle bar : bars_)
      if (bar) QxNodeSetVisible(bar, flag);
  if (kind == kDialogBubble)
    for (QxHandle border : borders_)
      if (border) QxNodeSetVisible(border, flag);
}

void CDialogPlayer::Show(int visible) {
  if (textSprite_) QxSpriteShow(textSprite_, visible);
  ShowDecor(visible);
}

void CDialogPlayer::Animate() {
  if (!active_) return;
  // The bars' texture offset advances a 60th per frame through a 0.2-wide window.
  animationFrame_ = (animationFrame_ + 1) % 60;
  for (QxHandle bar : bars_)
    if (bar) MeshSetQuadUV(bar, static_cast<float>(animationFrame_) / 60.0f, 0, 0.2f, 1);
}

int CDialogPlayer::SetPalette(int index) {
  // Only indexes 0 to 4 exist in the palette arrays.
  if (index < 0 || index >= static_cast<int>(layout_.paletteRed.size())) return 0;
  MakeBackground(index, layout_.backgroundHeight, 1);
  // The background is rebuilt visible, so an inactive box hides it again and a colour change alone
  // does not make the box appear.
  if (!active_) ShowDecorOfKind(kDialogBottom, 0);
  return 1;
}

}  // namespace game
