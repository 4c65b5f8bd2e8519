// The records of the game database: attributes, effects, item and ability definitions, shops,
// status definitions and the small entries souls and the party keep. Field layouts follow the
// stored records of the resource file; every field is 32 bits unless said otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace game {

// 32-bit sums and differences that wrap as the stored values do, never undefined.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// One value of a soul: its total is base + bonus. Ids 1 level, 2 experience, 3 experience for
// the next level; see CGDManSoul for the others with fixed roles.
struct AttributeEntry {
  std::int32_t id = 0;
  std::int32_t base = 0;
  std::int32_t bonus = 0;
  std::int32_t Total() const { return WrapAdd(base, bonus); }
};

// Whom an effect reaches (flags, or'ed).
constexpr std::int32_t kEffectOnTarget = 1;
constexpr std::int32_t kEffectOnUser = 2;
constexpr std::int32_t kEffectOnGroup = 4;  // each soul of the group instead of one soul
// What an effect is (kind).
constexpr std::int32_t kEffectAttribute = 0;
constexpr std::int32_t kEffectStatus = 1;  // id names a status definition, 1..30
// How its value counts (valueKind).
constexpr std::int32_t kValueAbsolute = 0;
constexpr std::int32_t kValuePercent = 1;  // the value is a percentage of the attribute
constexpr std::int32_t kValueRemove = 2;   // removes a status of the same kind and id
constexpr std::int32_t kValueGuard = 3;    // keeps out statuses of the same kind and id
// A counter of -1 marks a permanent (equipment) or instant effect.
constexpr std::int32_t kCounterPermanent = -1;

// An effect of an item, ability or status (40 bytes in the file).
struct EffectRecord {
  std::int32_t flags = 0;
  std::int32_t kind = 0;
  std::int32_t id = 0;       // attribute id (kind 0) or status id (kind 1)
  std::int32_t period = 0;   // a stepped effect acts on turns where the counter is a multiple of it
  std::int32_t counter = 0;  // turns that remain, or kCounterPermanent
  std::int32_t valueKind = 0;
  std::int32_t value = 0;
  std::int32_t revert = 0;   // 1: taken back when the effect ends
  std::int32_t applied = 0;  // the negated sum of what was applied, added back on revert
  std::int32_t spare = 0;

  bool IsPermanentUserAttribute() const {
    return counter == kCounterPermanent && (flags & kEffectOnUser) && kind == kEffectAttribute;
  }
};

// An item definition: also the layout of a soul's own records and of an ability definition.
struct GDItemDef {
  std::array<char, 64> name{};
  std::array<char, 32> character{};
  std::array<char, 128> description{};
  std::array<std::int32_t, 18> values{};
  std::vector<EffectRecord> effects;

  std::int32_t Id() const { return values[0]; }
  std::int32_t Type() const { return values[1]; }  // 1..8; 1..6 can be equipped
  std::int32_t Price() const { return values[3]; }
  std::int32_t LearningMaximum() const { return values[12]; }  // of an ability
  // The item's icon, a picture of the interface package named in its record (up to its end).
  std::string PictureName() const { return std::string(character.data(), strnlen(character.data(), character.size())); }
};
using GDAbilityDef = GDItemDef;

// A shop's goods entry; stock 0 is unlimited.
struct ShopGood {
  std::int32_t itemId = 0;
  std::int32_t stock = 0;
  std::int32_t itemType = 0;
};

struct GDShopDef {
  std::array<std::uint8_t, 192> data{};
  std::int32_t id = 0;
  std::int32_t value = 0;
  std::vector<ShopGood> goods;
};

// One attribute a status puts in force while it lasts.
struct StatusDefEntry {
  std::int32_t attributeId = 0;
  std::int32_t value = 0;
  std::int32_t revert = 0;
};

struct GDStatusDef {
  std::array<std::uint8_t, 224> data{};
  std::int32_t id = 0;
  std::array<std::int32_t, 3> more{};
  std::vector<StatusDefEntry> entries;
};

// One held item of the party; at most 99 of one item.
struct PartyItem {
  std::int32_t id = 0;
  std::int32_t count = 0;
  std::int32_t type = 0;
};

// A change that stepping an effect made: the attribute and the amount.
struct AttributeChange {
  std::int32_t id = 0;
  std::int32_t change = 0;
};

}  // namespace game
