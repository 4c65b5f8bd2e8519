/*
 * Implements the toolkit object tree. Each constructor registers the object for tracked allocation
 * and sets its animation timer's rate. Most constructors also build a sprite and attach the object
 * to a parent, which puts it in the parent's child list and gives it a depth. Attaching, depth
 * changes and whole-subtree operations recurse over the children. Broadcasts walk the tree in
 * post-order; for keys and characters they stop offering input once the shared AmInputConsumed
 * flag is set. Every sprite built here is keyed with the toolkit colour key current at that
 * moment, so SetToolkitColorKey must run before the objects it should affect are created.
 */
#include "game/interface/am_object.h"

#include "engine/twod/qx_sprites.h"
#include "game/interface/am_window_manager.h"

namespace game {
namespace {

// Zero-initialised, so sprites are keyed on black until SetToolkitColorKey runs. Sprites that
// already exist are not rekeyed when it changes.
AmColour amToolkitKey;
// Rate given to every object's animation timer; CAmMouse steps its animated column whenever this
// timer polls a due tick.
constexpr double kAmAnimationRate = 10.0;

}  // namespace

int AmInputConsumed = 0;

void SetToolkitColorKey(int r, int g, int b) { amToolkitKey = {r, g, b}; }
AmColour ToolkitColorKey() { return amToolkitKey; }

// Builds no sprite and attaches nowhere: sprite_ stays 0, depth 0 and parent null until a subclass
// does more.
CAmObject::CAmObject(int value) : value_(value) {
  AmTrackedAdopt(this);
  animationTimer_.SetRate(kAmAnimationRate);
}

CAmObject::CAmObject(const char* imageName, int width, int height, int value, CAmObject* parent, int deep)
    : width_(width), height_(height), value_(value) {
  AmTrackedAdopt(this);
  animationTimer_.SetRate(kAmAnimationRate);
  // The sprite must exist before Attach, which parents it to the parent's sprite and anchors it at
  // the new depth.
  CreateSprite(imageName, width, height);
  Attach(parent, deep, true);
}

CAmObject::CAmObject(int width, int height, int value, CAmObject* parent)
    : width_(width), height_(height), value_(value) {
  AmTrackedAdopt(this);
  animationTimer_.SetRate(kAmAnimationRate);
  CreateBlankSprite(width, height, amToolkitKey, amToolkitKey);
  Attach(parent, 0, true);
}

CAmObject::CAmObject(int width, int height, AmColour colour, CAmObject* parent) : width_(width), height_(height) {
  AmTrackedAdopt(this);
  animationTimer_.SetRate(kAmAnimationRate);
  CreateBlankSprite(width, height, colour, amToolkitKey);
  Attach(parent, 0, true);
}

// Copies state but not the links: the clone has no children. The Attach below replaces the copied
// depth with the parent's depth + 1, and a source without a sprite gives a clone without one.
CAmObject::CAmObject(const CAmObject& source, CAmObject* parent)
    : width_(source.width_),
      height_(source.height_),
      visible_(source.visible_),
      depth_(source.depth_),
      value_(source.value_) {
  AmTrackedAdopt(this);
  animationTimer_.SetRate(kAmAnimationRate);
  if (source.sprite_) {
    sprite_ = QxSpriteClone(source.sprite_);
    // The clone is rekeyed with the key current now, not the one the source was built with.
    QxSpriteSetColorKey(sprite_, amToolkitKey.r, amToolkitKey.g, amToolkitKey.b, 1);
  }
  Attach(parent, 0, true);
}

CAmObject::~CAmObject() {
  // Recorded first, while the object is still linked into the tree.
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->RecordDestroyed(this);
  Detach();
  // The children live on as roots; destroying the sprite below puts their sprites on the screen.
  for (CAmObject* child : children_) child->parent_ = nullptr;
  children_.clear();
  // The sprite is left alone when engine calls are not allowed at destruction time.
  if (sprite_ && AmEngineCallsAllowed()) QxSpriteDestroy(sprite_);
}

void CAmObject::CreateSprite(const char* imageName, int width, int height) {
  // Example: a picture 128 tall with width 0 and height 32 is loaded as one whole cell. It is then
  // cut into a grid of 1 column by 4 rows, and width_ and height_ are read back from the sprite.
  const bool sizedByPicture = imageName && width <= 0;
  QxSpriteCreateBegin(0);
  // Without a cell width the whole picture is one cell; its rows are cut afterwards.
  if (imageName) QxSpriteCreateSetImage(imageName, 0, sizedByPicture ? 0 : width, sizedByPicture ? 0 : height);
  sprite_ = QxSpriteCreateEnd(0);
  QxSpriteSetColorKey(sprite_, amToolkitKey.r, amToolkitKey.g, amToolkitKey.b, 1);
  if (!sizedByPicture) return;
  int pictureHeight = 0;
  QxSpriteGetSize(sprite_, nullptr, &pictureHeight);
  // With height 0 or less, or taller than the picture, no grid is set and the picture stays one
  // cell.
  if (height > 0 && pictureHeight >= height) QxSpriteSetGrid(sprite_, 1, pictureHeight / height);
  QxSpriteGetSize(sprite_, &width_, &height_);
}

void CAmObject::CreateBlankSprite(int imageWidth, int height, AmColour fill, AmColour key) {
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetBlank(1, 1, 1, imageWidth, height);
  sprite_ = QxSpriteCreateEnd(0);
  QxSpriteSetColorKey(sprite_, key.r, key.g, key.b, 1);
  QxSpriteFrameFill(sprite_, 0, fill.r, fill.g, fill.b);
}

void CAmObject::Show(int flag) {
  if (disabled_) return;
  QxSpriteShow(sprite_, flag);
  visible_ = flag;
}

void CAmObject::SetClipRect(int left, int top, int right, int bottom) {
  int x = 0, y = 0;
  QxSpriteGetAbsolutePosition(sprite_, &x, &y);
  // Right and bottom are inclusive, hence the + 1. Example: rectangle (10,20)-(29,39) with the
  // sprite at (5,5) gives a source rectangle from (5,15) of size 20 x 20.
  QxSpriteSetSourceRect(sprite_, left - x, top - y, right - left + 1, bottom - top + 1);
}

void CAmObject::Update(int) {}
void CAmObject::OnLButtonDown(int, int) {}
void CAmObject::OnLButtonUp(int, int) {}
void CAmObject::OnRButtonDown(int, int) {}
void CAmObject::OnRButtonUp(int, int) {}
void CAmObject::OnMouseMove(int, int) {}
void CAmObject::OnDragMove(int, int) {}
int CAmObject::OnKey(int, int) { return 0; }
int CAmObject::OnChar(int) { return 0; }
int CAmObject::OnMessage(int, std::intptr_t, std::intptr_t, CAmObject*) { return 0; }

int CAmObject::AttachTo(CAmObject* parent, int deep) {
  Attach(parent, deep, false);
  return 1;
}

int CAmObject::AttachWithSprite(CAmObject* parent, int deep) {
  Attach(parent, deep, true);
  return 1;
}

void CAmObject::Attach(CAmObject* parent, int deep, bool withSprite) {
  // Leaving the old parent first keeps a re-attach to the same parent from listing this object
  // twice.
  Detach();
  parent_ = parent;
  int depth = 0;
  if (parent) {
    parent->children_.push_back(this);
    // Taken after joining, so that this object counts at its previous depth.
    depth = deep ? parent->GetMaxDepth() + 1 : parent->depth_ + 1;
  }
  // Without withSprite the sprite keeps whatever sprite parent it had.
  if (withSprite) QxSpriteSetParent(sprite_, parent ? parent->sprite_ : 0);
  // SetDepth recurses, so the whole subtree is renumbered below the new depth.
  SetDepth(depth);
}

void CAmObject::SetDisabled(int flag) { disabled_ = flag; }

int CAmObject::MoveTo(int x, int y) {
  if (!sprite_) return 0;
  QxSpriteSetPosition(sprite_, x, y);
  return 1;
}

void CAmObject::PlaySound(int id) {
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->PlaySound(id);
}

void CAmObject::PostMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) {
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->PostMessage(id, p1, p2, sender);
}

void CAmObject::SendToParents(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) {
  // Starts at the parent, never the object itself, and stops at the first ancestor that returns
  // non-zero.
  for (CAmObject* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
    if (ancestor->OnMessage(id, p1, p2, sender)) return;
}

int CAmObject::HitTest(int x, int y) const {
  if (disabled_) return 0;
  const AmRect rect = GetScreenRect();
  // Both ends are inclusive and right = left + width. Example: left 0 and width 10 accept x from 0
  // to 10, eleven columns.
  return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

AmRect CAmObject::GetScreenRect() const {
  AmRect rect;
  QxSpriteGetAbsolutePosition(sprite_, &rect.left, &rect.top);
  rect.right = rect.left + width_;
  rect.bottom = rect.top + height_;
  return rect;
}

void CAmObject::GetCorners(int* left, int* top, int* right, int* bottom) const {
  const AmRect rect = GetScreenRect();
  if (left) *left = rect.left;
  if (top) *top = rect.top;
  if (right) *right = rect.right;
  if (bottom) *bottom = rect.bottom;
}

void CAmObject::GetScreenPosition(int* x, int* y) const {
  int left = 0, top = 0;
  QxSpriteGetAbsolutePosition(sprite_, &left, &top);
  if (x) *x = left;
  if (y) *y = top;
}

void CAmObject::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Removes only the first matching entry. Calling this on a root does nothing.
  for (auto it = siblings.begin(); it != siblings.end(); ++it)
    if (*it == this) {
      siblings.erase(it);
      break;
    }
  parent_ = nullptr;
}

void CAmObject::SetDepth(int depth) {
  for (CAmObject* child : children_) child->SetDepth(depth + 1);
  depth_ = depth;
  // Anchoring at half the width and height uses integer division: width 15 anchors at 7.
  QxSpriteSetAnchor(sprite_, width_ / 2, height_ / 2, depth);
}

int CAmObject::GetMaxDepth() const {
  int deepest = depth_;
  for (const CAmObject* child : children_) {
    const int depth = child->GetMaxDepth();
    if (depth > deepest) deepest = depth;
  }
  return deepest;
}

void CAmObject::ShowTree(int flag) {
  for (CAmObject* child : children_) child->ShowTree(flag);
  // visible_ is not changed here, so ShowTree(1) brings back only objects whose own flag is still
  // set.
  QxSpriteShow(sprite_, flag && visible_ ? 1 : 0);
}

void CAmObject::SetAlphaTree(float alpha) {
  for (CAmObject* child : children_) child->SetAlphaTree(alpha);
  QxSpriteSetAlpha(sprite_, alpha);
}

// Children are read by index, so a handler that attaches or detaches objects during the walk
// never leaves it on a stale iterator.
template <typename Deliver>
void CAmObject::Broadcast(const Deliver& deliver) {
  // The size is reread on each pass, so children appended during the walk are visited as well.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Broadcast(deliver);
  deliver(*this);
}

void CAmObject::BroadcastLButtonDown(int x, int y) {
  Broadcast([x, y](CAmObject& object) { object.OnLButtonDown(x, y); });
}
void CAmObject::BroadcastLButtonUp(int x, int y) {
  Broadcast([x, y](CAmObject& object) { object.OnLButtonUp(x, y); });
}
void CAmObject::BroadcastRButtonDown(int x, int y) {
  Broadcast([x, y](CAmObject& object) { object.OnRButtonDown(x, y); });
}
void CAmObject::BroadcastMouseMove(int x, int y) {
  Broadcast([x, y](CAmObject& object) { object.OnMouseMove(x, y); });
}
void CAmObject::BroadcastDragMove(int x, int y) {
  Broadcast([x, y](CAmObject& object) { object.OnDragMove(x, y); });
}
void CAmObject::BroadcastKey(int keyCode, int down) {
  Broadcast([keyCode, down](CAmObject& object) {
    // After consumption the walk still visits every object but calls no handler. Deeper objects
    // come first in post-order, so they take priority over their ancestors.
    if (!AmInputConsumed && object.OnKey(keyCode, down)) AmInputConsumed = 1;
  });
}
void CAmObject::BroadcastChar(int character) {
  Broadcast([character](CAmObject& object) {
    if (!AmInputConsumed && object.OnChar(character)) AmInputConsumed = 1;
  });
}
void CAmObject::BroadcastUpdate(int frames) {
  Broadcast([frames](CAmObject& object) { object.Update(frames); });
}

}  // namespace game
