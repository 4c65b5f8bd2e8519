// The trade window's drag and drop: the drop rules between the four grids, the amounts asked
// through the number picker, moving them with the totals and the item pool kept in step, and
// confirming or cancelling the deal.
#include <algorithm>

#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/flow/game_services.h"
#include "game/interface/am_list_view.h"
#include "game/interface/am_mouse.h"
#include "game/interface/am_window_manager.h"
#include "game/interface/gh_item.h"
#include "game/interface/record_window.h"
#include "game/interface/shop_sale_list.h"
#include "game/interface/trade_window.h"

namespace game {

namespace {

// The shape changes only when there is a cursor.
void SetTradeCursorShape(int shape) {
  if (CAmMouse* cursor = AmGetCursor()) cursor->SetShape(shape);
}

// A cell's slot value names its grid; a missing cell gives -1, which matches no grid.
int TradeGridKind(const CAmContainer* cell) { return cell ? cell->SlotValue() : -1; }

}  // namespace

void CTradeWnd::OnDragStart(const AmDragRecord& record) {
  dragged_ = dynamic_cast<CGHItem*>(record.dragged);
  if (!dragged_) return;
  // Shape 1 lasts for the whole drag; OnDrop sets shape 0 back.
  SetTradeCursorShape(1);
  UpdateButtons(true);
}

void CTradeWnd::OnDrop(const AmDragRecord* record) {
  SetTradeCursorShape(0);
  if (record && record->source && record->target && record->dragged) ApplyDropRules(*record);
  dragged_ = nullptr;
  // The buttons stay in their drag state while a number picker is still open for this drop.
  UpdateButtons(numberDialog_ != nullptr);
}

void CTradeWnd::Place(CAmContainer* cell, CGHItem* icon) {
  if (!cell) return;
  // Only an equipped item in the pool grid gets row 2; every other placing uses row 0.
  cell->SetRow(TradeGridKind(cell) == kPoolGrid && icon && icon->IsEquipped() ? 2 : 0);
}

void CTradeWnd::PutBack(const AmDragRecord& record) {
  auto* icon = dynamic_cast<CGHItem*>(record.dragged);
  record.source->Put(icon);
  Place(record.source, icon);
}

int CTradeWnd::CountInPool(const CGHItem& item) const {
  const CAmContainer* cell = grids_[kPoolGrid]->FindSame(const_cast<CGHItem*>(&item));
  const auto* held = cell ? dynamic_cast<const CGHItem*>(cell->Content()) : nullptr;
  return held ? held->Count() : 0;
}

bool CTradeWnd::HasRoomFor(int kind, const CGHItem& item) const {
  const CAmListView* grid = grids_[static_cast<std::size_t>(kind)];
  return grid->FindSame(const_cast<CGHItem*>(&item)) || grid->CountFree() > 0;
}

int CTradeWnd::MaxBuyable(const CGHItem& good) const {
  // The money left is money plus the selling total minus the buying total, summed in 64 bits.
  const long long available = static_cast<long long>(Money()) + sellTotal_ - buyTotal_;
  const long long price = good.ItemValue();
  // A good with no positive price counts as unlimited. For example, 250 available at price 60
  // gives 4.
  const long long affordable = price > 0 ? std::max(available / price, 0LL) : kUnlimited;
  // Capped by the room left under the stack maximum beside the copies already in the pool, then by
  // the good's own count when that is positive.
  const long long room = CGHItem::kMaxCount - CountInPool(good);
  long long n = std::min(affordable, room);
  if (good.Count() > 0 && good.Count() < n) n = good.Count();
  return static_cast<int>(std::max(n, 0LL));
}

void CTradeWnd::ApplyDropRules(const AmDragRecord& record) {
  auto* icon = dynamic_cast<CGHItem*>(record.dragged);
  const int from = TradeGridKind(record.source), to = TradeGridKind(record.target);
  // An equipped item of type 1 stays where it was when the party's first member is 2.
  const bool wornWeaponOfSecondHero = icon && icon->IsEquipped() && icon->ItemType() == 1 && database_ &&
                                      !database_->party.members.empty() && database_->party.members.front() == 2;
  if (!icon || record.source == record.target || wornWeaponOfSecondHero) {
    PutBack(record);
  } else if (from == kPoolGrid && to == kPoolGrid) {
    // Pool to pool swaps the two cells' contents (other is null for an empty target), and the item
    // pool's slot records follow both items.
    CAmDragObj* other = record.target->TakeOut();
    record.target->Put(icon);
    Place(record.target, icon);
    record.source->Put(other);
    Place(record.source, dynamic_cast<CGHItem*>(other));
    if (itemPool_) {
      itemPool_->SetItemSlot(icon->ItemType(), icon->ItemId(), record.target->Value(), other == nullptr);
      if (auto* moved = dynamic_cast<CGHItem*>(other))
        itemPool_->SetItemSlot(moved->ItemType(), moved->ItemId(), record.source->Value(), false);
    }
  } else if (from == kPoolGrid && to == kSellBasket && HasRoomFor(kSellBasket, *icon)) {
    // An item with no value cannot be sold.
    if (icon->ItemValue() > 0)
      AskAmount(record, icon->Count());
    else
      PutBack(record);
  } else if (from == kGoodsGrid && to == kBuyBasket && HasRoomFor(kBuyBasket, *icon)) {
    const int n = MaxBuyable(*icon);
    // When nothing is affordable or there is no room, the good goes back.
    if (n > 0)
      AskAmount(record, n);
    else
      PutBack(record);
  } else if ((from == kSellBasket && to == kPoolGrid) || (from == kBuyBasket && to == kGoodsGrid)) {
    // Taking items back from a basket is always allowed, up to the whole stack.
    AskAmount(record, icon->Count());
  } else {
    PutBack(record);
  }
}

void CTradeWnd::AskAmount(const AmDragRecord& record, int maximum) {
  auto* icon = static_cast<CGHItem*>(record.dragged);
  // A single item moves without asking.
  if (icon->Count() == 1) {
    MoveAmount(record, 1);
    return;
  }
  numberDialog_ = new CNumSelectDlg(this);
  numberDialog_->SetMaximum(maximum);
  int x = 0, y = 0;
  icon->GetScreenPosition(&x, &y);
  // The picker opens to the right of the icon, clamped inside the window; pending_ keeps the drop
  // until the amount comes back.
  numberDialog_->MoveTo(std::clamp(x + CGHItem::kIconSize, 0, Width() - numberDialog_->Width()),
                        std::clamp(y, 0, Height() - numberDialog_->Height()));
  pending_ = record;
}

void CTradeWnd::MoveAmount(const AmDragRecord& record, int amount) {
  auto* icon = dynamic_cast<CGHItem*>(record.dragged);
  if (!icon || !record.source || !record.target) return;
  const int count = icon->Count();
  // The amount is clamped to 1..count, while a stack with a negative count is unlimited and gives
  // at least 1. For example, count 5 and amount 9 move 5.
  const int moved = count > 0 ? std::clamp(amount, 1, count) : std::max(amount, 1);
  const int type = icon->ItemType(), id = icon->ItemId();
  const std::int32_t value = static_cast<std::int32_t>(moved) * icon->ItemValue();
  CGHItem* part = icon;
  // Unlimited stacks always split, so the source keeps its icon.
  if (count < 0 || moved < count) {
    // The stack splits: the rest stays where it was.
    part = new CGHItem(icon->Record(), moved, icon->ItemValue());
    part->SetEquipped(icon->IsEquipped());
    part->SetOnceOnly(icon->IsOnceOnly());
    if (count > 0) icon->SetCount(count - moved);
    record.source->Put(icon);
    Place(record.source, icon);
  } else {
    // When the whole stack moves, the source cell is emptied.
    record.source->Put(nullptr);
    Place(record.source, nullptr);
  }
  const int to = TradeGridKind(record.target);
  // Join may merge part into an existing stack and delete it, so only the type, id and value saved
  // above are used afterwards.
  CAmContainer* joined = Join(to, part, record.target);
  // The selling total grows with moves into the sell basket and shrinks with moves back to the
  // pool; the buying total does the same with the buy basket and the goods. The item pool follows
  // only pool and sell moves.
  switch (to) {
    case kPoolGrid:
      sellTotal_ -= value;
      // -1 stands for the slot when Join found no cell.
      if (itemPool_) itemPool_->AddItem(type, id, moved, joined ? joined->Value() : -1);
      break;
    case kSellBasket:
      sellTotal_ += value;
      if (itemPool_) itemPool_->RemoveItem(type, id, moved);
      break;
    case kGoodsGrid:
      buyTotal_ -= value;
      break;
    case kBuyBasket:
      buyTotal_ += value;
      break;
    default:
      break;
  }
  ShowTotals();
}

CAmContainer* CTradeWnd::Join(int kind, CGHItem* icon, CAmContainer* preferred) {
  CAmListView* grid = grids_[static_cast<std::size_t>(kind)];
  CAmContainer* cell = grid->FindSame(icon);
  // A matching stack absorbs the count, and the moved icon is deleted.
  if (cell) {
    if (auto* same = dynamic_cast<CGHItem*>(cell->Content())) same->AddCount(icon->Count());
    AmDelete(icon);
  } else if (preferred && TradeGridKind(preferred) == kind && !preferred->Content()) {
    cell = preferred;
    cell->Put(icon);
    // Filling the preferred empty cell may use up the last free one, so a free cell is ensured
    // again.
    grid->EnsureFree();
  } else {
    cell = grid->PutFirstFree(icon);
  }
  // With no room anywhere the icon is deleted and null is returned, which callers turn into slot
  // -1.
  if (!cell) {
    AmDelete(icon);
    return nullptr;
  }
  Place(cell, dynamic_cast<CGHItem*>(cell->Content()));
  // The pool and goods grids always keep one free cell after a join.
  if (kind == kPoolGrid || kind == kGoodsGrid) grid->EnsureFree();
  return cell;
}

void CTradeWnd::Confirm() {
  if (database_) {
    const long long money = static_cast<long long>(Money()) + sellTotal_ - buyTotal_;
    // The money is clamped to 0..kMoneyLimit before it is stored.
    database_->party.values[CGDPartyData::kMoney] = static_cast<std::int32_t>(std::clamp(money, 0LL, static_cast<long long>(kMoneyLimit)));
  }
  // The totals are zeroed first, since the baskets' contents now settle into the pool and the
  // goods.
  sellTotal_ = buyTotal_ = 0;
  for (CAmContainer* cell : grids_[kBuyBasket]->Cells()) {
    auto* icon = dynamic_cast<CGHItem*>(cell->Content());
    if (!icon) continue;
    cell->TakeOut();
    // Once-only goods are recorded as sold for this shop, then lose the mark.
    if (ShopSaleList* sold = RegisteredShopSaleList(); sold && icon->IsOnceOnly())
      sold->push_back({shopId_, icon->ItemType(), icon->ItemId()});
    const int type = icon->ItemType(), id = icon->ItemId(), count = icon->Count();
    // Bought items are repriced to their selling price in the pool, and sold items back to their
    // record price among the goods.
    icon->SetItemValue(SellPriceOf(icon->Record().Price()));
    icon->SetOnceOnly(0);
    CAmContainer* joined = Join(kPoolGrid, icon, nullptr);
    if (itemPool_) itemPool_->AddItem(type, id, count, joined ? joined->Value() : -1);
  }
  for (CAmContainer* cell : grids_[kSellBasket]->Cells()) {
    auto* icon = dynamic_cast<CGHItem*>(cell->Content());
    if (!icon) continue;
    cell->TakeOut();
    icon->SetItemValue(icon->Record().Price());
    // An equipped item sold with no copy left in the pool is unequipped from the leader when its
    // type is from 1 to 3.
    if (icon->IsEquipped() && CountInPool(*icon) == 0) {
      if (itemPool_ && icon->ItemType() >= 1 && icon->ItemType() <= 3) itemPool_->UnequipFromLeader(icon->ItemType());
      icon->SetEquipped(0);
    }
    // Sold items already left the item pool when they reached the sell basket, so confirming does
    // not touch it again.
    Join(kGoodsGrid, icon, nullptr);
  }
  ShowTotals();
  UpdateButtons(false);
}

void CTradeWnd::Cancel() {
  // Both baskets go back where they came from and their totals are undone; sold items return to
  // the item pool.
  for (CAmContainer* cell : grids_[kSellBasket]->Cells()) {
    auto* icon = dynamic_cast<CGHItem*>(cell->Content());
    if (!icon) continue;
    cell->TakeOut();
    const int type = icon->ItemType(), id = icon->ItemId(), count = icon->Count();
    sellTotal_ -= count * icon->ItemValue();
    CAmContainer* joined = Join(kPoolGrid, icon, nullptr);
    if (itemPool_) itemPool_->AddItem(type, id, count, joined ? joined->Value() : -1);
  }
  for (CAmContainer* cell : grids_[kBuyBasket]->Cells()) {
    auto* icon = dynamic_cast<CGHItem*>(cell->Content());
    if (!icon) continue;
    cell->TakeOut();
    buyTotal_ -= icon->Count() * icon->ItemValue();
    Join(kGoodsGrid, icon, nullptr);
  }
  ShowTotals();
  UpdateButtons(false);
}

}  // namespace game
