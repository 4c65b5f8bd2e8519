// CGHItem: the draggable icon of one item (type, id) with its count in the corner, as the item
// pages and the shop show them. The picture is loaded on the first Show, so that a page full
// of icons costs nothing until it is seen.
#pragma once

#include "game/data/game_records.h"
#include "game/interface/am_drag.h"

namespace game {

class CAmShadowText;

class CGHItem : public CAmDragObj {
 public:
  static constexpr int kIconSize = 46;
  static constexpr int kMaxCount = 99;

  // An icon of the definition (which must outlive it) with a count (negative: unlimited) and a
  // value (-1: the definition's price).
  CGHItem(const GDItemDef& record, int count, int value);
  // The copy a container shows while the item is away: same item, count, value and marks, with
  // its count label at once.
  CGHItem(const CGHItem& source);
  ~CGHItem() override;

  CAmDragObj* Clone() override;
  // Builds the picture when still pending, then shows the icon and its label.
  void Show(int flag) override;
  // Another icon of the same type and id.
  int IsSameAs(CAmObject* object) override;
  void OnTakenOut() override;
  int OnPutIn() override;

  // Counts of 0 or more only: count - n, at least 0; count + n, at most 99. Each relabels and
  // returns the count.
  int SubtractCount(int n);
  int AddCount(int n);
  int SetCount(int n);

  const GDItemDef& Record() const { return *record_; }
  int ItemId() const { return id_; }
  int ItemType() const { return type_; }
  int Count() const { return count_; }
  int ItemValue() const { return value_; }
  void SetItemValue(int value) { value_ = value; }
  // The shown mark of an item the leader wears.
  int IsEquipped() const { return equipped_; }
  void SetEquipped(int flag) { equipped_ = flag; }
  // A shop good offered only until bought once.
  int IsOnceOnly() const { return onceOnly_; }
  void SetOnceOnly(int flag) { onceOnly_ = flag; }
  int IsPicturePending() const { return picturePending_; }
  CAmShadowText* CountLabel() const { return label_; }

 private:
  void MakeLabel();
  void Relabel();

  const GDItemDef* record_;
  int id_ = 0, type_ = 0;
  int value_ = 0;
  int count_ = 0;
  CAmShadowText* label_ = nullptr;  // owned
  int picturePending_ = 1;
  int equipped_ = 0;
  int onceOnly_ = 0;
};

// The rank of an item type in sorted pages: 8, 6, 7, 1, 2, 3 first, then 0, 4, 5, 9, 10; the
// types without a rank (above 10) come last.
int ItemTypeRank(int type);
// Whether item a comes before item b: the lower rank first, and of one type the lower id.
bool ItemComesFirst(const CGHItem& a, const CGHItem& b);

}  // namespace game
