// The sprite record, the sprite table with its draw list, and the tree and order routines
// the sprite operations share. Everything here is used under the engine lock. Internal to
// the engine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/twod/qx_sprites.h"
#include "engine/twod/sprite_image.h"

struct QxSpriteDesc {
  std::unique_ptr<QxFrameSet> frameSet;  // none for a sprite without images
  std::optional<std::string> name;       // the image name given at creation
  std::int32_t x = 0, y = 0;             // relative to the parent (the screen without one)
  std::int32_t width = 0, height = 0;    // the cell size of the frame set
  std::int32_t absoluteX = 0, absoluteY = 0;  // x, y plus the parent chain, recomputed before drawing
  std::int32_t sortOffsetX = 0, sortOffsetY = 0;
  std::int32_t depth = 0;
  float alpha = 1.0f;
  float xScale = 1.0f, yScale = 1.0f;
  std::int32_t visible = 1;
  std::int32_t mirror = 0;
  std::int32_t colourKeyFlag = 0;
  std::int32_t dirty = 1;
  std::int32_t imageFlags = 0;  // placement flags of its images
  QxSpriteDesc* parent = nullptr;
  QxSpriteDesc* nextSibling = nullptr;
  QxSpriteDesc* firstChild = nullptr;
  QxSpriteDesc* previous = nullptr;  // the draw list
  QxSpriteDesc* next = nullptr;
  std::int32_t slot = 0;  // 0 while under construction
};

constexpr int kQxSpriteTableSize = 2048;  // slot 0 is never handed out

struct QxSpriteSystem {
  std::array<std::unique_ptr<QxSpriteDesc>, kQxSpriteTableSize> table;
  std::unique_ptr<QxSpriteDesc> underConstruction;
  QxSpriteDesc* first = nullptr;  // drawn first, underneath
  QxSpriteDesc* last = nullptr;   // drawn last, on top
  bool initialised = false;
  bool resort = true;
  bool positions = true;
};
extern QxSpriteSystem g_sprites;

// Empties the table and both list ends (records are not freed: the caller owns that step).
void QxSpriteTableInit();
// 0 gives the sprite under construction; else a handle 0x10000000 .. 0x10FFFFFF with a slot
// below 2048 gives that slot's sprite; null otherwise.
QxSpriteDesc* QxSpriteResolve(QxSpriteHandle handle);
// Enters a finished sprite in the lowest free slot from 1 and appends it to the draw list;
// its handle, or 0 when every slot is taken (the record is left with the caller).
QxSpriteHandle QxSpriteEnter(std::unique_ptr<QxSpriteDesc>& sprite);
// Takes a sprite out of the table, the draw list and the tree (its children go to the screen)
// and frees it; the sprite under construction is freed the same way.
void QxSpriteFree(QxSpriteDesc* sprite);
// Detaches a sprite from its parent.
void QxSpriteDetach(QxSpriteDesc& sprite);
// Appends a sprite to the end of a parent's children unless that would close a cycle (the
// parent is the sprite or one of its descendants); false when refused.
bool QxSpriteAttach(QxSpriteDesc& sprite, QxSpriteDesc& parent);
// x, y summed over the sprite and all its ancestors.
void QxSpriteSummedPosition(const QxSpriteDesc& sprite, int& x, int& y);
// The image `index` of the sprite a handle names, or null.
QxImage* QxSpriteFrameImage(QxSpriteHandle handle, int index);
// Recomputes absolute positions when the positions flag is set, then re-sorts when the
// re-sort flag is set.
void QxSpriteSettleOrder();
