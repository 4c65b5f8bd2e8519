// CAmObject, the base of the interface toolkit: one engine sprite in a tree of parents and
// children that mirrors the sprite tree. The tree gives draw depths, screen rectangles for
// hit tests and the order of input delivery; objects talk to their ancestors by posting
// messages that the window manager delivers once per frame. Toolkit objects made with `new`
// are tracked (am_tracked_allocation.h); owners delete their parts with AmDelete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/components/tick_timer.h"
#include "game/interface/am_message.h"
#include "game/interface/am_tracked_allocation.h"

namespace game {

// A screen rectangle in the order left, right, top, bottom; right = left + width and
// bottom = top + height.
struct AmRect {
  int left = 0, right = 0, top = 0, bottom = 0;
};

struct AmColour {
  int r = 0, g = 0, b = 0;
};

// The colour every toolkit sprite treats as transparent (black until set).
void SetToolkitColorKey(int r, int g, int b);
AmColour ToolkitColorKey();

// Set by the first object whose OnKey or OnChar takes a key or character during a delivery;
// while set the rest of the walk is not offered it. The manager clears it after each one.
extern int AmInputConsumed;

class CAmObject {
 public:
  // No sprite and size 0, for subclasses that build their own sprite.
  explicit CAmObject(int value);
  // A sprite on the named picture cut into width x height cells (null: a sprite without
  // images, which only positions its children), attached with its sprite to the parent. A
  // width of 0 or less takes the picture's own width, its rows then `height` tall (the whole
  // picture's height for 0 or less): the size comes from the picture where none is given.
  CAmObject(const char* imageName, int width, int height, int value, CAmObject* parent, int deep);
  // A one-image blank sprite filled with the toolkit colour key (fully transparent).
  CAmObject(int width, int height, int value, CAmObject* parent);
  // A one-image blank sprite filled with a colour; value 0.
  CAmObject(int width, int height, AmColour colour, CAmObject* parent);
  // Value, depth, size and visible flag of the source, a clone of its sprite.
  CAmObject(const CAmObject& source, CAmObject* parent);
  CAmObject(const CAmObject&) = delete;
  CAmObject& operator=(const CAmObject&) = delete;

  // Records the destruction with the window manager, leaves the parent and orphans the
  // children (they are not destroyed; their sprites lose their parent), destroys the sprite.
  virtual ~CAmObject();

  static void* operator new(std::size_t size) { return AmTrackedNew(size); }
  static void operator delete(void* block) { AmTrackedDelete(block); }

  // ---- Virtual operations ----
  // Shows or hides the own sprite and stores the flag; nothing while disabled.
  virtual void Show(int flag);
  // Draws only the part of the sprite inside a screen rectangle (right and bottom inclusive).
  virtual void SetClipRect(int left, int top, int right, int bottom);
  // Once per frame for the objects of the top window, with the frames passed (1 to 3).
  virtual void Update(int frames);
  virtual void OnLButtonDown(int x, int y);
  virtual void OnLButtonUp(int x, int y);
  virtual void OnRButtonDown(int x, int y);
  virtual void OnRButtonUp(int x, int y);
  virtual void OnMouseMove(int x, int y);
  virtual void OnDragMove(int x, int y);
  // Non-zero when the key or character was taken.
  virtual int OnKey(int keyCode, int down);
  virtual int OnChar(int character);
  // Re-parents the object in the toolkit tree only: with deep 1 it is drawn above everything
  // the parent's subtree holds. Returns 1.
  virtual int AttachTo(CAmObject* parent, int deep);
  // The same, and the parent's sprite becomes the parent of this object's sprite.
  virtual int AttachWithSprite(CAmObject* parent, int deep);
  virtual void SetDisabled(int flag);
  // Non-zero when handled; unhandled messages go on to the parent.
  virtual int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender);

  // ---- Placement, messages and tests ----
  // Position relative to the parent sprite; 0 when the object has no sprite.
  int MoveTo(int x, int y);
  void PlaySound(int id);
  // Queues a message with the window manager (dropped when 100 are pending).
  void PostMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender);
  // Offers a message to the parent, the grandparent and so on until one handles it.
  void SendToParents(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender);
  // 1 when enabled and (x, y) lies in the screen rectangle, its four borders included.
  int HitTest(int x, int y) const;
  AmRect GetScreenRect() const;
  void GetCorners(int* left, int* top, int* right, int* bottom) const;
  void GetScreenPosition(int* x, int* y) const;
  void Detach();

  // ---- Depth and whole subtrees ----
  // Children get depth + 1 (recursively) first; then the sprite is anchored at its centre
  // with this depth.
  void SetDepth(int depth);
  int GetMaxDepth() const;
  // The sprites of the subtree shown where the flag and their visible flags are both set.
  void ShowTree(int flag);
  void SetAlphaTree(float alpha);
  // Post-order delivery: each child's subtree in attach order, then the object itself.
  void BroadcastLButtonDown(int x, int y);
  void BroadcastLButtonUp(int x, int y);
  void BroadcastRButtonDown(int x, int y);
  void BroadcastMouseMove(int x, int y);
  void BroadcastDragMove(int x, int y);
  void BroadcastKey(int keyCode, int down);
  void BroadcastChar(int character);
  void BroadcastUpdate(int frames);

  CAmObject* Parent() const { return parent_; }
  const std::vector<CAmObject*>& Children() const { return children_; }
  QxHandle Sprite() const { return sprite_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Value() const { return value_; }
  void SetValue(int value) { value_ = value; }
  int Depth() const { return depth_; }
  int IsDisabled() const { return disabled_; }
  int IsVisible() const { return visible_; }

 protected:
  // Builds the own sprite on a named picture (null: no images) with the toolkit colour key; a
  // width of 0 or less sizes the object from the picture, as the constructor says.
  void CreateSprite(const char* imageName, int width, int height);
  // Builds a one-image blank sprite filled with a colour and keyed with another.
  void CreateBlankSprite(int imageWidth, int height, AmColour fill, AmColour key);
  // For subclasses that build their own sprite after the base constructor.
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void StoreDisabled(int flag) { disabled_ = flag; }
  void StoreVisible(int flag) { visible_ = flag; }
  CTickTimer& AnimationTimer() { return animationTimer_; }

 private:
  void Attach(CAmObject* parent, int deep, bool withSprite);
  template <typename Deliver>
  void Broadcast(const Deliver& deliver);

  CAmObject* parent_ = nullptr;
  std::vector<CAmObject*> children_;
  CTickTimer animationTimer_;
  int width_ = 0, height_ = 0;
  int disabled_ = 0;
  int visible_ = 1;
  int depth_ = 0;
  QxHandle sprite_ = 0;
  int value_ = 0;
};

}  // namespace game
