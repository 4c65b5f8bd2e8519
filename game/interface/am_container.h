// Drag and drop between slots: CAmContainer holds at most one drag object; the invisible
// CAmContainerAgency, parent of a screen's containers, watches the drags, finds the container
// under a dragged object and asks the screen whether it may hover or drop there
// (AMM_DRAGOBJ_CHECK, AMM_DROPOBJ_CHECK, with the address of the drag record in p1). Every drag
// ends with AMM_DROPOBJ_CHECK: p1 = 0 when it went back to its source (let go over no container,
// or cancelled).
#pragma once

#include <vector>

#include "game/interface/am_drag.h"

namespace game {

class CAmContainer;
class CAmContainerAgency;

struct AmDragRecord {
  CAmContainer* source = nullptr;
  CAmDragObj* dragged = nullptr;
  CAmContainer* target = nullptr;
  CAmDragObj* targetContent = nullptr;
};

class CAmContainer : public CAmObject {
 public:
  static constexpr int kMinVisibleHeight = 4;  // clipped to this height or less, a slot hides

  // Both forms register with the current agency: attached to it (sprite too) and listed.
  CAmContainer(const char* imageName, int width, int height, int slotValue, int value);
  // Same size as the template, with a clone of its picture.
  CAmContainer(const CAmContainer& templateContainer, int slotValue, int value);
  // Deletes the content and the placeholder; leaves the agency's list.
  ~CAmContainer() override;

  void SetRow(int row);
  // Removes the placeholder and takes the object (null: empties the slot): attached with its
  // sprite, centred, its drag stopped. The object's OnPutIn, or 0.
  int Put(CAmDragObj* object);
  // The content, detached and left at its screen position (null when empty).
  CAmDragObj* TakeOut();
  // A half-transparent, disabled copy of the object shown in the slot while it is away.
  void MakePlaceholder(CAmDragObj* object);
  // Shows the slot and its content only where it lies inside the rectangle, and hides and
  // disables both when 4 pixels or less of its height remain.
  void ClipTo(const AmRect& rect);
  // 1 when enabled and visible and the overlap with the object's screen rectangle is more
  // than 0.4 of the smaller rectangle's area.
  int Overlaps(CAmObject* object) const;
  virtual void OnDragHover(int flag);

  void OnMouseMove(int x, int y) override;

  CAmDragObj* Content() const { return content_; }
  CAmDragObj* Placeholder() const { return placeholder_; }
  int SlotValue() const { return slotValue_; }
  int Row() const { return row_; }
  void ForgetAgency() { agency_ = nullptr; }

 private:
  void Register();
  void Centre(CAmObject& object);
  void RemovePlaceholder();

  int row_ = 0;
  int rowCount_ = 0;
  int slotValue_ = 0;
  CAmDragObj* content_ = nullptr;      // owned
  CAmDragObj* placeholder_ = nullptr;  // owned
  int hovering_ = 0;
  CAmContainerAgency* agency_ = nullptr;
};

class CAmContainerAgency : public CAmObject {
 public:
  // No sprite; becomes the current agency until it is destroyed or a newer one is made.
  CAmContainerAgency(int value, CAmObject* parent);
  ~CAmContainerAgency() override;

  // The drag messages of objects in its containers (8, 9 and 12 are handled here); the rest
  // goes on to the screen.
  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;

  void Register(CAmContainer* container);
  void Unregister(CAmContainer* container);
  // Forgets a drag that involves a container or object about to be destroyed.
  void ForgetObject(CAmObject* object);

  const std::vector<CAmContainer*>& Containers() const { return containers_; }
  CAmDragObj* Dragged() const { return dragged_; }
  const AmDragRecord& Record() const { return record_; }
  // The agency made before this one and still alive, or null.
  CAmContainerAgency* OlderAgency() const { return older_; }

 private:
  void OnDragging(CAmDragObj* object);
  void OnEndDrag(CAmObject* sender);
  void OnCancel();
  // Back into its source, the drop check posted without a record.
  void PutBack();
  CAmContainer* TargetUnder(CAmDragObj* object) const;
  void FillRecord(CAmContainer* target);
  void ForgetDrag();

  CAmContainerAgency* older_;
  std::vector<CAmContainer*> containers_;  // registration order; not owned
  CAmContainer* hoverTarget_ = nullptr;
  CAmContainer* source_ = nullptr;
  CAmDragObj* dragged_ = nullptr;
  AmDragRecord record_;
};

// The last agency constructed and still alive, or null: once a window opened over a screen has
// gone with its agency, the screen's own agency is current again for the containers it makes.
CAmContainerAgency* AmCurrentAgency();
// Every agency alive forgets a drag that involves the object, about to be destroyed: the one
// that holds it need not be the current one.
void AmForgetInEveryAgency(CAmObject* object);

}  // namespace game
