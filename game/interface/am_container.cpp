/*
 * Implements drag and drop between slots. Each CAmContainer holds at most one CAmDragObj and, when
 * built, joins the newest CAmContainerAgency alive and attaches under it. On the first
 * AMM_OBJ_DRAGGING from a container's content, the agency takes the object out, leaves a
 * half-transparent disabled clone in the source and re-parents the object to itself. While the
 * drag goes on, it posts AMM_DRAGOBJ_CHECK each time the container under the object changes. At
 * the end it posts AMM_DROPOBJ_CHECK with the record, or puts the object back; the agency itself
 * never puts the object into the target.
 */
#include "game/interface/am_container.h"

#include <algorithm>

#include "engine/twod/qx_sprites.h"

namespace game {
namespace {

// Every agency alive, newest first, linked through the agencies themselves so that the list
// needs no destruction of its own at exit.
CAmContainerAgency* amNewestAgency = nullptr;
constexpr float kAmPlaceholderOpacity = 0.5f;

}  // namespace

// This is the newest agency built and not yet destroyed, and containers built while it is newest
// join it.
CAmContainerAgency* AmCurrentAgency() { return amNewestAgency; }

void AmForgetInEveryAgency(CAmObject* object) {
  for (CAmContainerAgency* agency = amNewestAgency; agency; agency = agency->OlderAgency())
    agency->ForgetObject(object);
}

// ---- Containers ----

CAmContainer::CAmContainer(const char* imageName, int width, int height, int slotValue, int value)
    : CAmObject(imageName, width, height, value, nullptr, 0), slotValue_(slotValue) {
  Register();
}

CAmContainer::CAmContainer(const CAmContainer& templateContainer, int slotValue, int value)
    : CAmObject(templateContainer, nullptr), slotValue_(slotValue) {
  // The template supplies the picture; the copy then gets its own value and slot value.
  SetValue(value);
  Register();
}

CAmContainer::~CAmContainer() {
  // Unregistering first clears any drag state or record in the agency that points at this
  // container, before the content and placeholder are deleted.
  if (agency_) agency_->Unregister(this);
  RemovePlaceholder();
  CAmDragObj* content = content_;
  content_ = nullptr;
  AmDelete(content);
}

void CAmContainer::Register() {
  QxSpriteGetFrameCounts(Sprite(), nullptr, nullptr, &rowCount_);
  agency_ = AmCurrentAgency();
  if (agency_) {
    CAmObject::AttachWithSprite(agency_, 0);
    agency_->Register(this);
  }
  SetRow(0);
}

void CAmContainer::SetRow(int row) {
  row_ = row;
  QxSpriteSetFrame(Sprite(), nullptr, nullptr, &row);
}

void CAmContainer::Centre(CAmObject& object) {
  // Integer centring: a 40-wide object in a 64-wide container lands at x 12.
  object.MoveTo((Width() - object.Width()) / 2, (Height() - object.Height()) / 2);
}

void CAmContainer::RemovePlaceholder() {
  CAmDragObj* placeholder = placeholder_;
  placeholder_ = nullptr;
  AmDelete(placeholder);
}

int CAmContainer::Put(CAmDragObj* object) {
  // Any placeholder goes first, and Put(nullptr) only empties the slot and returns 0.
  RemovePlaceholder();
  content_ = object;
  if (!object) return 0;
  object->AttachWithSprite(this, 0);
  Centre(*object);
  object->StopDrag();
  return object->OnPutIn();
}

CAmDragObj* CAmContainer::TakeOut() {
  CAmDragObj* object = content_;
  if (!object) return nullptr;
  int x = 0, y = 0;
  // The screen position is read before detaching and applied afterwards, so the object stays where
  // it appears while leaving the container's coordinates.
  object->GetScreenPosition(&x, &y);
  object->Detach();
  QxSpriteSetParent(object->Sprite(), 0);
  object->MoveTo(x, y);
  object->OnTakenOut();
  content_ = nullptr;
  return object;
}

void CAmContainer::MakePlaceholder(CAmDragObj* object) {
  RemovePlaceholder();
  if (!object) return;
  // A clone that fails leaves the container with no placeholder.
  placeholder_ = object->Clone();
  if (!placeholder_) return;
  placeholder_->SetAlphaTree(kAmPlaceholderOpacity);
  // Disabled, so the placeholder takes no input.
  placeholder_->SetDisabled(1);
  placeholder_->AttachWithSprite(this, 0);
  Centre(*placeholder_);
}

void CAmContainer::ClipTo(const AmRect& rect) {
  const AmRect own = GetScreenRect();
  const AmRect inside{std::max(own.left, rect.left), std::min(own.right, rect.right), std::max(own.top, rect.top),
                      std::min(own.bottom, rect.bottom)};
  CAmObject* shown = content_ ? static_cast<CAmObject*>(content_) : placeholder_;
  // The container is cut to the part of it inside rect. It and its content, or else its
  // placeholder, are shown only when more than kMinVisibleHeight of that part remains; otherwise
  // both are hidden and disabled.
  if (inside.bottom - inside.top > kMinVisibleHeight) {
    for (CAmObject* object : {static_cast<CAmObject*>(this), shown}) {
      if (!object) continue;
      object->SetDisabled(0);
      object->Show(1);
      object->SetClipRect(inside.left, inside.top, inside.right, inside.bottom);
    }
    return;
  }
  for (CAmObject* object : {static_cast<CAmObject*>(this), shown}) {
    if (!object) continue;
    object->Show(0);  // before disabling, which would make Show do nothing
    object->SetDisabled(1);
  }
}

int CAmContainer::Overlaps(CAmObject* object) const {
  if (!object || IsDisabled() || !IsVisible()) return 0;
  const AmRect a = GetScreenRect(), b = object->GetScreenRect();
  const long long width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  if (width <= 0 || height <= 0) return 0;
  // Two 10 x 10 rectangles overlapping 6 x 7 = 42 give 420 > 400, so they overlap; an overlap of 5
  // x 8 gives 400 and does not.
  const long long areaA = static_cast<long long>(a.right - a.left) * (a.bottom - a.top);
  const long long areaB = static_cast<long long>(b.right - b.left) * (b.bottom - b.top);
  // More than 0.4 of the smaller area, compared in whole numbers.
  return width * height * 10 > std::min(areaA, areaB) * 4;
}

void CAmContainer::OnDragHover(int) {}

void CAmContainer::OnMouseMove(int x, int y) {
  // A container holding content or a placeholder posts no hover messages.
  if (content_ || placeholder_) return;
  if (HitTest(x, y)) {
    if (hovering_) return;
    hovering_ = 1;
    PostMessage(AMM_MOUSEHOVER, 0, 0, this);
  } else if (hovering_) {
    hovering_ = 0;
    PostMessage(AMM_MOUSELEAVE, 0, 0, this);
  }
}

// ---- The agency ----

CAmContainerAgency::CAmContainerAgency(int value, CAmObject* parent) : CAmObject(value), older_(amNewestAgency) {
  // Each agency puts itself at the head of the list, so it becomes the current one until a newer
  // agency is built.
  amNewestAgency = this;
  CAmObject::AttachTo(parent, 0);
}

CAmContainerAgency::~CAmContainerAgency() {
  // Containers that outlive the agency drop their pointer to it, so their destructors do not
  // unregister from a destroyed agency.
  for (CAmContainer* container : containers_) container->ForgetAgency();
  // Walking links by address lets the head and any later agency be unlinked by the same code.
  for (CAmContainerAgency** link = &amNewestAgency; *link; link = &(*link)->older_)
    if (*link == this) {
      *link = older_;
      break;
    }
}

void CAmContainerAgency::Register(CAmContainer* container) { containers_.push_back(container); }

void CAmContainerAgency::Unregister(CAmContainer* container) {
  containers_.erase(std::remove(containers_.begin(), containers_.end(), container), containers_.end());
  ForgetObject(container);
}

void CAmContainerAgency::ForgetObject(CAmObject* object) {
  if (object == dragged_ || object == source_) {
    // Losing the dragged object or its source abandons the drag and releases the global drag hold.
    ForgetDrag();
    AmDragActive = 0;
  }
  if (object == hoverTarget_) hoverTarget_ = nullptr;
  if (object == record_.source || object == record_.dragged || object == record_.target ||
      object == record_.targetContent)
    record_ = {};
}

int CAmContainerAgency::OnMessage(int id, std::intptr_t, std::intptr_t, CAmObject* sender) {
  switch (id) {
    // Senders that are not drag objects cast to null, and OnDragging ignores them.
    case AMM_OBJ_DRAGGING: OnDragging(dynamic_cast<CAmDragObj*>(sender)); return 1;
    case AMM_OBJ_ENDDRAG: OnEndDrag(sender); return 1;
    case AMM_DRAGOBJ_CANCEL: OnCancel(); return 1;
    default: return 0;
  }
}

void CAmContainerAgency::OnDragging(CAmDragObj* object) {
  if (!object) return;
  if (!dragged_) {
    // Only the content of one of the containers can be dragged out of it; anything else
    // dragged here is ignored.
    auto* source = dynamic_cast<CAmContainer*>(object->Parent());
    if (!source || source->Content() != object) return;
    dragged_ = object;
    source_ = source;
    source->TakeOut();
    source->MakePlaceholder(object);
    // From here the object moves under the agency rather than under its source.
    object->AttachTo(this, 1);
  }
  if (object != dragged_) return;
  CAmContainer* target = TargetUnder(object);
  // The record is refreshed on every move over a target, but the check message and the hover calls
  // come only when the target changes. Leaving all targets posts 0 in place of the record.
  if (target) FillRecord(target);
  if (target == hoverTarget_) return;
  PostMessage(AMM_DRAGOBJ_CHECK, target ? reinterpret_cast<std::intptr_t>(&record_) : 0, 0, this);
  if (hoverTarget_) hoverTarget_->OnDragHover(0);
  if (target) target->OnDragHover(1);
  hoverTarget_ = target;
}

void CAmContainerAgency::OnEndDrag(CAmObject* sender) {
  if (!dragged_) {
    // A drag the agency ignored still ends here: its exclusive hold must not outlive it.
    if (auto* object = dynamic_cast<CAmDragObj*>(sender); object && object->IsExclusive() && !object->IsDragging())
      AmDragActive = 0;
    return;
  }
  if (CAmContainer* target = TargetUnder(dragged_)) {
    if (hoverTarget_) hoverTarget_->OnDragHover(0);
    FillRecord(target);
    PostMessage(AMM_DROPOBJ_CHECK, reinterpret_cast<std::intptr_t>(&record_), 0, this);
    ForgetDrag();
    AmDragActive = 0;
    return;
  }
  // In click-to-pick-up mode, letting go over no container keeps the object carried; only its
  // pending drop is cleared.
  if (dragged_->DragMode() == CAmDragObj::kClickToPickUp) {
    dragged_->ClearDropPending();
    return;
  }
  PutBack();
}

void CAmContainerAgency::OnCancel() {
  if (dragged_) PutBack();
}

// A drag let go over no container ends as a cancelled one: the object goes back to its source
// and the screen hears that the drag is over, so that whatever it held back for the drag (its
// controls, its way out) comes back.
void CAmContainerAgency::PutBack() {
  dragged_->StopDrag();
  source_->Put(dragged_);
  PostMessage(AMM_DROPOBJ_CHECK, 0, 0, this);
  ForgetDrag();
  AmDragActive = 0;
}

CAmContainer* CAmContainerAgency::TargetUnder(CAmDragObj* object) const {
  // When several containers overlap the object, the first one registered wins.
  for (CAmContainer* container : containers_)
    if (container->Overlaps(object)) return container;
  return nullptr;
}

void CAmContainerAgency::FillRecord(CAmContainer* target) {
  record_ = {source_, dragged_, target, target->Content()};
}

void CAmContainerAgency::ForgetDrag() {
  dragged_ = nullptr;
  source_ = nullptr;
  hoverTarget_ = nullptr;
}

}  // namespace game
