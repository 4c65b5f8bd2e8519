/*
 * ResWriter collects typed sections in the order its methods are called, and build lays them out
 * as a zeroed header, a section count, one 12-byte entry per section holding its running offset,
 * and then the section bytes back to back. indexed, integer, texts and end each build their
 * section through plain. The file-local record writers below turn RiZiri record descriptions into
 * sections through addSection, one section per record type.
 */
#include "tools/formats/res_writer.h"

#include "tools/formats/binary_writer.h"

namespace formats {

namespace {
constexpr std::size_t kResHeaderBytes = 46;
constexpr std::size_t kResEntryBytes = 12;

// An entry holds the type, a zero 16-bit word, the count, the size cut to 16 bits and a 32-bit
// offset; sub-table index entries use type 0 and offset 0.
void writeEntry(BinaryWriter& out, std::uint16_t type, std::int16_t count, std::size_t size, std::uint32_t offset) {
  out.u16(type).u16(0).u16(static_cast<std::uint16_t>(count)).u16(static_cast<std::uint16_t>(size)).u32(offset);
}
}  // namespace

ResWriter& ResWriter::plain(std::uint16_t type, std::int16_t count, std::vector<std::uint8_t> bytes) {
  sections_.push_back({type, count, std::move(bytes)});
  return *this;
}

ResWriter& ResWriter::indexed(std::uint16_t type, const std::vector<ResSubTable>& subTables) {
  BinaryWriter out;
  // Two sub-tables of 10 and 6 bytes give a 24-byte index followed by 16 bytes of data, 40 bytes
  // in all. The section's count is the number of sub-tables, not the number of records.
  for (const ResSubTable& sub : subTables) writeEntry(out, 0, sub.count, sub.bytes.size(), 0);
  std::vector<std::uint8_t> bytes = out.data();
  for (const ResSubTable& sub : subTables) bytes.insert(bytes.end(), sub.bytes.begin(), sub.bytes.end());
  return plain(static_cast<std::uint16_t>(type | 0x8000), static_cast<std::int16_t>(subTables.size()), std::move(bytes));
}

ResWriter& ResWriter::integer(std::uint16_t type, std::int32_t value) {
  BinaryWriter out;
  out.i32(value);
  return plain(type, 1, out.data());
}

ResWriter& ResWriter::texts(const std::vector<std::string>& texts) {
  BinaryWriter block;
  BinaryWriter offsets;
  for (std::size_t n = 0; n < texts.size(); ++n) {
    // Each offset is taken before its text is appended, so it marks where that text starts: texts
    // {"a", "bc", "d"} give the block "a\0bc\0d\0" and offsets 2 and 5. Text 0 gets no offset, so
    // type 33 counts one fewer than type 34, and an empty list gives two empty sections of count
    // 0.
    if (n >= 1) offsets.u16(static_cast<std::uint16_t>(block.size()));
    block.bytes(texts[n]).u8(0);
  }
  plain(33, static_cast<std::int16_t>(texts.empty() ? 0 : texts.size() - 1), offsets.data());
  return plain(34, static_cast<std::int16_t>(texts.size()), block.data());
}

ResWriter& ResWriter::end() { return plain(0, 0, {}); }

bool ResWriter::holds(std::uint16_t type) const {
  // Bit 15 is masked on both sides, so asking for a plain type also finds an indexed section of
  // that type.
  for (const Section& section : sections_)
    if ((section.type & 0x7FFF) == (type & 0x7FFF)) return true;
  return false;
}

std::vector<std::uint8_t> ResWriter::build() const {
  BinaryWriter out;
  out.bytes(std::string(kResHeaderBytes, '\0'));
  out.u16(static_cast<std::uint16_t>(sections_.size()));
  // Section data starts after the header, the 2-byte count and the table, so with three sections
  // the first one begins at byte 84. Offsets advance by the full byte size even when an entry's
  // 16-bit size field has been cut.
  std::size_t offset = kResHeaderBytes + 2 + kResEntryBytes * sections_.size();
  for (const Section& section : sections_) {
    writeEntry(out, section.type, section.count, section.bytes.size(), static_cast<std::uint32_t>(offset));
    offset += section.bytes.size();
  }
  for (const Section& section : sections_)
    out.bytes(std::string_view(reinterpret_cast<const char*>(section.bytes.data()), section.bytes.size()));
  return out.data();
}

namespace {

void writeInt3s(BinaryWriter& out, const std::vector<ResInt3>& entries) {
  out.i32(static_cast<std::int32_t>(entries.size()));
  for (const ResInt3& entry : entries) out.i32(entry[0]).i32(entry[1]).i32(entry[2]);
}

void writeItem(BinaryWriter& out, const ResItemRecord& item) {
  // With the 64-, 32- and 128-byte texts, 18 values and the effect count, a record is 300 bytes
  // plus 40 bytes per effect.
  out.fixedText(item.name, 64).fixedText(item.character, 32).fixedText(item.description, 128);
  for (const std::int32_t value : item.values) out.i32(value);
  out.i32(static_cast<std::int32_t>(item.effects.size()));
  for (const ResEffect& effect : item.effects)
    for (const std::int32_t field : effect) out.i32(field);
}

// Hero and enemy records share this head: the 96-byte name, the id and value, then the counted
// attribute triples and the counted embedded item records.
void writeSoulCommon(BinaryWriter& out, const ResSoulHead& head, const std::vector<ResInt3>& attributes,
                     const std::vector<ResItemRecord>& records) {
  out.fixedText(head.name, 96).i32(head.id).i32(head.value);
  writeInt3s(out, attributes);
  out.i32(static_cast<std::int32_t>(records.size()));
  for (const ResItemRecord& record : records) writeItem(out, record);
}

template <typename Record, typename Write>
void addSection(ResWriter& writer, std::uint16_t type, const std::vector<Record>& records, Write write) {
  BinaryWriter out;
  for (const Record& record : records) write(out, record);
  writer.plain(type, static_cast<std::int16_t>(records.size()), out.data());
}

}  // namespace

std::vector<std::uint8_t> resItemRecordBytes(const ResItemRecord& item) {
  BinaryWriter out;
  writeItem(out, item);
  return out.data();
}

std::vector<std::uint8_t> writeRiZiri(const RiZiriContent& content) {
  ResWriter writer;
  addSection(writer, 1, content.startSets, [](BinaryWriter& out, const ResStartSet& set) {
    out.i32(set.money);
    writeInt3s(out, set.items);
  });
  addSection(writer, 2, content.items, writeItem);
  addSection(writer, 3, content.heroes, [](BinaryWriter& out, const ResHeroRecord& hero) {
    writeSoulCommon(out, hero.head, hero.attributes, hero.records);
    for (const std::int32_t id : hero.equipment) out.i32(id);
    out.i32(static_cast<std::int32_t>(hero.unlockTable.size()));
    for (const std::int32_t entry : hero.unlockTable) out.i32(entry);
    out.i32(static_cast<std::int32_t>(hero.levels.size()));
    for (const std::vector<ResInt3>& level : hero.levels) writeInt3s(out, level);
  });
  addSection(writer, 4, content.enemies, [](BinaryWriter& out, const ResEnemyRecord& enemy) {
    writeSoulCommon(out, enemy.head, enemy.attributes, enemy.records);
    for (const std::int32_t value : enemy.values) out.i32(value);
    writeInt3s(out, enemy.drops);
    out.i32(static_cast<std::int32_t>(enemy.pairs.size()));
    for (const auto& pair : enemy.pairs)
      out.u16(static_cast<std::uint16_t>(pair[0])).u16(static_cast<std::uint16_t>(pair[1]));
  });
  addSection(writer, 5, content.shops, [](BinaryWriter& out, const ResShopRecord& shop) {
    out.bytes(std::string(192, '\0')).i32(shop.id).i32(shop.value);
    writeInt3s(out, shop.goods);
  });
  addSection(writer, 6, content.statuses, [](BinaryWriter& out, const ResStatusRecord& status) {
    out.bytes(std::string(224, '\0')).i32(status.id);
    for (const std::int32_t value : status.more) out.i32(value);
    writeInt3s(out, status.entries);
  });
  addSection(writer, 7, content.abilities, writeItem);
  return writer.build();
}

}  // namespace formats
