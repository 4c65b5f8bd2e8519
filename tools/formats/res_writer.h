// Writes .res containers, the game's fixed-data files: 46 zero header bytes, the int16 section
// count, 12-byte section entries, then the sections in the order added. "msoul.res" holds
// typed tables (plain, indexed, int and text sections); "RiZiri.res" holds seven sections of
// records, written here from record descriptions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

// A sub-table of an indexed section: its record count and bytes.
struct ResSubTable {
  std::int16_t count = 0;
  std::vector<std::uint8_t> bytes;
};

class ResWriter {
 public:
  // A section of `count` records.
  ResWriter& plain(std::uint16_t type, std::int16_t count, std::vector<std::uint8_t> bytes);
  // A section that begins with an index (bit 15 of its type set): one 12-byte entry per
  // sub-table (its count at byte 4, its size at byte 6), then the sub-tables back to back.
  ResWriter& indexed(std::uint16_t type, const std::vector<ResSubTable>& subTables);
  // A section of one int32 (types 28 and 29).
  ResWriter& integer(std::uint16_t type, std::int32_t value);
  // The text pair: type 34, every text zero-terminated back to back; type 33, the 16-bit
  // offsets of texts 1, 2, ... The reader gives text n >= 2 at offset entry n - 1 and texts
  // 0 and 1 at the block's start, so texts[1] is written but read back as texts[0].
  ResWriter& texts(const std::vector<std::string>& texts);
  // An entry of type 0, which ends the table for the readers.
  ResWriter& end();
  // True when a section of that type (its index bit aside) has been added.
  bool holds(std::uint16_t type) const;

  // The file. Entries carry each section's offset and size (sizes above 65,535 keep their
  // low 16 bits; the RiZiri reader does not read them).
  std::vector<std::uint8_t> build() const;

 private:
  struct Section {
    std::uint16_t type = 0;
    std::int16_t count = 0;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Section> sections_;
};

// ---- RiZiri.res records ----

using ResInt3 = std::array<std::int32_t, 3>;
using ResEffect = std::array<std::int32_t, 10>;  // flags, kind, id, period, counter, value kind, value, revert, applied, spare

// An item definition (also an ability definition and a soul's own record).
struct ResItemRecord {
  std::string name;         // 64 bytes
  std::string character;    // 32 bytes
  std::string description;  // 128 bytes
  std::array<std::int32_t, 18> values{};  // id, type, _, price, ...
  std::vector<ResEffect> effects;
};

struct ResStartSet {
  std::int32_t money = 0;
  std::vector<ResInt3> items;  // type, id, count
};

struct ResSoulHead {
  std::string name;  // 96 bytes
  std::int32_t id = 0;
  std::int32_t value = 0;
};

struct ResHeroRecord {
  ResSoulHead head;
  std::vector<ResInt3> attributes;  // id, base, bonus
  std::vector<ResItemRecord> records;
  std::array<std::int32_t, 6> equipment{};  // item ids of equipment types 6, 1, 2, 3, 4, 5
  std::vector<std::int32_t> unlockTable;
  std::vector<std::vector<ResInt3>> levels;  // per level: attribute id, value, spare
};

struct ResEnemyRecord {
  ResSoulHead head;
  std::vector<ResInt3> attributes;
  std::vector<ResItemRecord> records;
  std::array<std::int32_t, 4> values{};
  std::vector<ResInt3> drops;  // item id, count, item type
  std::vector<std::array<std::int16_t, 2>> pairs;
};

struct ResShopRecord {  // 192 zero bytes, then these
  std::int32_t id = 0;
  std::int32_t value = 0;
  std::vector<ResInt3> goods;  // item id, stock, item type
};

struct ResStatusRecord {  // 224 zero bytes, then these
  std::int32_t id = 0;
  std::array<std::int32_t, 3> more{};
  std::vector<ResInt3> entries;  // attribute id, value, revert
};

struct RiZiriContent {
  std::vector<ResStartSet> startSets;
  std::vector<ResItemRecord> items;
  std::vector<ResHeroRecord> heroes;
  std::vector<ResEnemyRecord> enemies;
  std::vector<ResShopRecord> shops;
  std::vector<ResStatusRecord> statuses;
  std::vector<ResItemRecord> abilities;
};

// The bytes of one record as the file stores it.
std::vector<std::uint8_t> resItemRecordBytes(const ResItemRecord& item);

// A RiZiri.res: seven sections (types 1 to 7) in the order start sets, items, heroes,
// enemies, shops, statuses, abilities, each entry counting its records.
std::vector<std::uint8_t> writeRiZiri(const RiZiriContent& content);

}  // namespace formats
