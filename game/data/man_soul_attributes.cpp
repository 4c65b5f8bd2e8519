// The soul's attribute operations: lookups, bounded changes and the value/maximum pairs.
#include <algorithm>

#include "game/data/man_soul.h"

namespace game {

namespace {
// A value attribute's id and the id of the attribute that holds its maximum.
struct MaximumPair {
  int value;
  int maximum;
};
constexpr MaximumPair kSoulMaximumPairs[] = {{6, 5},   {8, 7},   {17, 18}, {19, 20},
                                             {26, 27}, {28, 29}, {30, 31}, {32, 33}};
// Only these three are held below their maximums on every change.
constexpr MaximumPair kSoulClampedPairs[] = {{6, 5}, {8, 7}, {17, 18}};

// A linear search; 0 means the id has no maximum, and no pair in the tables uses id 0.
int MaximumOf(std::span<const MaximumPair> pairs, int id) {
  for (const MaximumPair& pair : pairs)
    if (pair.value == id) return pair.maximum;
  return 0;
}
}  // namespace

// Type 6 maps to slot 0 and types 1..5 to the slot of the same number, e.g. type 3 to slot 3; any
// other type gives -1.
int EquipmentSlot(int type) {
  if (type == 6) return 0;
  return type >= 1 && type <= 5 ? type : -1;
}

AttributeEntry* CGDManSoul::FindAttribute(int id) {
  const auto found = std::find_if(attributes.begin(), attributes.end(),
                                   [id](const AttributeEntry& attribute) { return attribute.id == id; });
  return found == attributes.end() ? nullptr : &*found;
}

const AttributeEntry* CGDManSoul::FindAttribute(int id) const {
  // The const overload reuses the mutable search and hands the result back as const.
  return const_cast<CGDManSoul*>(this)->FindAttribute(id);
}

int CGDManSoul::GetAttribute(int id, int* base) const {
  const AttributeEntry* attribute = FindAttribute(id);
  if (base) *base = attribute ? attribute->base : 0;
  // A negative total reads as 0, while the stored entry keeps its negative value.
  return attribute ? std::max(attribute->Total(), 0) : 0;
}

int CGDManSoul::ClampToMaximum(int id, int change) const {
  const int maximumId = MaximumOf(kSoulClampedPairs, id);
  if (!maximumId) return change;
  const AttributeEntry* attribute = FindAttribute(id);
  const AttributeEntry* maximum = FindAttribute(maximumId);
  const std::int32_t total = attribute ? attribute->Total() : 0;
  const std::int32_t limit = maximum ? maximum->Total() : 0;
  // The sum is compared in 64 bits; e.g. total 40, maximum 50 and change +30 gives 70 > 50, so the
  // change becomes 10. A change that keeps the total at or below the maximum passes unchanged,
  // decreases included.
  if (static_cast<long long>(total) + change > limit) return WrapSub(limit, total);
  return change;
}

int CGDManSoul::AddAttributeBonus(int id, int amount, int* applied) {
  AttributeEntry* attribute = FindAttribute(id);
  if (!attribute) return -1;
  const int change = ClampToMaximum(id, amount);
  // Only the bonus moves; the base stays as it was.
  attribute->bonus = WrapAdd(attribute->bonus, change);
  if (applied) *applied = change;
  return 1;
}

int CGDManSoul::SetAttributeTotal(int id, int value, int* change) {
  AttributeEntry* attribute = FindAttribute(id);
  if (!attribute) return -1;
  // A new total is reached through the bonus: total 30 and value 45 adds 15 to the bonus, before
  // the clamp.
  const int clamped = ClampToMaximum(id, WrapSub(value, attribute->Total()));
  attribute->bonus = WrapAdd(attribute->bonus, clamped);
  if (change) *change = clamped;
  return 1;
}

int CGDManSoul::SetAttributeBase(int id, int value, int* change) {
  AttributeEntry* attribute = FindAttribute(id);
  if (!attribute) return -1;
  // The same difference as in SetAttributeTotal, but it lands in the base, so the bonuses stay as
  // they were.
  const int clamped = ClampToMaximum(id, WrapSub(value, attribute->Total()));
  attribute->base = WrapAdd(attribute->base, clamped);
  if (change) *change = clamped;
  return 1;
}

namespace {
// The truncated part of `amount` that takes it to `percent` of itself (percent - 100 of it),
// in exact integer arithmetic so that 90 percent of 100 is 90, not 91.
std::int32_t PercentChange(std::int32_t amount, std::int32_t percent) {
  // Example: amount 100 at percent 90 gives 100 * -10 / 100 = -10. Division truncates toward zero,
  // so amount 15 at percent 50 gives -7, not -8.
  return static_cast<std::int32_t>(static_cast<long long>(amount) * (static_cast<long long>(percent) - 100) / 100);
}
}  // namespace

int CGDManSoul::ScaleAttribute(int id, int percent, int* negatedChange, int* total) {
  AttributeEntry* attribute = FindAttribute(id);
  if (!attribute) return -1;
  // Scaling works on the total: total 80 at percent 125 puts +20 into the bonus and writes -20 as
  // the negated change.
  const int change = ClampToMaximum(id, PercentChange(attribute->Total(), percent));
  attribute->bonus = WrapAdd(attribute->bonus, change);
  if (negatedChange) *negatedChange = WrapSub(0, change);
  if (total) *total = attribute->Total();
  return 1;
}

int CGDManSoul::EffectAmount(const EffectRecord& record, const AttributeEntry& attribute) {
  if (record.valueKind == kValueAbsolute) return record.value;
  // Percent effects scale the base only: base 50 at percent 120 gives +10, whatever the bonuses
  // are.
  if (record.valueKind == kValuePercent) return PercentChange(attribute.base, record.value);
  return 0;
}

int CGDManSoul::ApplyAttributeEffect(EffectRecord& record, int* applied) {
  if (record.kind != kEffectAttribute) return 0;
  AttributeEntry* attribute = FindAttribute(record.id);
  if (!attribute) return -1;
  const int amount = ClampToMaximum(record.id, EffectAmount(record, *attribute));
  attribute->bonus = WrapAdd(attribute->bonus, amount);
  // Applied keeps the negation of what was added, so TakeBackEffect can undo it by adding applied
  // to the bonus; e.g. +10 leaves applied at -10.
  record.applied = WrapSub(record.applied, amount);
  if (applied) *applied = amount;
  return 1;
}

int CGDManSoul::FillToMaximum(int id) {
  const int maximumId = MaximumOf(kSoulMaximumPairs, id);
  AttributeEntry* attribute = maximumId ? FindAttribute(id) : nullptr;
  const AttributeEntry* maximum = maximumId ? FindAttribute(maximumId) : nullptr;
  if (!attribute || !maximum) return 0;
  // Bonus = maximum's total - base, so the total equals the maximum; e.g. base 20 and maximum 50
  // gives bonus 30. No ClampToMaximum is involved.
  attribute->bonus = WrapSub(maximum->Total(), attribute->base);
  return 1;
}

int CGDManSoul::TakeBackEffect(EffectRecord& record) {
  int change = 0;
  // Only reverting (revert 1) attribute effects hand their amount back.
  if (record.kind == kEffectAttribute && record.revert == 1) {
    if (AttributeEntry* attribute = FindAttribute(record.id)) {
      attribute->bonus = WrapAdd(attribute->bonus, record.applied);
      change = record.applied;
    }
  }
  // Applied is zeroed in every case, also when nothing was taken back, so a second call changes
  // nothing.
  record.applied = 0;
  return change;
}

}  // namespace game
