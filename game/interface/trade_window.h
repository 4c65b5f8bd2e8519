// CTradeWnd: the shop. The player drags items between four grids (the party's items, a sell
// basket, the shop's goods and a buy basket); stacks split through the number picker, the
// totals follow every move, and the confirm button pays and hands the items over. The party's
// item pool follows the sell basket at once (items put into it leave the pool, items taken back
// return); bought items join the pool on confirming. Once-only goods, once bought, go into the
// registered shop sale list and are not offered by that shop again.
#pragma once

#include <array>
#include <cstdint>

#include "game/interface/am_container.h"
#include "game/interface/am_window.h"

namespace game {

class CAmButton;
class CAmListView;
class CAmText;
class CGameDataBase;
class CGDItemPool;
class CGDMainManSoul;
class CGHItem;
class CMsoulResource;
class CNumSelectDlg;
struct GDItemDef;
struct GDShopDef;

// The price the shop pays for an item: 0.6 of its price, truncated.
int SellPriceOf(int price);

class CTradeWnd : public CAmWnd {
 public:
  // The grid kinds, which are the slot values of their cells.
  static constexpr int kPoolGrid = 0, kSellBasket = 1, kGoodsGrid = 3, kBuyBasket = 4;
  static constexpr int kUnlimited = 1 << 30;  // what a price of 0 lets the money buy

  CTradeWnd(int shopId, CGameDataBase* database, const CMsoulResource* resource, CGDItemPool* itemPool,
            CAmObject* owner);
  ~CTradeWnd() override;

  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;
  void Update(int frames) override;

  // How many of a good can go into the buy basket: what the money affords, what fits beside
  // the party's stack (99 in all), and the good's stock.
  int MaxBuyable(const CGHItem& good) const;

  CAmListView* Grid(int kind) const;
  CAmButton* ConfirmButton() const { return confirm_; }
  CAmButton* CancelButton() const { return cancel_; }
  CAmButton* CloseButton() const { return close_; }
  CAmText* Label(int index) const { return labels_[static_cast<std::size_t>(index)]; }
  std::int32_t SellTotal() const { return sellTotal_; }
  std::int32_t BuyTotal() const { return buyTotal_; }
  CNumSelectDlg* NumberDialog() const { return numberDialog_; }
  // The item in a grid's cell, or null.
  CGHItem* ItemAt(int kind, int cell) const;

 private:
  // The labels: name, price, description, sell total, buy total, money.
  static constexpr int kNameLabel = 0, kPriceLabel = 1, kDescriptionLabel = 2, kSellLabel = 3, kBuyLabel = 4,
                       kMoneyLabel = 5;

  void Build();
  void Fill();
  std::int32_t Money() const;
  void ShowTotals();
  void UpdateButtons(bool dragging);
  void ShowItemInfo(const CGHItem& item);
  void ShowButtonInfo(int nameText, int descriptionText);
  void ClearInfo();

  // Drag and drop (trade_moves.cpp).
  void OnDragStart(const AmDragRecord& record);
  void OnDrop(const AmDragRecord* record);
  void ApplyDropRules(const AmDragRecord& record);
  void PutBack(const AmDragRecord& record);
  void AskAmount(const AmDragRecord& record, int maximum);
  void MoveAmount(const AmDragRecord& record, int amount);
  // Puts an icon into a grid: merged into the same item, else into `preferred` when it is
  // free, else into the first free cell. The cell it joined.
  CAmContainer* Join(int kind, CGHItem* icon, CAmContainer* preferred);
  void Place(CAmContainer* cell, CGHItem* icon);
  int CountInPool(const CGHItem& item) const;
  bool HasRoomFor(int kind, const CGHItem& item) const;
  void Confirm();
  void Cancel();

  CGameDataBase* database_;
  CGDItemPool* itemPool_;
  const GDShopDef* shop_ = nullptr;
  CGDMainManSoul* leader_ = nullptr;
  int shopId_;
  CAmContainerAgency* agency_ = nullptr;
  std::array<CAmListView*, 5> grids_{};  // by kind; kinds 0, 1, 3, 4 used
  std::array<CAmText*, 6> labels_{};
  CAmButton* confirm_ = nullptr;
  CAmButton* cancel_ = nullptr;
  CAmButton* close_ = nullptr;
  std::int32_t sellTotal_ = 0, buyTotal_ = 0;
  CNumSelectDlg* numberDialog_ = nullptr;
  AmDragRecord pending_;  // the drop waiting for the number picker
  CGHItem* dragged_ = nullptr;
  CAmObject* hovered_ = nullptr;
  CAmObject* shown_ = nullptr;
  int left_ = 0;
};

}  // namespace game
