// Status entries: effects in force that count down per turn, with the guards that keep them
// out, the rule by which a stronger status replaces a weaker one, and the effect lists that a
// status (kind 1) puts in force through its definition.
#include <algorithm>

#include "game/data/game_database.h"
#include "game/data/man_soul.h"

namespace game {

namespace {
// Guard entries keep effects of the same kind and id out instead of changing attributes.
bool IsGuard(const EffectRecord& record) { return record.valueKind == kValueGuard; }
// Absolute or percent: the value kinds that count as ordinary statuses in the queries below.
bool IsPlainValue(const EffectRecord& record) {
  return record.valueKind == kValueAbsolute || record.valueKind == kValuePercent;
}
long long Magnitude(long long value) { return value < 0 ? -value : value; }
// The order in which worn items are asked whether they guard: types 6, 2, 3, 4, 5, 1.
constexpr int kGuardSlotOrder[kEquipmentSlots] = {0, 2, 3, 4, 5, 1};
}  // namespace

// Status ids 1..30 map to statusEffects[id - 1]; other ids give null, which callers treat as no
// list.
std::vector<EffectRecord>* CGDManSoul::StatusList(int index) {
  return index >= 1 && index <= kStatusListCount ? &statusEffects[index - 1] : nullptr;
}

int CGDManSoul::SetStatusEffects(int index, const EffectRecord* record) {
  std::vector<EffectRecord>* list = StatusList(index);
  if (!list) return -1;
  // Without a record the list is undone: revert-1 attribute effects give their amounts back, the
  // others stay applied, then the list empties.
  if (!record) {
    for (EffectRecord& effect : *list) TakeBackEffect(effect);
    list->clear();
    return 1;
  }
  EffectRecord effect = *record;
  // An absolute value goes straight into the bonus without ClampToMaximum; applied keeps its
  // negation for TakeBackEffect.
  if (effect.valueKind == kValueAbsolute) {
    if (AttributeEntry* attribute = FindAttribute(effect.id)) {
      attribute->bonus = WrapAdd(attribute->bonus, effect.value);
      effect.applied = WrapSub(effect.applied, effect.value);
    }
  } else if (effect.valueKind == kValuePercent) {
    int negatedChange = 0;
    if (ScaleAttribute(effect.id, effect.value, &negatedChange) == 1)
      effect.applied = WrapAdd(effect.applied, negatedChange);
  }
  // The stored copy carries the applied field, so later steps and take-backs work on the list's
  // own record.
  list->push_back(effect);
  return 1;
}

std::list<EffectRecord>::iterator CGDManSoul::DropStatusEntry(std::list<EffectRecord>::iterator entry) {
  // Dropping a kind-1 entry first undoes its effect list; returning erase's iterator lets the
  // loops go on.
  if (entry->kind == kEffectStatus) SetStatusEffects(entry->id, nullptr);
  return statuses.erase(entry);
}

bool CGDManSoul::ItemGuardsAgainst(const GDItemDef& item, const EffectRecord& record) const {
  // A timed guard record (counter above kCounterPermanent) is never stopped by an item; only the
  // item's permanent guard effects count.
  if (IsGuard(record) && record.counter > kCounterPermanent) return false;
  return std::any_of(item.effects.begin(), item.effects.end(), [&record](const EffectRecord& effect) {
    return effect.counter == kCounterPermanent && IsGuard(effect) && effect.kind == record.kind &&
           effect.id == record.id;
  });
}

bool CGDManSoul::StatusGuardBlocks(const EffectRecord& record) const {
  return std::any_of(statuses.begin(), statuses.end(), [&record](const EffectRecord& entry) {
    // A present guard stops non-guard records and guard records that last no longer; e.g. a guard
    // with counter 3 blocks a guard of 2 but not one of 5.
    return IsGuard(entry) && entry.kind == record.kind && entry.id == record.id &&
           (!IsGuard(record) || record.counter <= entry.counter);
  });
}

bool CGDManSoul::GuardMapBlocks(const EffectRecord& record) const {
  // The map's keys are not consulted; an entry under any key with the same kind and id blocks.
  for (const auto& [key, guards] : guardMap)
    for (const GuardEntry& guard : guards)
      if (guard.kind == record.kind && guard.id == record.id) return true;
  return false;
}

int CGDManSoul::AddStatus(const EffectRecord& record) {
  // Removal records never become entries; they answer 1.
  if (record.valueKind == kValueRemove) return 1;
  // Checks run in order: worn items, guard entries, then the guard map; any hit answers 2 before
  // the soul changes.
  for (const int slot : kGuardSlotOrder)
    if (equipment[slot] && ItemGuardsAgainst(*equipment[slot], record)) return 2;
  if (StatusGuardBlocks(record) || GuardMapBlocks(record)) return 2;

  if (record.kind == kEffectStatus) {
    // Only the first non-guard kind-1 entry with that id, in insertion order, is compared.
    const auto present = std::find_if(statuses.begin(), statuses.end(), [&record](const EffectRecord& entry) {
      return entry.kind == kEffectStatus && entry.id == record.id && !IsGuard(entry);
    });
    if (present != statuses.end()) {
      if (present->valueKind == kValuePercent) {
        // Percent strength is the distance from 100: a present 150 (50) against a new 80 (20)
        // keeps the present status and answers 1; equal strength replaces it.
        if (Magnitude(record.value - 100LL) < Magnitude(present->value - 100LL)) return 1;
      } else if (present->valueKind == kValueAbsolute) {
        // Absolute strength is the magnitude, so a new -20 replaces a present 10.
        if (Magnitude(record.value) < Magnitude(present->value)) return 1;
      } else {
        // A present status of another value kind refuses the record with -1 and nothing changes.
        return -1;
      }
      // The weaker or equal status is dropped, its effect list taken back, before the new one
      // applies.
      DropStatusEntry(present);
    }
  }

  EffectRecord entry = record;
  // Absolute attribute effects go through AddAttributeBonus, so 6, 8 and 17 are held at their
  // maximums.
  if (record.kind == kEffectAttribute && record.valueKind == kValueAbsolute) {
    int applied = 0;
    if (AddAttributeBonus(record.id, record.value, &applied) == 1) entry.applied = WrapSub(entry.applied, applied);
  } else if (record.kind == kEffectAttribute && record.valueKind == kValuePercent) {
    int negatedChange = 0;
    if (ScaleAttribute(record.id, record.value, &negatedChange) == 1)
      entry.applied = WrapAdd(entry.applied, negatedChange);
  } else if (record.kind == kEffectStatus) {
    // A kind-1 record puts each definition entry in force as a copy of the record with kind 0 and
    // the entry's attribute and revert, stored in that status's effect list.
    if (const GDStatusDef* definition = g_gameDataBase.FindStatusDef(record.id)) {
      for (const StatusDefEntry& put : definition->entries) {
        EffectRecord effect = record;
        effect.kind = kEffectAttribute;
        effect.id = put.attributeId;
        effect.revert = put.revert;
        SetStatusEffects(record.id, &effect);
      }
    }
  }
  // An entry is kept only when something later needs it: a status for its list, a reverting effect
  // to take back, a guard to block, a periodic effect to step. A one-shot, non-reverting attribute
  // change is applied and forgotten, still answering 0.
  if (record.kind == kEffectStatus || record.revert == 1 || IsGuard(record) || record.period != 0)
    statuses.push_back(entry);
  return 0;
}

int CGDManSoul::RemoveStatus(int kind, int id) {
  if (kind == kEffectStatus) {
    const auto found = std::find_if(statuses.begin(), statuses.end(), [id](const EffectRecord& entry) {
      return entry.kind == kEffectStatus && entry.id == id && !IsGuard(entry);
    });
    if (found == statuses.end()) return -1;
    DropStatusEntry(found);
    return 1;
  }
  if (kind != kEffectAttribute) return -1;
  bool removed = false;
  // Every matching non-guard attribute entry is taken back and erased, not only the first.
  for (auto entry = statuses.begin(); entry != statuses.end();) {
    if (entry->kind == kEffectAttribute && entry->id == id && !IsGuard(*entry)) {
      TakeBackEffect(*entry);
      entry = statuses.erase(entry);
      removed = true;
    } else {
      ++entry;
    }
  }
  return removed ? 1 : -1;
}

bool CGDManSoul::StepEffect(EffectRecord& record, std::vector<AttributeChange>* changes) {
  // A running counter acts only on periodic attribute records: with period 2 and a start of 5, the
  // ticks act at counters 4 and 2; counter 0 is the end.
  if (record.counter != 0) {
    if (record.kind != kEffectAttribute || record.period == 0 ||
        static_cast<long long>(record.counter) % record.period != 0)
      return false;
    int amount = 0;
    // Each act adds the amount again and accumulates in applied, so a reverting record takes back
    // all its acts at the end.
    if (ApplyAttributeEffect(record, &amount) != 1) return false;
    if (changes) changes->push_back(AttributeChange{record.id, amount});
    return true;
  }
  // Whether it reverts is decided before TakeBackEffect zeroes applied; the recorded change is the
  // negation of the amount returned to the bonus.
  const bool reverts = record.kind == kEffectAttribute && record.revert == 1 && FindAttribute(record.id);
  const int change = TakeBackEffect(record);
  if (!reverts) return false;
  if (changes) changes->push_back(AttributeChange{record.id, WrapSub(0, change)});
  return true;
}

bool CGDManSoul::TickStatusEffects(std::vector<AttributeChange>* changes) {
  bool recorded = false;
  for (auto entry = statuses.begin(); entry != statuses.end();) {
    // An entry at or below 0 is dropped at the start of a tick; its take-back already ran on the
    // tick that brought it to 0.
    if (entry->counter <= 0) {
      entry = DropStatusEntry(entry);
      continue;
    }
    entry->counter -= 1;
    recorded |= StepEffect(*entry, changes);
    if (std::vector<EffectRecord>* list = entry->kind == kEffectStatus ? StatusList(entry->id) : nullptr) {
      for (EffectRecord& effect : *list) {
        // List effects with a negative counter keep it but are still stepped.
        if (effect.counter >= 0) effect.counter -= 1;
        recorded |= StepEffect(effect, changes);
      }
    }
    ++entry;
  }
  return recorded;
}

void CGDManSoul::RemoveFinishedStatus() {
  // Every entry is first stepped as it stands; afterwards only the entries at counter 0 are
  // dropped, the others stay.
  for (EffectRecord& entry : statuses) {
    StepEffect(entry);
    if (std::vector<EffectRecord>* list = entry.kind == kEffectStatus ? StatusList(entry.id) : nullptr)
      for (EffectRecord& effect : *list) StepEffect(effect);
  }
  for (auto entry = statuses.begin(); entry != statuses.end();)
    entry = entry->counter == 0 ? DropStatusEntry(entry) : std::next(entry);
}

void CGDManSoul::ClearAllStatus() {
  for (EffectRecord& entry : statuses) {
    // The counters are forced to 0 so that StepEffect takes back what reverts before the entries
    // are dropped.
    entry.counter = 0;
    StepEffect(entry);
    if (std::vector<EffectRecord>* list = entry.kind == kEffectStatus ? StatusList(entry.id) : nullptr) {
      for (EffectRecord& effect : *list) {
        effect.counter = 0;
        StepEffect(effect);
      }
    }
  }
  while (!statuses.empty()) DropStatusEntry(statuses.begin());
}

bool CGDManSoul::ApplyInstantEffects(std::vector<EffectRecord>& records, std::vector<AttributeChange>* changes) {
  bool recorded = false;
  for (EffectRecord& record : records) {
    // Only permanent user-side records with a nonzero period act; each call adds the amount again
    // and accumulates it in applied.
    if (!(record.flags & kEffectOnUser) || record.counter != kCounterPermanent || record.period == 0) continue;
    int amount = 0;
    // Zero amounts, including ones clamped to nothing, are not recorded.
    if (ApplyAttributeEffect(record, &amount) != 1 || amount == 0) continue;
    if (changes) changes->push_back(AttributeChange{record.id, amount});
    recorded = true;
  }
  return recorded;
}

bool CGDManSoul::CanAffordItem(const GDItemDef* item) const {
  if (!item) return false;
  for (const EffectRecord& effect : item->effects) {
    // Only timed, absolute, user-side attribute effects are checked; e.g. total 5 with an effect
    // of -8 refuses the item.
    if (!(effect.flags & kEffectOnUser) || effect.kind != kEffectAttribute || effect.counter == kCounterPermanent ||
        effect.valueKind != kValueAbsolute)
      continue;
    const AttributeEntry* attribute = FindAttribute(effect.id);
    // The sum is taken in 64 bits, and an absent attribute counts as 0.
    if (static_cast<long long>(attribute ? attribute->Total() : 0) + effect.value < 0) return false;
  }
  return true;
}

int CGDManSoul::PreviewAttributeWithItem(int type, int id, int attributeId) const {
  // Starts from GetAttribute's total (at least 0) and adds each matching permanent effect without
  // clamping; percent effects use the base, so base 40 at 150 percent adds 20.
  int total = GetAttribute(attributeId);
  const GDItemDef* item = g_gameDataBase.FindItemDef(type, id);
  if (!item) return total;
  const AttributeEntry* found = FindAttribute(attributeId);
  // An absent attribute previews with base 0, so its percent effects add 0.
  const AttributeEntry attribute = found ? *found : AttributeEntry{};
  for (const EffectRecord& effect : item->effects)
    if (effect.IsPermanentUserAttribute() && effect.id == attributeId)
      total = WrapAdd(total, EffectAmount(effect, attribute));
  return total;
}

bool CGDManSoul::HasStatus(int kind) const {
  // Guard and removal entries do not count.
  return std::any_of(statuses.begin(), statuses.end(),
                     [kind](const EffectRecord& entry) { return entry.kind == kind && IsPlainValue(entry); });
}

int CGDManSoul::GetStatusCounter(int kind, int id) const {
  for (const EffectRecord& entry : statuses)
    if (entry.kind == kind && IsPlainValue(entry) && entry.id == id) return entry.counter;
  return 0;
}

bool CGDManSoul::HasActiveStatus() const {
  return std::any_of(statuses.begin(), statuses.end(), [](const EffectRecord& entry) {
    // Guard and removal entries never count, nor do negative absolute values or percents at or
    // below 100.
    return (entry.valueKind == kValueAbsolute && entry.value > 0) ||
           (entry.valueKind == kValuePercent && entry.value > 100);
  });
}

void CGDManSoul::CollectStatusIds(int kind, std::vector<int>& ids) const {
  // Every value kind, guards included, is collected; ids that occur more than once are appended
  // each time.
  for (const EffectRecord& entry : statuses)
    if (entry.kind == kind) ids.push_back(entry.id);
}

const GDItemDef* CGDManSoul::FindItemRecord(int recordId) const {
  const auto found = std::find_if(records.begin(), records.end(),
                                  [recordId](const GDItemDef& record) { return record.Id() == recordId; });
  return found == records.end() ? nullptr : &*found;
}

}  // namespace game
