// CAmDragObj: anything the mouse can pick up and move (item icons, scroll-bar thumbs, list
// rows). Mode 1 drags while the button is held and drops on release; mode 2 picks up on a
// click and waits, picked up, until a container takes it. A drag reports itself with
// AMM_OBJ_DRAGGING and AMM_OBJ_ENDDRAG; containers and their agency (am_container.h) do the rest.
#pragma once

#include "game/interface/am_object.h"

namespace game {

// An exclusive drag is in progress: no other exclusive object starts one.
extern int AmDragActive;

class CAmDragObj : public CAmObject {
 public:
  static constexpr int kNoDrag = 0, kPressAndDrag = 1, kClickToPickUp = 2;

  explicit CAmDragObj(int value);  // no sprite
  CAmDragObj(const char* imageName, int width, int height, int value, CAmObject* parent);
  // Mode, bounds, fade, drag opacity, exclusive and drop-pending of the source, with a clone
  // of its sprite; not dragging, hovering or pressed.
  explicit CAmDragObj(const CAmDragObj& source);
  // An exclusive object clears AmDragActive; every agency forgets a drag of this object.
  ~CAmDragObj() override;

  // x may move within xmin .. xmax - width when xmin < xmax, else it stays; the same for y.
  void SetDragBounds(int xmin, int xmax, int ymin, int ymax);
  void SetDragMode(int mode) { dragMode_ = mode; }
  void SetExclusive(int flag) { exclusive_ = flag; }
  void SetHoverValue(int value) { hoverValue_ = value; }
  void SetFade(int flag, float opacity) {
    fade_ = flag;
    dragOpacity_ = opacity;
  }

  void BeginDrag(int x, int y);
  void DragTo(int x, int y);
  // 0 when not dragging; otherwise reports the end and stops (mode 1) or waits for a
  // container (mode 2). 1.
  int EndDrag();
  void StopDrag();
  // A mode 2 drop that found no container: the object stays picked up.
  void ClearDropPending() { dropPending_ = 0; }

  virtual int Accepts(CAmObject* object);
  // A copy for a container's placeholder; null here (item icons return one).
  virtual CAmDragObj* Clone();
  virtual int IsSameAs(CAmObject* object);
  virtual void OnTakenOut();
  virtual int OnPutIn();

  void OnLButtonDown(int x, int y) override;
  void OnLButtonUp(int x, int y) override;
  void OnDragMove(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnRButtonDown(int x, int y) override;

  int DragMode() const { return dragMode_; }
  int IsDragging() const { return dragging_; }
  int IsDropPending() const { return dropPending_; }
  int IsHovering() const { return hovering_; }
  int IsPressed() const { return pressed_; }
  int IsExclusive() const { return exclusive_; }

 private:
  int exclusive_ = 1;
  int dragMode_ = kPressAndDrag;
  int dragging_ = 0;
  int dropPending_ = 0;
  int grabX_ = 0, grabY_ = 0;
  int xMin_ = -10000, xMax_ = 10000, xMovable_ = 1;
  int yMin_ = -10000, yMax_ = 10000, yMovable_ = 1;
  int hovering_ = 0;
  int pressed_ = 0;
  int hoverValue_ = -1;
  int fade_ = 0;
  float dragOpacity_ = 0.5f;
};

}  // namespace game
