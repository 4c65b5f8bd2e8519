/*
 * Implements the item icon. The constructor only records the item, leaving the picture and the
 * count label unbuilt. The first Show with a nonzero flag replaces the placeholder sprite with the
 * definition's picture, keeping its parent, position and depth, and then creates the label.
 * AddCount and SubtractCount clamp counts to 0..99 and leave negative (unlimited) counts
 * untouched; each count change relabels. The copy constructor builds its label at once and marks
 * nothing pending. ItemTypeRank and ItemComesFirst give the order of sorted pages.
 */
#include "game/interface/gh_item.h"

#include <algorithm>

#include "engine/twod/qx_sprites.h"
#include "game/data/msoul_resource.h"
#include "game/interface/am_text.h"

namespace game {

namespace {

constexpr int kItemLabelX = 34, kItemLabelY = 38;
constexpr int kItemLabelSize = 16, kItemLabelGlyph = 12;
constexpr int kUnlimitedText = 80;

}  // namespace

CGHItem::CGHItem(const GDItemDef& record, int count, int value)
    : CAmDragObj(nullptr, kIconSize, kIconSize, 0, nullptr),
      record_(&record),
      id_(record.Id()),
      type_(record.Type()),
      value_(value == -1 ? record.Price() : value),
      count_(count) {}

CGHItem::CGHItem(const CGHItem& source)
    : CAmDragObj(source),
      record_(source.record_),
      id_(source.id_),
      type_(source.type_),
      value_(source.value_),
      count_(source.count_),
      picturePending_(0),
      equipped_(source.equipped_),
      onceOnly_(source.onceOnly_) {
  // A copy's picture is not pending, so its label is built here rather than on Show.
  MakeLabel();
}

CGHItem::~CGHItem() { AmDelete(label_); }

CAmDragObj* CGHItem::Clone() { return new CGHItem(*this); }

void CGHItem::MakeLabel() {
  // Builds the label only once.
  if (label_) return;
  label_ = new CAmShadowText(kItemLabelSize, kItemLabelSize, 0, this, nullptr);
  label_->SetFont(nullptr, kItemLabelGlyph, kItemLabelGlyph, 255, 255, 255);
  label_->MoveTo(kItemLabelX, kItemLabelY);
  Relabel();
}

void CGHItem::Relabel() {
  if (!label_) return;
  // Count 7 shows as " 7", count 1 as a blank, and a negative count as the unlimited text. Count 0
  // takes no branch, so the label keeps its previous text.
  if (count_ > 1)
    label_->SetNumber(count_, "%2d");
  else if (count_ == 1)
    label_->SetText(" ");
  else if (count_ < 0)
    label_->SetText(GetMsoulText(kUnlimitedText) ? GetMsoulText(kUnlimitedText) : " ");
}

void CGHItem::Show(int flag) {
  if (flag && picturePending_) {
    picturePending_ = 0;
    int x = 0, y = 0;
    // Parent and position are read before the old sprite is destroyed, and the new sprite gets
    // them back.
    QxSpriteGetPosition(Sprite(), &x, &y);
    const QxHandle parentSprite = Parent() ? Parent()->Sprite() : 0;
    QxSpriteDestroy(Sprite());
    CreateSprite(record_->PictureName().c_str(), kIconSize, kIconSize);
    QxSpriteSetParent(Sprite(), parentSprite);
    QxSpriteSetPosition(Sprite(), x, y);
    // Applies the stored depth to the new sprite.
    SetDepth(Depth());
    MakeLabel();
  }
  CAmDragObj::Show(flag);
  if (label_) label_->Show(flag);
}

int CGHItem::IsSameAs(CAmObject* object) {
  const auto* other = dynamic_cast<const CGHItem*>(object);
  // Matches on type and id only; count and value are ignored.
  return other && other->type_ == type_ && other->id_ == id_;
}

void CGHItem::OnTakenOut() {
  if (label_) label_->Show(0);
}

int CGHItem::OnPutIn() {
  if (label_) label_->Show(1);
  return 1;
}

int CGHItem::SubtractCount(int n) {
  // Unlimited counts stay as they are; 3 minus 5 gives 0.
  if (count_ >= 0) count_ = std::max(count_ - n, 0);
  Relabel();
  return count_;
}

int CGHItem::AddCount(int n) {
  // 95 plus 10 gives 99.
  if (count_ >= 0) count_ = std::min(count_ + n, kMaxCount);
  Relabel();
  return count_;
}

int CGHItem::SetCount(int n) {
  // Not clamped: a negative value makes the item unlimited.
  count_ = n;
  Relabel();
  return count_;
}

int ItemTypeRank(int type) {
  switch (type) {
    case 8: return 1;
    case 6: return 2;
    case 7: return 3;
    case 1: return 4;
    case 2: return 5;
    case 3: return 6;
    // These types share rank 10, so ItemComesFirst orders two of them by neither type nor id.
    case 0: case 4: case 5: case 9: case 10: return 10;
    default: return 11;
  }
}

bool ItemComesFirst(const CGHItem& a, const CGHItem& b) {
  // Example: type 8 (rank 1) comes before type 1 (rank 4); two items of type 1 are ordered by id.
  if (a.ItemType() == b.ItemType()) return a.ItemId() < b.ItemId();
  return ItemTypeRank(a.ItemType()) < ItemTypeRank(b.ItemType());
}

}  // namespace game
