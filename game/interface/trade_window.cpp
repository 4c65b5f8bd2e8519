/*
 * Builds the shop window and keeps its display in step with the trade. Build creates four item
 * grids, six text labels and three buttons. Fill puts the party's items into the pool grid and the
 * shop's goods into the goods grid. OnMessage routes hover messages to the name, price and
 * description labels, and routes drag, drop and number-picker messages to the move methods;
 * pending_ holds the drop while the picker is open. The confirm, cancel and close buttons lead to
 * Confirm and Cancel. The totals, the money and the buttons' enabled state follow sellTotal_,
 * buyTotal_ and the party's money.
 */
#include "game/interface/trade_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/msoul_resource.h"
#include "game/data/party_leader.h"
#include "game/interface/am_button.h"
#include "game/interface/am_list_view.h"
#include "game/interface/am_text.h"
#include "game/interface/gh_item.h"
#include "game/interface/record_window.h"
#include "game/interface/shop_sale_list.h"

namespace game {

namespace {

// Message index of the unit text printed after an item's price.
constexpr int kTradePriceUnitText = 51;
// Name texts of the three buttons; each button's description is the message right after its name,
// as OnMessage passes id + 1.
constexpr int kTradeConfirmText = 70, kTradeCancelText = 72, kTradeCloseText = 74;

// Gives an empty string when GetMsoulText returns null, so callers can always take c_str().
std::string TradeText(int n) {
  const char* text = GetMsoulText(n);
  return text ? text : "";
}

// Reads up to the first NUL or N characters, so a field that fills its whole array without a
// terminator is still read only within bounds.
template <std::size_t N>
std::string TradeBoundedField(const std::array<char, N>& field) {
  return std::string(field.data(), strnlen(field.data(), N));
}

// Every trade button shares the 96x21 size and the x position 510; only y differs.
CAmButton* TradeButton(const char* picture, int y, CAmObject* parent) {
  auto* button = new CAmButton(picture, 96, 21, 0, 0, 1, parent);
  button->MoveTo(510, y);
  return button;
}

}  // namespace

// The cast truncates toward zero: a price of 99 gives 59.4, which becomes 59.
int SellPriceOf(int price) { return static_cast<int>(price * 0.6); }

// shop_ and leader_ stay null without a database, and Fill then adds nothing.
CTradeWnd::CTradeWnd(int shopId, CGameDataBase* database, const CMsoulResource*, CGDItemPool* itemPool,
                     CAmObject* owner)
    : CAmWnd("ifi0300", 640, 480, 1, owner),
      database_(database),
      itemPool_(itemPool),
      shop_(database ? database->FindShop(shopId) : nullptr),
      leader_(database ? FindPartyLeader(*database) : nullptr),
      shopId_(shopId) {
  // Build must run first, because Fill and ShowTotals use the grids and labels it creates.
  Build();
  Fill();
  ShowTotals();
}

CTradeWnd::~CTradeWnd() {
  for (CAmListView* grid : grids_) AmDelete(grid);
  for (CAmText* label : labels_) AmDelete(label);
  for (CAmButton* button : {confirm_, cancel_, close_}) AmDelete(button);
  AmDelete(agency_);
}

void CTradeWnd::Build() {
  agency_ = new CAmContainerAgency(0, this);
  struct GridPlace {
    int kind, width, height, value, x, y;
  };
  // The sell and buy baskets share width and x and are stacked vertically. Kind 2 has no entry, so
  // grids_[2] stays null.
  constexpr GridPlace kGrids[4] = {{kPoolGrid, 196, 294, 2748, 28, 52},
                                   {kGoodsGrid, 98, 294, 2749, 482, 52},
                                   {kSellBasket, 196, 98, 2750, 271, 52},
                                   {kBuyBasket, 196, 98, 2750, 271, 215}};
  for (const GridPlace& place : kGrids) {
    auto* grid = new CAmListView(nullptr, place.width, place.height, place.value, this, CAmListView::kVertical);
    grid->SetViewRect(0, 0, place.width, place.height);
    // Each cell is 49x49, and the grid's kind becomes the slot value of its cells.
    grid->CreateCells("ifib05001", 49, 49, place.kind);
    grid->MoveTo(place.x, place.y);
    grids_[static_cast<std::size_t>(place.kind)] = grid;
  }
  struct LabelPlace {
    int width, glyph, x, y;
    AmColour colour;
  };
  // Entry i positions label i, in the order of the label indices from kNameLabel to kMoneyLabel.
  constexpr LabelPlace kLabels[6] = {{156, 14, 54, 370, {0, 0, 10}}, {156, 14, 229, 370, {0, 0, 10}},
                                     {440, 14, 36, 395, {0, 0, 10}}, {60, 16, 403, 161, {0, 0, 0}},
                                     {60, 16, 403, 322, {0, 0, 0}},  {90, 16, 370, 180, {0, 0, 0}}};
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    const LabelPlace& place = kLabels[i];
    // The description label is 60 tall so it can hold several lines; every other label is 18 tall.
    auto* label = new CAmText(place.width, i == kDescriptionLabel ? 60 : 18, 0, this, nullptr);
    label->SetFont(nullptr, place.glyph, place.glyph, place.colour.r, place.colour.g, place.colour.b);
    label->MoveTo(place.x, place.y);
    labels_[i] = label;
  }
  confirm_ = TradeButton("ifib03001", 389, this);
  cancel_ = TradeButton("ifib03002", 411, this);
  close_ = TradeButton("ifib03003", 433, this);
  // Both totals start at zero, so confirm and cancel begin disabled; close stays enabled.
  confirm_->SetDisabled(1);
  cancel_->SetDisabled(1);
}

void CTradeWnd::Fill() {
  if (!database_) return;
  if (itemPool_) {
    int slot = 0;
    // FirstItem and NextItem write the item's pool slot into slot, and that slot is also the cell
    // the icon takes.
    for (const PartyItem* item = itemPool_->FirstItem(&slot); item; item = itemPool_->NextItem(&slot)) {
      const GDItemDef* def = database_->FindItemDef(item->type, item->id);
      // Items with no definition or a negative slot are left out of the grid.
      if (!def || slot < 0) continue;
      // Pool icons carry the sell price, while goods carry the full price.
      auto* icon = new CGHItem(*def, item->count, SellPriceOf(def->Price()));
      // For item types 1 to 3, the icon is marked equipped when the leader's matching equipment
      // slot holds an item with the same id.
      if (item->type >= 1 && item->type <= 3 && leader_) {
        const auto& worn = leader_->equipment[static_cast<std::size_t>(EquipmentSlot(item->type))];
        icon->SetEquipped(worn && worn->Id() == item->id);
      }
      Place(grids_[kPoolGrid]->PutAt(icon, slot), icon);
    }
    grids_[kPoolGrid]->EnsureFree();
  }
  if (!shop_) return;
  const ShopSaleList* sold = RegisteredShopSaleList();
  for (const ShopGood& good : shop_->goods) {
    const GDItemDef* def = database_->FindItemDef(good.itemType, good.itemId);
    if (!def) continue;
    const ShopSaleEntry entry{shopId_, good.itemType, good.itemId};
    // A once-only good (stock 1) is skipped when the registered sale list already has this shop's
    // entry for it.
    if (good.stock == 1 && sold && std::find(sold->begin(), sold->end(), entry) != sold->end()) continue;
    // A stock of 0 or less is shown as a count of -1; a stock of 5 stays 5.
    auto* icon = new CGHItem(*def, good.stock > 0 ? good.stock : -1, def->Price());
    icon->SetOnceOnly(good.stock == 1);
    Place(grids_[kGoodsGrid]->PutFirstFree(icon), icon);
  }
}

CAmListView* CTradeWnd::Grid(int kind) const {
  // Kinds outside 0 to 4 give null, and so does kind 2, which Build never fills.
  return kind >= 0 && kind < static_cast<int>(grids_.size()) ? grids_[static_cast<std::size_t>(kind)] : nullptr;
}

CGHItem* CTradeWnd::ItemAt(int kind, int cell) const {
  const CAmListView* grid = Grid(kind);
  if (!grid || cell < 0 || cell >= static_cast<int>(grid->Cells().size())) return nullptr;
  // Gives null when the cell's content is not a CGHItem.
  return dynamic_cast<CGHItem*>(grid->Cells()[static_cast<std::size_t>(cell)]->Content());
}

std::int32_t CTradeWnd::Money() const { return database_ ? database_->party.Money() : 0; }

void CTradeWnd::ShowTotals() {
  labels_[kSellLabel]->SetNumber(sellTotal_, "%d");
  labels_[kBuyLabel]->SetNumber(buyTotal_, "%d");
  labels_[kMoneyLabel]->SetNumber(Money(), "%d");
}

void CTradeWnd::UpdateButtons(bool dragging) {
  const bool dealing = sellTotal_ != 0 || buyTotal_ != 0;
  // The sum is taken in long long so that adding two int32 values cannot overflow. For example,
  // money 100 with sell 30 and buy 150 gives -20, which disables confirm but leaves cancel
  // enabled.
  const bool affordable = static_cast<long long>(Money()) + sellTotal_ - buyTotal_ >= 0;
  // While a drag is in progress, all three buttons are disabled.
  confirm_->SetDisabled(dragging || !(dealing && affordable));
  cancel_->SetDisabled(dragging || !dealing);
  close_->SetDisabled(dragging);
}

void CTradeWnd::ShowItemInfo(const CGHItem& item) {
  const GDItemDef* def = database_ ? database_->FindItemDef(item.ItemType(), item.ItemId()) : nullptr;
  if (!def) return;
  labels_[kNameLabel]->SetText(TradeBoundedField(def->name).c_str());
  char price[96];
  // The price is padded to width 4 and followed by the unit text; snprintf truncates anything
  // longer than 95 characters.
  std::snprintf(price, sizeof price, "%4d %s", item.ItemValue(), TradeText(kTradePriceUnitText).c_str());
  labels_[kPriceLabel]->SetText(price);
  labels_[kDescriptionLabel]->SetText(TradeBoundedField(def->description).c_str());
}

void CTradeWnd::ShowButtonInfo(int nameText, int descriptionText) {
  labels_[kNameLabel]->SetText(TradeText(nameText).c_str());
  labels_[kPriceLabel]->SetText(" ");
  labels_[kDescriptionLabel]->SetText(TradeText(descriptionText).c_str());
}

void CTradeWnd::ClearInfo() {
  for (int index : {kNameLabel, kPriceLabel, kDescriptionLabel}) labels_[static_cast<std::size_t>(index)]->SetText(" ");
  shown_ = nullptr;
}

void CTradeWnd::Update(int) {
  // Info is cleared only when the pointer left something and nothing was hovered since the last
  // Update. Both flags are then reset, so each Update judges only the messages that came since the
  // previous one.
  if (!hovered_ && left_) ClearInfo();
  hovered_ = nullptr;
  left_ = 0;
}

int CTradeWnd::OnMessage(int id, std::intptr_t p1, std::intptr_t, CAmObject* sender) {
  switch (id) {
    case AMM_MOUSEHOVER:
      // Any hovered sender counts, including one that shows no info, so that it keeps the labels
      // from being cleared.
      hovered_ = sender;
      if (const auto* item = dynamic_cast<const CGHItem*>(sender)) {
        ShowItemInfo(*item);
        shown_ = sender;
      } else if (sender == confirm_) {
        ShowButtonInfo(kTradeConfirmText, kTradeConfirmText + 1);
      } else if (sender == cancel_) {
        ShowButtonInfo(kTradeCancelText, kTradeCancelText + 1);
      } else if (sender == close_) {
        ShowButtonInfo(kTradeCloseText, kTradeCloseText + 1);
      }
      return 1;
    case AMM_MOUSELEAVE:
      left_ = 1;
      return 1;
    case AMM_DRAGOBJ_CHECK:
      // A drag starts only when a record is given and no other drag is in progress.
      if (p1 && !dragged_) OnDragStart(*reinterpret_cast<const AmDragRecord*>(p1));
      return 1;
    case AMM_DROPOBJ_CHECK:
      OnDrop(reinterpret_cast<const AmDragRecord*>(p1));
      return 1;
    case AMM_ONBUTTON_OK:
      // The OK and cancel messages act only while a picker is open. The picked amount applies to
      // the stored drop, and the drop is reset afterwards.
      if (numberDialog_) {
        const int amount = numberDialog_->Value();
        numberDialog_ = nullptr;
        MoveAmount(pending_, amount);
        pending_ = {};
        UpdateButtons(false);
      }
      return 1;
    case AMM_ONBUTTON_CANCEL:
      if (numberDialog_) {
        numberDialog_ = nullptr;
        // Cancelling the picker returns the dragged icon to where it came from.
        PutBack(pending_);
        pending_ = {};
        UpdateButtons(false);
      }
      return 1;
    case AMM_BUTTONUP:
      if (sender == confirm_) {
        Confirm();
      } else if (sender == cancel_) {
        Cancel();
      } else if (sender == close_) {
        // Close undoes the deal through Cancel before the window closes.
        Cancel();
        Close();
      }
      return 1;
    default:
      return 1;
  }
}

}  // namespace game
