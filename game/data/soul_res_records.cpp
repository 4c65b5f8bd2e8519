/*
 * Decoders that each read one record from a ByteCursor, field by field in stored order. Each
 * counted list is sized from cursor.Count, given the bytes of one entry, and then filled. An item
 * definition also serves as an ability and as a soul's own record. Heroes and enemies share the
 * soul head, then each adds its own tail. The caller checks the cursor for failure afterwards.
 */
#include "game/data/soul_res_records.h"

namespace game {

namespace {

// Ten int32 fields of 4 bytes each make the 40-byte effect record that DecodeEffect reads.
constexpr std::size_t kEffectBytes = 40;
// The entry size of every three-int32 list: attributes, start-set items, level entries, drops,
// shop goods and status entries.
constexpr std::size_t kTripleBytes = 12;

// The soul head: the name, the id at byte 96 and a value at byte 100; then the attributes and
// the soul's own records, which heroes and enemies share.
void DecodeSoulCommon(ByteCursor& cursor, CGDManSoul& soul) {
  cursor.Bytes(soul.name);
  soul.id = cursor.I32();
  soul.headValue = cursor.I32();
  soul.attributes.resize(cursor.Count(kTripleBytes));
  for (AttributeEntry& attribute : soul.attributes) {
    attribute.id = cursor.I32();
    attribute.base = cursor.I32();
    attribute.bonus = cursor.I32();
  }
  // The soul's own records are full item definitions. The loop stops at the first cursor failure,
  // so a bad count does not keep appending records.
  const std::int32_t records = cursor.Count(kItemDefMinimumBytes);
  for (std::int32_t i = 0; i < records && !cursor.Failed(); ++i) DecodeItemDef(cursor, soul.records.emplace_back());
}

}  // namespace

void DecodeEffect(ByteCursor& cursor, EffectRecord& effect) {
  // Walking the pointers in list order gives the stored field order. Adding a field here changes
  // the 40-byte size.
  for (std::int32_t* field : {&effect.flags, &effect.kind, &effect.id, &effect.period, &effect.counter,
                              &effect.valueKind, &effect.value, &effect.revert, &effect.applied, &effect.spare})
    *field = cursor.I32();
}

void DecodeStartSet(ByteCursor& cursor, StartSet& set) {
  set.money = cursor.I32();
  // The int32 money plus the 4-byte item count give the 8-byte minimum of a start set. Each item
  // is stored as type, id, count.
  set.items.resize(cursor.Count(kTripleBytes));
  for (StartSetItem& item : set.items) {
    item.type = cursor.I32();
    item.id = cursor.I32();
    item.count = cursor.I32();
  }
}

void DecodeItemFixedPart(ByteCursor& cursor, GDItemDef& item) {
  // The three fixed-size text fields and the 18 int32 values (72 bytes) make the 296-byte fixed
  // part, so the texts take 224 bytes together.
  cursor.Bytes(item.name);
  cursor.Bytes(item.character);
  cursor.Bytes(item.description);
  for (std::int32_t& value : item.values) value = cursor.I32();
}

void DecodeItemDef(ByteCursor& cursor, GDItemDef& item) {
  DecodeItemFixedPart(cursor, item);
  // The 4-byte effect count follows the fixed part: 296 + 4 gives the 300-byte minimum used for
  // item and ability sections.
  item.effects.resize(cursor.Count(kEffectBytes));
  for (EffectRecord& effect : item.effects) DecodeEffect(cursor, effect);
}

void DecodeHeroSoul(ByteCursor& cursor, CGDMainManSoul& soul) {
  DecodeSoulCommon(cursor, soul);
  // The stored equipment ids follow the soul head; SetUpHero later clears each slot and wears the
  // item through Equip.
  for (std::int32_t& id : soul.equippedIds) id = cursor.I32();
  // Each unlock entry is a single int32, hence the entry size of 4.
  soul.unlockTable.resize(cursor.Count(4));
  for (std::int32_t& entry : soul.unlockTable) entry = cursor.I32();
  // A list of lists: each outer entry is at least its own 4-byte count, followed by that many
  // 12-byte level entries.
  soul.levelTable.resize(cursor.Count(4));
  for (std::vector<LevelEntry>& list : soul.levelTable) {
    list.resize(cursor.Count(kTripleBytes));
    for (LevelEntry& entry : list) {
      entry.attributeId = cursor.I32();
      entry.value = cursor.I32();
      entry.spare = cursor.I32();
    }
  }
}

void DecodeEnemySoul(ByteCursor& cursor, CGDEnemySoul& soul) {
  DecodeSoulCommon(cursor, soul);
  for (std::int32_t& value : soul.enemyValues) value = cursor.I32();
  soul.drops.resize(cursor.Count(kTripleBytes));
  for (EnemyDrop& drop : soul.drops) {
    drop.itemId = cursor.I32();
    drop.count = cursor.I32();
    drop.itemType = cursor.I32();
  }
  // A pair is two int16 values, 4 bytes an entry.
  soul.pairs.resize(cursor.Count(4));
  for (SoulPair& pair : soul.pairs) {
    pair.first = cursor.I16();
    pair.second = cursor.I16();
  }
}

void DecodeShop(ByteCursor& cursor, GDShopDef& shop) {
  cursor.Bytes(shop.data);
  shop.id = cursor.I32();
  shop.value = cursor.I32();
  shop.goods.resize(cursor.Count(kTripleBytes));
  for (ShopGood& good : shop.goods) {
    good.itemId = cursor.I32();
    good.stock = cursor.I32();
    good.itemType = cursor.I32();
  }
}

void DecodeStatusDef(ByteCursor& cursor, GDStatusDef& status) {
  cursor.Bytes(status.data);
  status.id = cursor.I32();
  // A fixed number of int32 values sits between the id and the counted entry list.
  for (std::int32_t& value : status.more) value = cursor.I32();
  status.entries.resize(cursor.Count(kTripleBytes));
  for (StatusDefEntry& entry : status.entries) {
    entry.attributeId = cursor.I32();
    entry.value = cursor.I32();
    entry.revert = cursor.I32();
  }
}

}  // namespace game
