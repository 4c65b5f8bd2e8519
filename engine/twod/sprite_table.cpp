// The sprite table, the draw list with its lazy re-sort, absolute positions and the tree.
#include <vector>

#include "engine/twod/sprite_record.h"

QxSpriteSystem g_sprites;

namespace {

// Sprite a sorts after (is drawn over) b: greater depth, then sort-point y, then sort-point x.
bool sortsAfter(const QxSpriteDesc& a, const QxSpriteDesc& b) {
  // Depth outranks position. When every key is equal, neither sprite sorts after the other.
  if (a.depth != b.depth) return a.depth > b.depth;
  const int ay = a.absoluteY + a.sortOffsetY, by = b.absoluteY + b.sortOffsetY;
  if (ay != by) return ay > by;
  return a.absoluteX + a.sortOffsetX > b.absoluteX + b.sortOffsetX;
}

void append(QxSpriteDesc& sprite) {
  sprite.previous = g_sprites.last;
  sprite.next = nullptr;
  if (g_sprites.last)
    g_sprites.last->next = &sprite;
  else
    g_sprites.first = &sprite;
  g_sprites.last = &sprite;
}

// `before` must already be in the list. The tail is never changed here, so appending goes through
// append.
void insertBefore(QxSpriteDesc& sprite, QxSpriteDesc* before) {
  sprite.next = before;
  sprite.previous = before->previous;
  if (before->previous)
    before->previous->next = &sprite;
  else
    g_sprites.first = &sprite;
  before->previous = &sprite;
}

// Each conditional picks what to rewrite: either the neighbour's link or the list end.
void unlink(QxSpriteDesc& sprite) {
  (sprite.previous ? sprite.previous->next : g_sprites.first) = sprite.next;
  (sprite.next ? sprite.next->previous : g_sprites.last) = sprite.previous;
  sprite.previous = sprite.next = nullptr;
}

// In front of every sprite whose keys equal its own.
void insertSorted(QxSpriteDesc& sprite) {
  // Covers an empty list and a sprite that sorts over the current top.
  if (!g_sprites.first || sortsAfter(sprite, *g_sprites.last)) {
    append(sprite);
    return;
  }
  // A sprite that does not sort after the first one goes to the head. With equal keys it lands in
  // front of the first.
  if (!sortsAfter(sprite, *g_sprites.first)) {
    insertBefore(sprite, g_sprites.first);
    return;
  }
  // The walk back from the tail always stops, because the sprite was shown to sort after the
  // first. behind->next is never null, because the sprite does not sort after the last.
  QxSpriteDesc* behind = g_sprites.last;
  while (!sortsAfter(sprite, *behind)) behind = behind->previous;
  insertBefore(sprite, behind->next);
}

void updatePositions() {
  // All sprites are marked dirty first, so a parent that comes later in the list is summed from
  // its own x, y and not from a stale absolute position.
  for (QxSpriteDesc* sprite = g_sprites.first; sprite; sprite = sprite->next) sprite->dirty = 1;
  for (QxSpriteDesc* sprite = g_sprites.first; sprite; sprite = sprite->next) {
    int x = sprite->x, y = sprite->y;
    for (const QxSpriteDesc* parent = sprite->parent; parent; parent = parent->parent) {
      // A parent already handled in this pass has a current absolute position, so the walk ends
      // there. A clean grandparent at absolute (100, 0), a dirty parent at (10, 0) and a sprite at
      // (1, 0) give 111.
      if (!parent->dirty) {
        x += parent->absoluteX;
        y += parent->absoluteY;
        break;
      }
      x += parent->x;
      y += parent->y;
    }
    sprite->absoluteX = x;
    sprite->absoluteY = y;
    sprite->dirty = 0;
  }
}

void resort() {
  // Takes a snapshot of the list, then insertion-sorts it back in. Because equal keys go in front,
  // sprites A then B with equal keys come out as B, A.
  std::vector<QxSpriteDesc*> order;
  for (QxSpriteDesc* sprite = g_sprites.first; sprite; sprite = sprite->next) order.push_back(sprite);
  g_sprites.first = g_sprites.last = nullptr;
  for (QxSpriteDesc* sprite : order) insertSorted(*sprite);
}

}  // namespace

void QxSpriteTableInit() {
  for (auto& entry : g_sprites.table) entry.reset();
  g_sprites.first = g_sprites.last = nullptr;
  g_sprites.initialised = true;
}

QxSpriteDesc* QxSpriteResolve(QxSpriteHandle handle) {
  // Handle 0 gives the sprite under construction. Otherwise the top byte must carry the sprite
  // tag. Table slot 0 is never filled, so the handle made of the tag and slot 0 resolves to null.
  if (handle == 0) return g_sprites.underConstruction.get();
  if ((handle & 0xFF000000u) != kQxTagSprite) return nullptr;
  const std::uint32_t slot = handle & 0x00FFFFFFu;
  return slot < kQxSpriteTableSize ? g_sprites.table[slot].get() : nullptr;
}

QxSpriteHandle QxSpriteEnter(std::unique_ptr<QxSpriteDesc>& sprite) {
  // Uses the lowest free slot from 1. The handle is the slot joined with the tag: slot 5 gives the
  // tag with 5 in the low bytes.
  for (int slot = 1; slot < kQxSpriteTableSize; ++slot) {
    auto& entry = g_sprites.table[static_cast<std::size_t>(slot)];
    if (entry) continue;
    sprite->slot = slot;
    append(*sprite);
    g_sprites.resort = g_sprites.positions = true;
    // Ownership moves into the table only here. On failure the caller's pointer is left unchanged
    // and the sprite is never linked into the draw list.
    entry = std::move(sprite);
    return static_cast<QxSpriteHandle>(slot) | kQxTagSprite;
  }
  return 0;
}

void QxSpriteFree(QxSpriteDesc* sprite) {
  if (!sprite) return;
  QxSpriteDetach(*sprite);
  // The children become roots. They keep their own x, y, which are now taken relative to the
  // screen.
  for (QxSpriteDesc* child = sprite->firstChild; child;) {
    QxSpriteDesc* next = child->nextSibling;
    child->parent = child->nextSibling = nullptr;
    child = next;
  }
  sprite->firstChild = nullptr;
  g_sprites.resort = g_sprites.positions = true;
  // The sprite under construction was never put in the table or the draw list, so it is only
  // freed.
  if (sprite == g_sprites.underConstruction.get()) {
    g_sprites.underConstruction.reset();
    return;
  }
  unlink(*sprite);
  g_sprites.table[static_cast<std::size_t>(sprite->slot)].reset();
}

void QxSpriteDetach(QxSpriteDesc& sprite) {
  QxSpriteDesc* parent = sprite.parent;
  if (!parent) return;
  // `link` points at the pointer that must be rewritten, so removing the first child and removing
  // a later one share the same code.
  QxSpriteDesc** link = &parent->firstChild;
  while (*link && *link != &sprite) link = &(*link)->nextSibling;
  if (*link) *link = sprite.nextSibling;
  sprite.parent = sprite.nextSibling = nullptr;
}

bool QxSpriteAttach(QxSpriteDesc& sprite, QxSpriteDesc& parent) {
  // Refuses when the sprite is the parent or one of the parent's ancestors, as when attaching a
  // sprite to its own grandchild.
  for (const QxSpriteDesc* above = &parent; above; above = above->parent)
    if (above == &sprite) return false;
  // Detaches first so no stale sibling link is left behind. Attaching a sprite to its current
  // parent moves it to the end of that parent's children.
  QxSpriteDetach(sprite);
  sprite.parent = &parent;
  QxSpriteDesc** link = &parent.firstChild;
  while (*link) link = &(*link)->nextSibling;
  *link = &sprite;
  return true;
}

void QxSpriteSummedPosition(const QxSpriteDesc& sprite, int& x, int& y) {
  x = y = 0;
  for (const QxSpriteDesc* at = &sprite; at; at = at->parent) {
    x += at->x;
    y += at->y;
  }
}

// Positions come first, because sortsAfter reads absoluteX and absoluteY.
void QxSpriteSettleOrder() {
  if (g_sprites.positions) {
    updatePositions();
    g_sprites.positions = false;
  }
  if (g_sprites.resort) {
    resort();
    g_sprites.resort = false;
  }
}
