/*
 * Encodes and decodes the party and hero-soul save sections as little-endian bytes. Writers append
 * to a vector through le:: helpers and PutCountedArray. Readers take values from a ByteCursor in
 * exactly the writers' order, and read each list length through ReadSaveCount, which is given the
 * fewest bytes one element can take. Decoders fill fresh objects and give none once the cursor has
 * failed, so a short section never reaches live data. RestoreHeroSoul then copies a decoded soul's
 * saved fields onto a database soul.
 */
#include "game/flow/save_party_sections.h"

#include <string>

#include "game/components/byte_cursor.h"
#include "game/data/little_endian.h"
#include "game/data/soul_res_records.h"
#include "game/flow/save_file_format.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

// These are the smallest encoded sizes handed to ReadSaveCount. A triple is three int32 values (12
// bytes), an effect is the ten int32 fields PutEffect writes (40 bytes), and an item's fixed part
// is 296 bytes before its effect count.
constexpr std::size_t kSaveTripleBytes = 12;
constexpr std::size_t kSaveEffectBytes = 40;
constexpr std::size_t kSaveItemFixedBytes = 296;
// The working buffer the section was once built in; passing it is still reported.
constexpr std::size_t kSoulSectionBufferBytes = 102400;

void PutTriple(std::vector<std::uint8_t>& out, std::int32_t a, std::int32_t b, std::int32_t c) {
  le::PutI32(out, a);
  le::PutI32(out, b);
  le::PutI32(out, c);
}

// DecodeEffect reads these ten fields back in this same order, so adding or moving a field changes
// both functions and kSaveEffectBytes.
void PutEffect(std::vector<std::uint8_t>& out, const EffectRecord& effect) {
  for (std::int32_t field : {effect.flags, effect.kind, effect.id, effect.period, effect.counter, effect.valueKind,
                             effect.value, effect.revert, effect.applied, effect.spare})
    le::PutI32(out, field);
}

void PutEffects(std::vector<std::uint8_t>& out, const std::vector<EffectRecord>& effects) {
  PutCountedArray(out, effects, PutEffect);
}

// Mirrors PutEffects: the count comes first, then each effect is decoded in place into the resized
// vector.
void GetEffects(ByteCursor& cursor, std::vector<EffectRecord>& effects) {
  effects.resize(static_cast<std::size_t>(ReadSaveCount(cursor, kSaveEffectBytes)));
  for (EffectRecord& effect : effects) DecodeEffect(cursor, effect);
}

// The item's 296 bytes of fixed data, then its effects as a counted array.
void PutItem(std::vector<std::uint8_t>& out, const GDItemDef& item) {
  // The text fields go in as raw bytes of their whole size with no length prefix, so
  // DecodeItemFixedPart relies on those sizes staying fixed.
  out.insert(out.end(), item.name.begin(), item.name.end());
  out.insert(out.end(), item.character.begin(), item.character.end());
  out.insert(out.end(), item.description.begin(), item.description.end());
  for (std::int32_t value : item.values) le::PutI32(out, value);
  PutEffects(out, item.effects);
}

void GetItem(ByteCursor& cursor, GDItemDef& item) {
  DecodeItemFixedPart(cursor, item);
  GetEffects(cursor, item.effects);
}

// The field order here is the format; GetHeroSoul must read in exactly this order.
void PutHeroSoul(std::vector<std::uint8_t>& out, const CGDMainManSoul& soul) {
  le::PutI32(out, soul.id);
  le::PutI32(out, soul.headValue);
  PutCountedArray(out, soul.attributes, [](std::vector<std::uint8_t>& to, const AttributeEntry& entry) {
    PutTriple(to, entry.id, entry.base, entry.bonus);
  });
  PutCountedArray(out, soul.statuses, PutEffect);
  // Every status-effect list is written, even an empty one, and the number of lists is not stored,
  // so the reader walks the same fixed set of lists.
  for (const std::vector<EffectRecord>& effects : soul.statusEffects) PutEffects(out, effects);
  // Each guard-map entry is written as its key followed by its counted (id, value, kind) triples,
  // in the map's iteration order.
  PutCountedArray(out, soul.guardMap, [](std::vector<std::uint8_t>& to, const auto& keyed) {
    le::PutI32(to, keyed.first);
    PutCountedArray(to, keyed.second, [](std::vector<std::uint8_t>& into, const GuardEntry& entry) {
      PutTriple(into, entry.id, entry.value, entry.kind);
    });
  });
  for (int slot = 0; slot < kEquipmentSlots; ++slot) {
    const auto& item = soul.equipment[static_cast<std::size_t>(slot)];
    // An empty slot is written as 0, and only a nonzero id is followed by an item. This matches
    // the reader, which expects an item only after a nonzero id.
    const std::int32_t value = item ? soul.equippedIds[static_cast<std::size_t>(slot)] : 0;
    le::PutI32(out, value);
    if (value != 0) PutItem(out, *item);
  }
  PutCountedArray(out, soul.unlocked, le::PutI32);
  PutCountedArray(out, soul.progress, [](std::vector<std::uint8_t>& to, const AbilityProgress& entry) {
    PutTriple(to, entry.abilityId, entry.progress, entry.maximum);
  });
  PutCountedArray(out, soul.abilities, PutItem);
}

// Loops over items and guard keys stop as soon as the cursor fails. Lists of fixed-size values
// rely on ReadSaveCount having bounded their length.
void GetHeroSoul(ByteCursor& cursor, CGDMainManSoul& soul) {
  soul.id = cursor.I32();
  soul.headValue = cursor.I32();
  soul.attributes.resize(static_cast<std::size_t>(ReadSaveCount(cursor, kSaveTripleBytes)));
  for (AttributeEntry& entry : soul.attributes) {
    entry.id = cursor.I32();
    entry.base = cursor.I32();
    entry.bonus = cursor.I32();
  }
  const int statuses = ReadSaveCount(cursor, kSaveEffectBytes);
  for (int i = 0; i < statuses; ++i) DecodeEffect(cursor, soul.statuses.emplace_back());
  for (std::vector<EffectRecord>& effects : soul.statusEffects) GetEffects(cursor, effects);
  // Six bytes is the smallest guard entry: a four-byte key followed by its count.
  const int keys = ReadSaveCount(cursor, 6);
  for (int i = 0; i < keys && !cursor.Failed(); ++i) {
    // operator[] creates the key's list. If a key appears twice in the bytes, the later list
    // resizes and overwrites the earlier one.
    std::vector<GuardEntry>& entries = soul.guardMap[cursor.I32()];
    entries.resize(static_cast<std::size_t>(ReadSaveCount(cursor, kSaveTripleBytes)));
    for (GuardEntry& entry : entries) {
      entry.id = cursor.I32();
      entry.value = cursor.I32();
      entry.kind = cursor.I32();
    }
  }
  for (int slot = 0; slot < kEquipmentSlots && !cursor.Failed(); ++slot) {
    const std::int32_t value = cursor.I32();
    soul.equippedIds[static_cast<std::size_t>(slot)] = value;
    if (value != 0) GetItem(cursor, soul.equipment[static_cast<std::size_t>(slot)].emplace());
  }
  soul.unlocked.resize(static_cast<std::size_t>(ReadSaveCount(cursor, 4)));
  for (std::int32_t& number : soul.unlocked) number = cursor.I32();
  soul.progress.resize(static_cast<std::size_t>(ReadSaveCount(cursor, kSaveTripleBytes)));
  for (AbilityProgress& entry : soul.progress) {
    entry.abilityId = cursor.I32();
    entry.progress = cursor.I32();
    entry.maximum = cursor.I32();
  }
  // The extra 2 covers each ability's effect count after its 296 fixed bytes.
  const int abilities = ReadSaveCount(cursor, kSaveItemFixedBytes + 2);
  for (int i = 0; i < abilities && !cursor.Failed(); ++i) GetItem(cursor, soul.abilities.emplace_back());
}

}  // namespace

// The layout is every party value, then the counted member ids, then each item category as a
// counted list of (id, count, type) triples. DecodePartySection reads in this same order.
std::vector<std::uint8_t> EncodePartySection(const CGDPartyData& party) {
  std::vector<std::uint8_t> out;
  for (std::int32_t value : party.values) le::PutI32(out, value);
  PutCountedArray(out, party.members, le::PutI32);
  for (const std::vector<PartyItem>& category : party.categories)
    PutCountedArray(out, category, [](std::vector<std::uint8_t>& to, const PartyItem& item) {
      PutTriple(to, item.id, item.count, item.type);
    });
  return out;
}

// Checks the cursor only once, at the end. A short read anywhere therefore makes the whole result
// none, and a partly filled party is never returned.
std::optional<CGDPartyData> DecodePartySection(std::span<const std::uint8_t> bytes) {
  ByteCursor cursor(bytes);
  CGDPartyData party;
  for (std::int32_t& value : party.values) value = cursor.I32();
  party.members.resize(static_cast<std::size_t>(ReadSaveCount(cursor, 4)));
  for (std::int32_t& id : party.members) id = cursor.I32();
  for (std::vector<PartyItem>& category : party.categories) {
    category.resize(static_cast<std::size_t>(ReadSaveCount(cursor, kSaveTripleBytes)));
    for (PartyItem& item : category) {
      item.id = cursor.I32();
      item.count = cursor.I32();
      item.type = cursor.I32();
    }
  }
  if (cursor.Failed()) return std::nullopt;
  return party;
}

// The size check runs after each soul. Its trace names the index of every soul from the one that
// first passes kSoulSectionBufferBytes onward, and all bytes are still returned.
std::vector<std::uint8_t> EncodeHeroSouls(std::span<const CGDMainManSoul> souls) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < souls.size(); ++i) {
    PutHeroSoul(out, souls[i]);
    if (out.size() > kSoulSectionBufferBytes)
      platform::debugTrace("Man Soul Data Buffer Overflow " + std::to_string(i) + ":" + std::to_string(out.size()));
  }
  return out;
}

std::optional<std::vector<CGDMainManSoul>> DecodeHeroSouls(std::span<const std::uint8_t> bytes, int count) {
  ByteCursor cursor(bytes);
  std::vector<CGDMainManSoul> souls;
  // Each record holds at least its two words and the counts of its lists.
  constexpr std::size_t kSmallestSoulRecord = 8 + 2 + 2 + 2 * kStatusListCount + 2 + 4 * kEquipmentSlots + 6;
  // A count larger than bytes.size() / kSmallestSoulRecord cannot fit, so it is refused before
  // anything is decoded. For example, if the smallest record is 104 bytes, a 1,040-byte section
  // admits at most 10 souls.
  if (count < 0 || static_cast<std::size_t>(count) > bytes.size() / kSmallestSoulRecord) return std::nullopt;
  for (int i = 0; i < count && !cursor.Failed(); ++i) GetHeroSoul(cursor, souls.emplace_back());
  if (cursor.Failed()) return std::nullopt;
  return souls;
}

// Copies every saved field except id, so the soul keeps its identity and its unsaved members.
void RestoreHeroSoul(CGDMainManSoul& soul, const CGDMainManSoul& saved) {
  soul.headValue = saved.headValue;
  soul.attributes = saved.attributes;
  soul.statuses = saved.statuses;
  soul.statusEffects = saved.statusEffects;
  soul.guardMap = saved.guardMap;
  soul.equipment = saved.equipment;
  soul.equippedIds = saved.equippedIds;
  soul.unlocked = saved.unlocked;
  soul.progress = saved.progress;
  soul.abilities = saved.abilities;
}

}  // namespace game
