// Drawing every sprite over a viewport, drawing one into another, and the hit test.
#include "engine/core/engine_lock.h"
#include "engine/core/pools.h"
#include "engine/core/surface_ops.h"
#include "engine/core/world.h"
#include "engine/render/viewport.h"
#include "engine/twod/sprite_record.h"

namespace {

// Redirected into another sprite's image: left out of the screen drawing.
bool redirected(const QxFrameSet& set) { return !set.images.empty() && !set.images.front()->target.expired(); }

// Draws through the frame set with the sprite's scales, opacity, mirroring and colour-key flag.
void drawSprite(QxSpriteDesc& sprite, int x, int y) {
  QxFrameSetDrawAt(*sprite.frameSet, x, y, sprite.xScale, sprite.yScale, sprite.alpha, sprite.mirror,
                   sprite.colourKeyFlag);
}

}  // namespace

void QxSpriteDrawAll(QxHandle viewportHandle, int clear) {
  if (!g_qx.ready) return;
  QxEngineLock lock;
  const QxViewport* viewport = QxViewportLookup(viewportHandle);
  if (!viewport) return;
  // Runs before the walk, which reads the list links and absoluteX/absoluteY.
  QxSpriteSettleOrder();
  if (clear && g_world && g_world->back)
    QxFillWaiting(*g_world->back, QxRect(viewport->x, viewport->y, viewport->width, viewport->height), 0,
                  kQxSurfaceTries);
  for (QxSpriteDesc* sprite = g_sprites.first; sprite; sprite = sprite->next) {
    if (!sprite->frameSet || redirected(*sprite->frameSet) || !sprite->visible) continue;
    // Offset by the viewport corner: a sprite at (10, 5) in a viewport at (100, 50) is drawn at
    // (110, 55).
    drawSprite(*sprite, sprite->absoluteX + viewport->x, sprite->absoluteY + viewport->y);
  }
}

void QxSpriteRenderToSprite(QxSpriteHandle sourceHandle, QxSpriteHandle targetHandle) {
  if (!g_qx.ready) return;
  QxEngineLock lock;
  QxSpriteDesc* source = QxSpriteResolve(sourceHandle);
  if (!source || !source->frameSet || source->frameSet->images.empty()) return;
  const QxSpriteDesc* target = QxSpriteResolve(targetHandle);
  const bool intoTarget = target && target->frameSet && !target->frameSet->images.empty();
  // A target without images passes null, which clears an earlier redirection.
  QxFrameSetSetTarget(*source->frameSet, intoTarget ? target->frameSet->images.front() : nullptr);
  int x, y;
  QxSpriteSummedPosition(*source, x, y);
  // Drawn at the summed position, with no viewport offset, whether or not the sprite is visible.
  drawSprite(*source, x, y);
}

int QxSpriteHitTest(QxSpriteHandle handle, int x, int y, int pixelTest) {
  if (!g_qx.ready) return 0;
  QxEngineLock lock;
  QxSpriteDesc* sprite = QxSpriteResolve(handle);
  // Without pixelTest, a sprite with no images can still hit by its rectangle.
  if (!sprite || (pixelTest && !sprite->frameSet)) return 0;
  int left, top;
  QxSpriteSummedPosition(*sprite, left, top);
  // The bounds use the scaled size truncated to int: width 32 at xScale 2 accepts x from left to
  // left + 63.
  if (x < left || y < top || x >= left + static_cast<int>(static_cast<float>(sprite->width) * sprite->xScale) ||
      y >= top + static_cast<int>(static_cast<float>(sprite->height) * sprite->yScale))
    return 0;
  if (!pixelTest) return 1;
  const int localY = static_cast<int>(static_cast<float>(y - top) / sprite->yScale);
  // Screen offsets are divided back by the scales: x - left = 40 at xScale 2 gives cell column 20,
  // or 11 when mirrored in a 32-wide cell.
  int localX = static_cast<int>(static_cast<float>(x - left) / sprite->xScale);
  // Mirrored, column c of the drawing shows column width - 1 - c of the cell.
  if (sprite->mirror) localX = sprite->width - 1 - localX;
  return QxFrameSetIsKeyPixel(*sprite->frameSet, localX, localY) ? 0 : 1;
}
