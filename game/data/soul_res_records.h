// The records of "RiZiri.res" as they are stored, decoded field by field from a cursor over
// one record's bytes. A decoder reads the whole record; the cursor fails when it does not fit.
#pragma once

#include <cstdint>
#include <vector>

#include "game/components/byte_cursor.h"
#include "game/data/enemy_soul.h"
#include "game/data/game_records.h"
#include "game/data/main_man_soul.h"

namespace game {

// An item of a start set.
struct StartSetItem {
  std::int32_t type = 0;
  std::int32_t id = 0;
  std::int32_t count = 0;
};

// What a new game starts with: the party's money and items.
struct StartSet {
  std::int32_t money = 0;
  std::vector<StartSetItem> items;
};

// The fewest bytes each kind of record takes, for bounding the section counts.
constexpr std::size_t kStartSetMinimumBytes = 8;
constexpr std::size_t kItemDefMinimumBytes = 300;
constexpr std::size_t kHeroSoulMinimumBytes = 144;
constexpr std::size_t kEnemySoulMinimumBytes = 136;
constexpr std::size_t kShopMinimumBytes = 204;
constexpr std::size_t kStatusMinimumBytes = 244;

void DecodeStartSet(ByteCursor& cursor, StartSet& set);
// An effect record: its ten 32-bit fields in order (40 bytes).
void DecodeEffect(ByteCursor& cursor, EffectRecord& effect);
// Also an ability definition and a soul's own record: 296 bytes, then its effects.
void DecodeItemDef(ByteCursor& cursor, GDItemDef& item);
// The 296 bytes alone: name, picture name, description and the 18 values.
void DecodeItemFixedPart(ByteCursor& cursor, GDItemDef& item);
void DecodeHeroSoul(ByteCursor& cursor, CGDMainManSoul& soul);
void DecodeEnemySoul(ByteCursor& cursor, CGDEnemySoul& soul);
void DecodeShop(ByteCursor& cursor, GDShopDef& shop);
void DecodeStatusDef(ByteCursor& cursor, GDStatusDef& status);

}  // namespace game
