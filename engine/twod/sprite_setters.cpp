// Sprite placement, appearance and frame selection, and the read-outs.
#include "engine/core/engine_lock.h"
#include "engine/core/world.h"
#include "engine/twod/sprite_record.h"

namespace {

// Runs `apply` on the sprite a handle names, under the engine lock, when the engine is ready.
template <typename Apply>
void withSprite(QxSpriteHandle handle, Apply apply) {
  // Nothing runs before the engine is ready. Handle 0 resolves to the sprite under construction,
  // so every setter also works on a sprite still being built.
  if (!g_qx.ready) return;
  QxEngineLock lock;
  if (QxSpriteDesc* sprite = QxSpriteResolve(handle)) apply(*sprite);
}

// The same for an operation with a result (`otherwise` when there is no sprite).
template <typename Apply>
int withSpriteResult(QxSpriteHandle handle, int otherwise, Apply apply) {
  // Returns `otherwise` both before the engine is ready and when the handle names no sprite.
  if (!g_qx.ready) return otherwise;
  QxEngineLock lock;
  QxSpriteDesc* sprite = QxSpriteResolve(handle);
  return sprite ? apply(*sprite) : otherwise;
}

}  // namespace

// Sets both flags: children move with their parent, so the next QxSpriteSettleOrder must recompute
// absolute positions before it re-sorts.
void QxSpriteSetPosition(QxSpriteHandle handle, int x, int y) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    sprite.x = x;
    sprite.y = y;
    g_sprites.positions = g_sprites.resort = true;
  });
}

// If the handle names no sprite, the outputs are left untouched, so callers should preset them.
void QxSpriteGetPosition(QxSpriteHandle handle, int* x, int* y) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    if (x) *x = sprite.x;
    if (y) *y = sprite.y;
  });
}

// Only a re-sort is needed here: depth ranks first, and the sort point is the absolute position
// plus these offsets.
void QxSpriteSetAnchor(QxSpriteHandle handle, int sortOffsetX, int sortOffsetY, int depth) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    sprite.sortOffsetX = sortOffsetX;
    sprite.sortOffsetY = sortOffsetY;
    sprite.depth = depth;
    g_sprites.resort = true;
  });
}

// A parent handle of 0 detaches the sprite instead of naming the sprite under construction. If an
// attach is refused because it would close a cycle, the tree and the flags stay as they were.
void QxSpriteSetParent(QxSpriteHandle handle, QxSpriteHandle parentHandle) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    QxSpriteDesc* parent = parentHandle ? QxSpriteResolve(parentHandle) : nullptr;
    if (parent) {
      if (!QxSpriteAttach(sprite, *parent)) return;
    } else {
      QxSpriteDetach(sprite);
    }
    g_sprites.positions = g_sprites.resort = true;
  });
}

// Walks the parent chain live instead of reading the cached absolute position, so the result is
// current even before a settle. A parent at (100, 50), a sprite at (10, 5) and an offset of (0,
// 16) give (110, 71).
void QxSpriteGetDrawPosition(QxSpriteHandle handle, int* x, int* y, int* depth) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    int sumX, sumY;
    QxSpriteSummedPosition(sprite, sumX, sumY);
    if (x) *x = sumX + sprite.sortOffsetX;
    if (y) *y = sumY + sprite.sortOffsetY;
    if (depth) *depth = sprite.depth;
  });
}

void QxSpriteGetAbsolutePosition(QxSpriteHandle handle, int* x, int* y) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    int sumX, sumY;
    QxSpriteSummedPosition(sprite, sumX, sumY);
    if (x) *x = sumX;
    if (y) *y = sumY;
  });
}

void QxSpriteGetSize(QxSpriteHandle handle, int* width, int* height) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    if (width) *width = sprite.width;
    if (height) *height = sprite.height;
  });
}

// The use-key flag is stored even for a sprite without images; the key colour can only go to a
// frame set.
void QxSpriteSetColorKey(QxSpriteHandle handle, int r, int g, int b, int useKey) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    if (sprite.frameSet) QxFrameSetSetColorKey(*sprite.frameSet, r, g, b);
    sprite.colourKeyFlag = useKey;
  });
}

void QxSpriteSetAlpha(QxSpriteHandle handle, float alpha) {
  withSprite(handle, [&](QxSpriteDesc& sprite) { sprite.alpha = alpha; });
}

void QxSpriteSetScale(QxSpriteHandle handle, float xScale, float yScale) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    sprite.xScale = xScale;
    sprite.yScale = yScale;
  });
}

void QxSpriteShow(QxSpriteHandle handle, int visible) {
  withSprite(handle, [&](QxSpriteDesc& sprite) { sprite.visible = visible; });
}

// A null pointer leaves that part of the selection as it is.
void QxSpriteSetFrame(QxSpriteHandle handle, const int* image, const int* column, const int* row) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    if (!sprite.frameSet) return;
    if (image) QxFrameSetSelectImage(*sprite.frameSet, *image);
    if (column) QxFrameSetSelectColumn(*sprite.frameSet, *column);
    if (row) QxFrameSetSelectRow(*sprite.frameSet, *row);
  });
}

// Turns a size into right and bottom edges: (4, 8, 16, 16) gives the rect 4, 8, 20, 24.
void QxSpriteSetSourceRect(QxSpriteHandle handle, int x, int y, int width, int height) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    if (sprite.frameSet) QxFrameSetSetRect(*sprite.frameSet, x, y, x + width, y + height);
  });
}

// A count below 1 keeps the current count. The cell size is the first image's size divided by the
// counts: a 128-wide image with 4 columns gives cells 32 wide.
void QxSpriteSetGrid(QxSpriteHandle handle, int columns, int rows) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    QxFrameSet* set = sprite.frameSet.get();
    if (!set || set->images.empty()) return;
    // Kept so the code can tell afterwards whether the source rect was still the default whole
    // cell.
    const platform::Rect wholeOld{0, 0, set->cellWidth, set->cellHeight};
    if (columns >= 1) set->columns = columns;
    if (rows >= 1) set->rows = rows;
    const QxImage& first = *set->images.front();
    if (set->columns >= 1) set->cellWidth = first.width / set->columns;
    if (set->rows >= 1) set->cellHeight = first.height / set->rows;
    sprite.width = set->cellWidth;
    sprite.height = set->cellHeight;
    // A source rect that covered the whole old cell is resized to the new cell. A custom rect is
    // re-applied as it stands.
    if (set->cell == wholeOld)
      QxFrameSetSetRect(*set, 0, 0, set->cellWidth, set->cellHeight);
    else
      QxFrameSetSetRect(*set, set->cell.left, set->cell.top, set->cell.right, set->cell.bottom);
  });
}

// Returns 0 both for an unknown handle and for a sprite without images; otherwise it returns the
// frame set's own result.
int QxSpriteStepColumn(QxSpriteHandle handle, int step, int wrap) {
  return withSpriteResult(handle, 0, [&](QxSpriteDesc& sprite) {
    return sprite.frameSet ? QxFrameSetStepColumn(*sprite.frameSet, step, wrap) : 0;
  });
}

int QxSpriteStepRow(QxSpriteHandle handle, int step, int wrap) {
  return withSpriteResult(handle, 0, [&](QxSpriteDesc& sprite) {
    return sprite.frameSet ? QxFrameSetStepRow(*sprite.frameSet, step, wrap) : 0;
  });
}

void QxSpriteGetFrameCounts(QxSpriteHandle handle, int* images, int* columns, int* rows) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    if (!sprite.frameSet) return;
    if (images) *images = sprite.frameSet->imageCount();
    if (columns) *columns = sprite.frameSet->columns;
    if (rows) *rows = sprite.frameSet->rows;
  });
}

int QxSpriteIsShown(QxSpriteHandle handle) {
  return withSpriteResult(handle, 0, [](QxSpriteDesc& sprite) { return sprite.visible; });
}

// An unknown handle reads as alpha 0, the same as a fully transparent sprite.
float QxSpriteGetAlpha(QxSpriteHandle handle) {
  float alpha = 0.0f;
  withSprite(handle, [&](QxSpriteDesc& sprite) { alpha = sprite.alpha; });
  return alpha;
}

void QxSpriteGetFrame(QxSpriteHandle handle, int* image, int* column, int* row) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    if (!sprite.frameSet) return;
    if (image) *image = sprite.frameSet->currentImage;
    if (column) *column = sprite.frameSet->currentColumn;
    if (row) *row = sprite.frameSet->currentRow;
  });
}

// Width and height are taken from the rect's edges; an unknown handle or a sprite without images
// leaves the outputs untouched.
void QxSpriteGetSourceRect(QxSpriteHandle handle, int* x, int* y, int* width, int* height) {
  withSprite(handle, [&](QxSpriteDesc& sprite) {
    if (!sprite.frameSet) return;
    const platform::Rect& cell = sprite.frameSet->cell;
    if (x) *x = cell.left;
    if (y) *y = cell.top;
    if (width) *width = cell.right - cell.left;
    if (height) *height = cell.bottom - cell.top;
  });
}
