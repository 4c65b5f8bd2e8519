// A character's lasting state, its soul: attributes, status entries that count down per turn,
// six equipment slots and its own item-like records. Heroes (CGDMainManSoul) and enemies
// (CGDEnemySoul) derive from it; all souls live in the game database and are found by id.
//
// Attribute ids with fixed roles: 1 level, 2 experience, 3 experience for the next level;
// 5, 7, 18, 20, 27, 29, 31, 33 are the maximums of 6, 8, 17, 19, 26, 28, 30, 32; 15 and 16 are
// the target's and the user's values in the hit roll; 23 is what an ability costs.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "game/data/game_records.h"

namespace game {

constexpr int kStatusListCount = 30;  // status ids 1..30 each have an effect list
constexpr int kEquipmentSlots = 6;    // ordered by equipment type 6, 1, 2, 3, 4, 5

// The slot of an equipment type 1..6, or -1.
int EquipmentSlot(int type);

// An entry of the guard map: a (kind, id) that the soul keeps out.
struct GuardEntry {
  std::int32_t id = 0;
  std::int32_t value = 0;
  std::int32_t kind = 0;
};

class CGDManSoul {
 public:
  CGDManSoul() = default;
  virtual ~CGDManSoul() = default;
  CGDManSoul(const CGDManSoul&) = default;
  CGDManSoul(CGDManSoul&&) = default;
  CGDManSoul& operator=(const CGDManSoul&) = default;
  CGDManSoul& operator=(CGDManSoul&&) = default;

  // ---- Attributes: each finds the attribute by id; -1 when it is absent (soul unchanged) ----
  AttributeEntry* FindAttribute(int id);
  const AttributeEntry* FindAttribute(int id) const;
  // The total, at least 0; 0 (and base 0) when absent.
  int GetAttribute(int id, int* base = nullptr) const;
  // bonus += the clamped amount, written to `applied`; 1.
  int AddAttributeBonus(int id, int amount, int* applied = nullptr);
  // The bonus changes by the clamped (value - total), written to `change`; 1.
  int SetAttributeTotal(int id, int value, int* change = nullptr);
  // The base changes by the clamped (value - total), written to `change`; 1.
  int SetAttributeBase(int id, int value, int* change = nullptr);
  // Scales the total to `percent` of itself: the truncated, clamped change goes to the bonus;
  // the negated change and the new total are written out; 1.
  int ScaleAttribute(int id, int percent, int* negatedChange = nullptr, int* total = nullptr);
  // A kind-0 effect: its amount (the value, or value - 100 percent of the base), clamped, goes
  // to the bonus and is subtracted from the record's applied field; 1. 0 for other kinds.
  int ApplyAttributeEffect(EffectRecord& record, int* applied = nullptr);
  // For 6, 8 and 17: a change that would lift the total above the total of 5, 7 or 18
  // becomes (maximum - total). Other ids pass unchanged.
  int ClampToMaximum(int id, int change) const;
  // For the eight value/maximum pairs: the bonus is set so that the total equals the
  // maximum's total; 1. 0 for other ids or an absent attribute.
  int FillToMaximum(int id);

  // ---- Equipment ----
  // Copies the item definition (type, id) of the database into the slot of its type: a
  // previous item is taken off first (its permanent user-side effects taken back) and handed
  // to `old` or dropped; then the new item's permanent user-side effects apply; 1. 0 for an
  // unknown item or a type outside 1..6.
  int Equip(int type, int id, std::optional<GDItemDef>* old = nullptr);
  // Empties the slot of the type, taking the item's effects back and handing it out; 1 (also
  // for an empty slot); 0 for a type outside 1..6.
  int Unequip(int type, std::optional<GDItemDef>* item = nullptr);

  // ---- Items and statuses ----
  // Puts the item's timed effects (counter >= 0) in force: user-side ones on this soul (or
  // each soul of `users` for group effects), target-side ones on `target` (or each of
  // `targets`). Value kind 2 removes the status, others go through AddStatus.
  void ApplyItemEffects(const GDItemDef& item, CGDManSoul* target, std::span<CGDManSoul* const> users = {},
                        std::span<CGDManSoul* const> targets = {});
  void UseItem(const GDItemDef& item, CGDManSoul* target) { ApplyItemEffects(item, target); }
  // Battle use: ApplyUserEffects, then ApplyTargetEffects.
  void UseItemOnGroups(const GDItemDef& item, std::span<CGDManSoul* const> targets,
                       std::span<CGDManSoul* const> users, bool force, std::vector<int>* outcomes = nullptr);
  // The item's timed user-side effects on this soul, or on each of `users` for group effects.
  void ApplyUserEffects(const GDItemDef& item, std::span<CGDManSoul* const> users);
  // Each target-side effect reaches every target (group effects) or the first, when `force`
  // is set or this soul's hit roll against it succeeds. Every AddStatus attempt and every
  // missed roll appends 0 (took hold) or 1 (missed or kept out) to `outcomes`.
  void ApplyTargetEffects(const GDItemDef& item, std::span<CGDManSoul* const> targets, bool force,
                          std::vector<int>* outcomes = nullptr);
  // d = own attribute 16 - other's attribute 15; success when rand / 32767 <= HitChance(d).
  bool RollHitAgainst(const CGDManSoul& other) const;
  static double HitChance(long long difference);

  // Puts an effect in force. 1 for value kind 2 or when a stronger status of the same id
  // refuses it; 2 when a guard keeps it out; -1 when a present status of the same id has a
  // value kind other than 0 or 1; else 0.
  int AddStatus(const EffectRecord& record);
  // Kind 1: removes the first non-guard status with that id and clears its effect list;
  // kind 0: removes every non-guard attribute entry with that id, taking revert-1 effects
  // back. 1; -1 when there was none or the kind is another.
  int RemoveStatus(int kind, int id);
  // With a record: applies it and appends it to the effect list of status `index`; without:
  // takes back the revert-1 records of that list and empties it. 1; -1 outside 1..30.
  int SetStatusEffects(int index, const EffectRecord* record);
  // One turn: finished entries end, the others count down and step. True when changes were
  // recorded.
  bool TickStatusEffects(std::vector<AttributeChange>* changes = nullptr);
  // Counter not 0: a kind-0 record acts when the counter is a multiple of its nonzero period.
  // Counter 0: a revert-1 kind-0 record is taken back. True when a change was recorded.
  bool StepEffect(EffectRecord& record, std::vector<AttributeChange>* changes = nullptr);
  // Steps every entry once more, then removes those whose counter is 0.
  void RemoveFinishedStatus();
  // Ends every entry now, taking back what reverts.
  void ClearAllStatus();
  // Every user-side permanent effect with a nonzero period acts once; nonzero changes are
  // recorded. True when any was.
  bool ApplyInstantEffects(std::vector<EffectRecord>& records, std::vector<AttributeChange>* changes = nullptr);
  // 0 for no item, or when a timed absolute user-side effect would bring its attribute's
  // total below 0; else 1.
  bool CanAffordItem(const GDItemDef* item) const;
  // The attribute's total with the permanent user-side effects of item (type, id) added.
  int PreviewAttributeWithItem(int type, int id, int attribute) const;
  // 1 when the item permanently guards against the record's (kind, id) and the record is no
  // guard or a permanent one.
  bool ItemGuardsAgainst(const GDItemDef& item, const EffectRecord& record) const;
  // 1 when a guard entry of the same kind and id is present and the record is no guard or
  // lasts no longer than it.
  bool StatusGuardBlocks(const EffectRecord& record) const;
  // 1 when the guard map holds the record's (kind, id).
  bool GuardMapBlocks(const EffectRecord& record) const;
  // 1 when an entry of that kind with value kind 0 or 1 is present.
  bool HasStatus(int kind) const;
  // The counter of the first such entry with that id; 0 when absent.
  int GetStatusCounter(int kind, int id) const;
  // 1 when a weakening or strengthening entry is present (absolute value > 0, or percent > 100).
  bool HasActiveStatus() const;
  // Appends the ids of the entries of that kind.
  void CollectStatusIds(int kind, std::vector<int>& ids) const;
  // The soul's own record with that id, or null.
  const GDItemDef* FindItemRecord(int id) const;

  // Empties everything the soul holds.
  virtual void Reset();

  // ---- State (the stored soul) ----
  std::array<char, 96> name{};
  std::int32_t id = 0;
  std::int32_t headValue = 0;
  std::vector<AttributeEntry> attributes;
  std::vector<GDItemDef> records;              // the soul's own records, found by id
  std::list<EffectRecord> statuses;            // status entries in insertion order
  std::array<std::vector<EffectRecord>, kStatusListCount> statusEffects;  // by status id - 1
  std::map<std::int32_t, std::vector<GuardEntry>> guardMap;
  std::array<std::optional<GDItemDef>, kEquipmentSlots> equipment;
  std::array<std::int32_t, kEquipmentSlots> equippedIds{};

 protected:
  // The amount an effect adds to the attribute: its value, or value - 100 percent of the base.
  static int EffectAmount(const EffectRecord& record, const AttributeEntry& attribute);
  // Applies the item's permanent user-side attribute effects.
  void PutOnPermanentEffects(GDItemDef& item);
  // Takes back the permanent user-side attribute effects that revert; zeroes their applied fields.
  void TakeOffPermanentEffects(GDItemDef& item);
  // A revert-1 kind-0 record's applied field goes back to the bonus; the field is zeroed.
  // Returns the change made.
  int TakeBackEffect(EffectRecord& record);

 private:
  static int ApplyEffectTo(CGDManSoul& soul, const EffectRecord& effect);
  void ApplyUserSide(const GDItemDef& item, std::span<CGDManSoul* const> users);
  std::vector<EffectRecord>* StatusList(int index);
  // Removes a status entry, a status (kind 1) with its effect list; returns the next entry.
  std::list<EffectRecord>::iterator DropStatusEntry(std::list<EffectRecord>::iterator entry);
};

}  // namespace game
