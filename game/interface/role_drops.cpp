// The role page's drag and drop: starting a drag (the seal that breaks in the sealed scene),
// drops on the item list, the equipment places and the figure, combining items by recipe, and
// sorting the list.
#include <algorithm>

#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/interface/am_button.h"
#include "game/interface/am_list_view.h"
#include "game/interface/am_mouse.h"
#include "game/interface/am_window_manager.h"
#include "game/interface/gh_item.h"
#include "game/interface/record_window.h"
#include "game/interface/role_page.h"
#include "game/interface/save_slot_list.h"

namespace game {

namespace {

// The seal swap in the drag-start handler fires only for an item of this type and id, and only
// while the current scene value equals kRoleSealSceneValue.
constexpr int kRoleSealType = 7, kRoleSealId = 291, kRoleBrokenSealId = 292, kRoleSealSceneValue = 2;
// A consumable with this kind value is refused on the figure while Attribute(19) is at or above
// Attribute(20).
constexpr int kUseKindLimited = 2;
// Played after every drop that arrives with a record, whether or not the drop took effect.
constexpr int kDropSound = 3;

// Shape 1 is set when a drag starts and shape 0 when a drop or cancel ends it; nothing happens
// without a cursor.
void SetRoleDragCursor(int shape) {
  if (CAmMouse* cursor = AmGetCursor()) cursor->SetShape(shape);
}

// Takes the icon out of its cell and deletes it.
void RemoveIcon(CAmContainer* cell) {
  // A null or empty cell does nothing. The cell gives the icon up before it is deleted, so the
  // cell is never left pointing at a deleted icon.
  if (CAmDragObj* icon = cell ? cell->TakeOut() : nullptr) AmDelete(icon);
}

}  // namespace

// The sort button's release is consumed. The drag messages return 0 on every path except the seal
// swap, which returns 1.
int CRolePage::OnMessage(int id, std::intptr_t p1, std::intptr_t, CAmObject* sender) {
  switch (id) {
    case AMM_BUTTONUP:
      if (sender && sender == sortButton_) SortItems();
      return 1;
    case AMM_MOUSEHOVER:
      // Each place reports its kind - 1 as the hint, and the sort button reports 3, so every hover
      // target gets its own hint number.
      for (int kind = kWeaponPlace; kind <= kAccessoryPlace; ++kind)
        if (sender && sender == places_[static_cast<std::size_t>(kind)]) {
          PostMessage(kUserHoverHint, kind - 1, 0, this);
          return 1;
        }
      if (sender && sender == sortButton_) {
        PostMessage(kUserHoverHint, 3, 0, this);
        return 1;
      }
      return 0;
    case AMM_DRAGOBJ_CHECK:
      // A drag only starts while nothing is held. The record is copied first because deleting the
      // icon below clears the agency's record.
      if (p1 && !dragged_) {
        const AmDragRecord record = *reinterpret_cast<const AmDragRecord*>(p1);  // deleting the icon clears it
        auto* icon = dynamic_cast<CGHItem*>(record.dragged);
        if (icon && icon->ItemType() == kRoleSealType && icon->ItemId() == kRoleSealId &&
            GetCurrentSceneValue() == kRoleSealSceneValue) {
          // The seal breaks in the hand: the broken one takes its place and nothing is dragged.
          const GDItemDef* broken = database_ ? database_->FindItemDef(kRoleSealType, kRoleBrokenSealId) : nullptr;
          if (broken) {
            // The pool is changed before the icons, and the replacement icon keeps the seal's
            // count.
            if (itemPool_) itemPool_->ReplaceItem(kRoleSealType, kRoleSealId, kRoleSealType, kRoleBrokenSealId);
            auto* replacement = new CGHItem(*broken, icon->Count(), -1);
            AmDelete(icon);
            // Returning here skips OnDragStart, so dragged_ stays null and the sort button stays
            // enabled.
            PutIcon(record.source, replacement);
            return 1;
          }
        }
        // Any other icon starts an ordinary drag. So does a seal outside that scene, or one whose
        // broken definition is missing.
        OnDragStart(record);
      }
      return 0;
    case AMM_DROPOBJ_CHECK:
      if (p1) {
        OnDrop(AmDragRecord(*reinterpret_cast<const AmDragRecord*>(p1)));  // deleting an icon clears the agency's
        PlaySound(kDropSound);
      } else {
        // A null record means the drop landed nowhere; the source cell is shown again with its
        // icon.
        OnDragCancelled();
      }
      // After every drop or cancel the cursor and the drag state are reset, and the sort button
      // disabled at drag start is enabled again.
      SetRoleDragCursor(0);
      dragged_ = nullptr;
      dragSource_ = nullptr;
      if (sortButton_) sortButton_->SetDisabled(0);
      return 0;
    default:
      return 0;
  }
}

// Returns the icon only while the page still holds it: as the dragged icon, in a list cell or in a
// place. Otherwise, and for null, it returns null.
const CGHItem* CRolePage::HeldIcon(const CGHItem* icon) const {
  if (!icon) return nullptr;
  if (icon == dragged_) return icon;
  if (list_)
    for (const CAmContainer* cell : list_->Cells())
      if (cell->Content() == icon) return icon;
  for (const CAmContainer* place : places_)
    if (place && place->Content() == icon) return icon;
  return nullptr;
}

// A drag of anything but an item leaves the state alone. The sort button is disabled so the list
// cannot be reordered mid-drag, and row 1 marks the source cell as emptied until ShowCell resets
// it.
void CRolePage::OnDragStart(const AmDragRecord& record) {
  dragged_ = dynamic_cast<CGHItem*>(record.dragged);
  if (!dragged_) return;
  dragSource_ = record.source;
  sortButton_->SetDisabled(1);
  record.source->SetRow(1);
  SetRoleDragCursor(1);
}

void CRolePage::OnDragCancelled() {
  if (dragSource_) ShowCell(dragSource_);
}

void CRolePage::PutBack(const AmDragRecord& record) {
  record.source->Put(record.dragged);
  ShowCell(record.source);
}

// A drop on its own cell, on an unknown kind of target, or one a handler refuses, falls to
// PutBack.
void CRolePage::OnDrop(const AmDragRecord& record) {
  if (!record.source || !record.target || !record.dragged) return;
  bool done = false;
  if (record.source != record.target) {
    const int kind = record.target->SlotValue();
    if (kind == kItemList)
      done = DropOnList(record);
    else if (kind >= kWeaponPlace && kind <= kAccessoryPlace)
      done = DropOnPlace(record, kind);
    else if (kind == kFigure)
      done = DropOnFigure(record);
  }
  if (!done) PutBack(record);
  // Whatever the drop did, the cell the icon was dragged from no longer shows it away.
  ShowCell(record.source);
  list_->EnsureFree();
}

bool CRolePage::DropOnList(const AmDragRecord& record) {
  auto* dragged = dynamic_cast<CGHItem*>(record.dragged);
  auto* target = dynamic_cast<CGHItem*>(record.targetContent);
  const int from = record.source->SlotValue();
  if (!dragged) return false;
  // Within the list, a drop on an empty cell is refused and the icon goes back. A drop on an
  // occupied cell combines or swaps.
  if (from == kItemList) {
    if (!target) return false;
    CombineOrSwap(dragged, record);
    return true;
  }
  // From an equipment place: the copy there goes; the list's icon loses or gains the mark.
  const int kind = from;
  if (!target) {
    // Dropped on an empty cell, the worn item is taken off. Hero number 2 cannot take off the
    // weapon this way.
    if (kind == kWeaponPlace && heroNumber_ == 2) return false;
    if (itemPool_) itemPool_->UnequipFromLeader(kind);
    if (CAmContainer* cell = list_->FindSame(dragged)) {
      static_cast<CGHItem*>(cell->Content())->SetEquipped(0);
      ShowCell(cell);
    }
    // The place is emptied before the worn copy is deleted; the list's original icon has already
    // lost its mark.
    record.source->Put(nullptr);
    AmDelete(dragged);
    return true;
  }
  // Dropped on another list icon, that icon becomes the worn one. It must be of the place's type
  // and differ from what is worn, and a refused equip leaves everything unchanged.
  if (target->ItemType() != kind || target->ItemId() == dragged->ItemId()) return false;
  if (kind == kWeaponPlace && !CanEquipWeapon(target->ItemId())) return false;
  if (!itemPool_ || !itemPool_->EquipOnLeader(kind, target->ItemId())) return false;
  if (CAmContainer* cell = list_->FindSame(dragged)) {
    static_cast<CGHItem*>(cell->Content())->SetEquipped(0);
    ShowCell(cell);
  }
  target->SetEquipped(1);
  ShowCell(record.target);
  AmDelete(dragged);
  // The place receives a fresh one-count copy, while the target keeps its count in the list and
  // gains the mark.
  PutIcon(record.source, WornCopy(*target));
  return true;
}

bool CRolePage::DropOnPlace(const AmDragRecord& record, int kind) {
  auto* icon = dynamic_cast<CGHItem*>(record.dragged);
  // Only a list icon of the place's own type is accepted. The list icon stays in the list, marked,
  // and the place gets a separate copy.
  if (!icon || record.source->SlotValue() != kItemList || icon->ItemType() != kind) return false;
  if (kind == kWeaponPlace && !CanEquipWeapon(icon->ItemId())) return false;
  CAmContainer* place = record.target;
  if (auto* old = dynamic_cast<CGHItem*>(place->Content())) {
    // Dropping the item that is already worn is refused. Otherwise the old copy is deleted and its
    // list original loses the mark.
    if (old->ItemId() == icon->ItemId()) return false;
    if (CAmContainer* cell = list_->FindSame(old)) {
      static_cast<CGHItem*>(cell->Content())->SetEquipped(0);
      ShowCell(cell);
    }
    RemoveIcon(place);
  }
  if (itemPool_) itemPool_->EquipOnLeader(kind, icon->ItemId());
  icon->SetEquipped(1);
  PutIcon(place, WornCopy(*icon));
  PutBack(record);
  return true;
}

bool CRolePage::DropOnFigure(const AmDragRecord& record) {
  auto* icon = dynamic_cast<CGHItem*>(record.dragged);
  // Only type-8 items from the list are used on the figure. Use kinds 1 and 3 always pass; other
  // kinds need a non-zero roleArgument_.
  if (!icon || record.source->SlotValue() != kItemList || icon->ItemType() != 8) return false;
  const int useKind = icon->Record().values[kKindValue];
  if (!(useKind == 1 || useKind == 3 || roleArgument_)) return false;
  if (useKind == kUseKindLimited && Attribute(19) >= Attribute(20)) return false;
  if (itemPool_) itemPool_->UseItemOnLeader(icon->ItemType(), icon->ItemId());
  // With a count of 3 the icon goes back holding 2. With a count of 1 it reaches 0: the cell is
  // emptied and the icon deleted.
  if (icon->SubtractCount(1) == 0) {
    record.source->Put(nullptr);
    AmDelete(icon);
    ShowCell(record.source);
  } else {
    PutBack(record);
  }
  return true;
}

// With no recipe, the two list icons trade cells and the pool records each item's new slot. With a
// recipe, each non-zero entry either consumes one of the two icons, each at most once, or produces
// an item.
void CRolePage::CombineOrSwap(CGHItem* dragged, const AmDragRecord& record) {
  auto* target = static_cast<CGHItem*>(record.targetContent);
  const std::optional<Recipe> recipe = FindRecipe(*dragged, *target);
  if (!recipe) {
    CAmDragObj* other = record.target->TakeOut();
    record.target->Put(dragged);
    record.source->Put(other);
    ShowCell(record.target);
    ShowCell(record.source);
    if (itemPool_) {
      itemPool_->SetItemSlot(dragged->ItemType(), dragged->ItemId(), record.target->Value(), false);
      itemPool_->SetItemSlot(target->ItemType(), target->ItemId(), record.source->Value(), false);
    }
    return;
  }
  bool draggedUsed = false, targetUsed = false;
  CAmContainer* emptied = nullptr;
  // The dragged icon goes back to its cell first, so consuming it below works on a cell that holds
  // it.
  record.source->Put(dragged);
  for (std::size_t e = 0; e < 4; ++e) {
    const int type = recipe->types[e], id = recipe->ids[e];
    if (type == 0) continue;
    CGHItem* ingredient = nullptr;
    CAmContainer* cell = nullptr;
    if (!draggedUsed && type == dragged->ItemType() && id == dragged->ItemId()) {
      draggedUsed = true;
      ingredient = dragged;
      cell = record.source;
    } else if (!targetUsed && type == target->ItemType() && id == target->ItemId()) {
      targetUsed = true;
      ingredient = target;
      cell = record.target;
    }
    if (ingredient) {
      if (itemPool_) itemPool_->RemoveItem(type, id, 1);
      // The last unit removes the icon. The emptied cell is remembered so that the first new
      // product can take its place.
      if (ingredient->Count() <= 1) {
        RemoveIcon(cell);
        ShowCell(cell);
        emptied = cell;
      } else {
        ingredient->SubtractCount(1);
      }
      continue;
    }
    const GDItemDef* def = database_ ? database_->FindItemDef(type, id) : nullptr;
    if (!def) continue;
    auto* product = new CGHItem(*def, 1, -1);
    // A product already held only raises that icon's count, for example 2 to 3, and the temporary
    // icon is deleted.
    if (CAmContainer* held = list_->FindSame(product)) {
      static_cast<CGHItem*>(held->Content())->AddCount(1);
      AmDelete(product);
      if (itemPool_) itemPool_->AddItem(type, id, 1, -1);
      continue;
    }
    CAmContainer* placed = nullptr;
    // The emptied cell is reused once, and only while it is still empty; later products go after
    // the list's last icon.
    if (emptied && !emptied->Content()) {
      PutIcon(emptied, product);
      placed = emptied;
      emptied = nullptr;
    } else {
      placed = list_->PutAfterLast(product);
    }
    if (itemPool_) itemPool_->AddItem(type, id, 1, placed ? placed->Value() : -1);
  }
}

// Takes every icon out, sorts them with ItemComesFirst (items that tie keep their order) and
// refills the cells from 0. Afterwards icon i lies in cell i, and the pool's slot for it is i.
void CRolePage::SortItems() {
  std::vector<CGHItem*> icons;
  for (CAmContainer* cell : list_->Cells())
    if (auto* icon = dynamic_cast<CGHItem*>(cell->Content())) {
      cell->TakeOut();
      icons.push_back(icon);
    }
  std::stable_sort(icons.begin(), icons.end(), [](const CGHItem* a, const CGHItem* b) { return ItemComesFirst(*a, *b); });
  if (itemPool_) itemPool_->FreeAllSlots();
  const std::vector<CAmContainer*>& cells = list_->Cells();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    CGHItem* icon = i < icons.size() ? icons[i] : nullptr;
    if (icon) {
      cells[i]->Put(icon);
      if (itemPool_) itemPool_->SetItemSlot(icon->ItemType(), icon->ItemId(), static_cast<int>(i), false);
    }
    ShowCell(cells[i]);
  }
  list_->EnsureFree();
}

}  // namespace game
