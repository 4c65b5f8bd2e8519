/*
 * CAmDragObj turns mouse input into a drag and reports each stage by posting messages. A drag
 * starts in BeginDrag, follows the cursor through DragTo, and ends in EndDrag. Mode 1 (press and
 * drag) starts on the first drag move after a press and ends on release. Mode 2 (click to pick up)
 * starts on a click and ends on the next click. The global AmDragActive stops a second exclusive
 * object from starting a drag while one is active.
 */
#include "game/interface/am_drag.h"

#include <algorithm>

#include "engine/twod/qx_sprites.h"
#include "game/interface/am_container.h"

namespace game {
namespace {

// The default bounds on each axis are -10000 .. 10000; since min < max, both axes are movable.
constexpr int kAmFreeBound = 10000;

// A coordinate kept inside low .. high (low wins when the range is empty).
int amKeepInside(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

int AmDragActive = 0;

CAmDragObj::CAmDragObj(int value) : CAmObject(value) {
  // Going through SetDragBounds lowers the maxima by the object's width and height.
  SetDragBounds(-kAmFreeBound, kAmFreeBound, -kAmFreeBound, kAmFreeBound);
}

CAmDragObj::CAmDragObj(const char* imageName, int width, int height, int value, CAmObject* parent)
    : CAmObject(imageName, width, height, value, parent, 0) {
  SetDragBounds(-kAmFreeBound, kAmFreeBound, -kAmFreeBound, kAmFreeBound);
}

CAmDragObj::CAmDragObj(const CAmDragObj& source)
    : CAmObject(source, nullptr),
      exclusive_(source.exclusive_),
      dragMode_(source.dragMode_),
      dropPending_(source.dropPending_),
      xMin_(source.xMin_),
      xMax_(source.xMax_),
      xMovable_(source.xMovable_),
      yMin_(source.yMin_),
      yMax_(source.yMax_),
      yMovable_(source.yMovable_),
      fade_(source.fade_),
      dragOpacity_(source.dragOpacity_) {}

CAmDragObj::~CAmDragObj() {
  if (exclusive_) AmDragActive = 0;
  AmForgetInEveryAgency(this);
}

// The flags come from the raw bounds, but each maximum is lowered by the object's size, so the far
// edge stays inside. For example, 0 .. 200 with width 50 keeps x in 0 .. 150. With 0 .. 40 and
// width 50, the maximum is -10, and amKeepInside pins x to 0.
void CAmDragObj::SetDragBounds(int xmin, int xmax, int ymin, int ymax) {
  xMovable_ = xmin < xmax;
  xMin_ = xmin;
  xMax_ = xmax - Width();
  yMovable_ = ymin < ymax;
  yMin_ = ymin;
  yMax_ = ymax - Height();
}

void CAmDragObj::BeginDrag(int x, int y) {
  // A drag is refused when another exclusive drag is active, or the object is disabled, hidden,
  // missed or already dragging.
  if ((exclusive_ && AmDragActive) || IsDisabled() || !IsVisible() || !HitTest(x, y) || dragging_) return;
  int left = 0, top = 0;
  GetScreenPosition(&left, &top);
  // The grab offset runs from the cursor to the top-left corner. An object at (100, 50) clicked at
  // (110, 60) gives (-10, -10).
  grabX_ = left - x;
  grabY_ = top - y;
  dragging_ = 1;
  if (exclusive_) AmDragActive = 1;
  if (fade_) QxSpriteSetAlpha(Sprite(), dragOpacity_);
  PostMessage(AMM_OBJ_DRAGGING, 0, 0, this);
}

void CAmDragObj::DragTo(int x, int y) {
  // The parent sprite's screen position is the sprite's own less its relative position.
  int absoluteX = 0, absoluteY = 0, relativeX = 0, relativeY = 0;
  QxSpriteGetAbsolutePosition(Sprite(), &absoluteX, &absoluteY);
  QxSpriteGetPosition(Sprite(), &relativeX, &relativeY);
  // For example: cursor (300, 200), grab (-10, -10), absolute (100, 50), relative (20, 10). The
  // parent is at (80, 40), so the wanted position is (210, 150) relative to the parent. An axis
  // that is not movable keeps its current relative coordinate.
  const int wantedX = x + grabX_ - (absoluteX - relativeX);
  const int wantedY = y + grabY_ - (absoluteY - relativeY);
  MoveTo(xMovable_ ? amKeepInside(wantedX, xMin_, xMax_) : relativeX,
         yMovable_ ? amKeepInside(wantedY, yMin_, yMax_) : relativeY);
}

int CAmDragObj::EndDrag() {
  if (!dragging_) return 0;
  PostMessage(AMM_OBJ_ENDDRAG, 0, 0, this);
  if (dragMode_ == kPressAndDrag)
    StopDrag();
  else if (dragMode_ == kClickToPickUp)
    dropPending_ = 1;
  return 1;
}

void CAmDragObj::StopDrag() {
  dragging_ = 0;
  dropPending_ = 0;
  if (fade_) QxSpriteSetAlpha(Sprite(), 1.0f);
}

// The defaults accept anything, give no clone, never match, and ignore being taken out or put in.
int CAmDragObj::Accepts(CAmObject*) { return 1; }
CAmDragObj* CAmDragObj::Clone() { return nullptr; }
int CAmDragObj::IsSameAs(CAmObject*) { return 0; }
void CAmDragObj::OnTakenOut() {}
int CAmDragObj::OnPutIn() { return 0; }

void CAmDragObj::OnLButtonDown(int x, int y) {
  if (!dragging_ && HitTest(x, y)) {
    if (dragMode_ == kClickToPickUp) BeginDrag(x, y);
    PostMessage(AMM_OBJ_SELECT, 0, 0, this);
    pressed_ = 1;
  } else if (dragging_ && dragMode_ == kClickToPickUp) {
    EndDrag();
  } else {
    pressed_ = 0;
  }
}

void CAmDragObj::OnLButtonUp(int, int) {
  if (dragMode_ == kPressAndDrag) EndDrag();
}

void CAmDragObj::OnDragMove(int x, int y) {
  if (dragging_) {
    DragTo(x, y);
    // In mode 2, OnDragMove moves the object but does not report it. Reports come from
    // OnMouseMove.
    if (dragMode_ == kPressAndDrag) PostMessage(AMM_OBJ_DRAGGING, 0, 0, this);
  } else if (dragMode_ == kPressAndDrag && pressed_) {
    BeginDrag(x, y);
  }
}

void CAmDragObj::OnMouseMove(int x, int y) {
  if (dragMode_ == kClickToPickUp && dragging_ && !dropPending_) {
    DragTo(x, y);
    PostMessage(AMM_OBJ_DRAGGING, 0, 0, this);
    return;
  }
  // The hover message is posted once on entering, with hoverValue_ as p1. The leave message is
  // posted only while the object is visible.
  if (!IsDisabled() && IsVisible() && HitTest(x, y)) {
    if (!hovering_) {
      hovering_ = 1;
      PostMessage(AMM_MOUSEHOVER, hoverValue_, 0, this);
    }
    return;
  }
  if (hovering_ && IsVisible()) PostMessage(AMM_MOUSELEAVE, 0, 0, this);
  hovering_ = 0;
}

void CAmDragObj::OnRButtonDown(int, int) {
  if (!dragging_) return;
  // The cancel is posted before StopDrag clears the drag state.
  PostMessage(AMM_DRAGOBJ_CANCEL, 0, 0, this);
  StopDrag();
}

}  // namespace game
