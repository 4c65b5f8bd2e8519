/*
 * Builds save-file bytes: buildSaveFile lays out a table of 12-byte section entries followed by
 * the section bodies, and buildSaveSummary fills the summary section. slotFile and superSaveFile
 * assemble complete files from fixed lists of sections, with heroSoulRecord building the soul
 * records slotFile takes. The with... functions patch 16-bit fields of a file that is already
 * built and return it unchanged when the bytes they need are missing.
 */
#include "tools/formats/save_writer.h"

#include <cstring>
#include <string_view>

#include "tools/formats/binary_writer.h"

namespace formats {

std::vector<std::uint8_t> buildSaveFile(const std::vector<SaveSectionSpec>& sections, int tableEntries) {
  BinaryWriter file;
  // Bodies start right after the table at 12 bytes per entry, so eleven entries put the first body
  // at byte 132. Table slots beyond the given sections are written as zero entries, and sections
  // beyond the table size are dropped, bodies included.
  std::uint32_t offset = 12u * static_cast<std::uint32_t>(tableEntries);
  for (int i = 0; i < tableEntries; ++i) {
    if (static_cast<std::size_t>(i) >= sections.size()) {
      file.u32(0).u32(0).u32(0);
      continue;
    }
    const SaveSectionSpec& section = sections[static_cast<std::size_t>(i)];
    // Length, element size and offset can each be overridden. The element size defaults to the
    // length, which defaults to the byte count cut to 16 bits, while the running offset always
    // advances by the real byte count.
    const auto length = section.length.value_or(static_cast<std::uint16_t>(section.bytes.size()));
    file.u16(static_cast<std::uint16_t>(section.type))
        .u16(section.elementSize.value_or(length))
        .u16(static_cast<std::uint16_t>(section.count))
        .u16(length)
        .i32(section.offset.value_or(static_cast<std::int32_t>(offset)));
    offset += static_cast<std::uint32_t>(section.bytes.size());
  }
  for (std::size_t i = 0; i < sections.size() && i < static_cast<std::size_t>(tableEntries); ++i)
    file.bytes({reinterpret_cast<const char*>(sections[i].bytes.data()), sections[i].bytes.size()});
  return file.data();
}

std::vector<std::uint8_t> buildSaveSummary(const SaveSummarySpec& summary) {
  BinaryWriter out;
  // Fields in order: the 32-byte version text, six 16-bit words (version, section count, leader,
  // scene, level, zero), ticks and money, the position and direction floats, then the 21-byte name
  // padded with 3 zero bytes.
  out.fixedText(summary.versionText, 32)
      .u16(static_cast<std::uint16_t>(summary.version))
      .u16(static_cast<std::uint16_t>(summary.sectionCount))
      .u16(static_cast<std::uint16_t>(summary.leaderId))
      .u16(static_cast<std::uint16_t>(summary.sceneIndex))
      .u16(static_cast<std::uint16_t>(summary.level))
      .u16(0)
      .i32(summary.ticks)
      .i32(summary.money);
  for (float value : summary.position) out.f32(value);
  for (float value : summary.direction) out.f32(value);
  out.fixedText(summary.saveName, 21).fixedText("", 3);
  return out.data();
}

namespace {

void putU16(std::vector<std::uint8_t>& file, std::size_t at, std::uint16_t value) {
  file[at] = static_cast<std::uint8_t>(value);
  file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::vector<std::uint8_t> countedZeros(int lists) {
  return std::vector<std::uint8_t>(2 * static_cast<std::size_t>(lists), 0);
}

std::vector<std::uint8_t> runCountBody(const std::vector<std::uint8_t>& runCounts) {
  BinaryWriter body;
  body.i32(0);
  for (std::uint8_t count : runCounts) body.u8(count);
  return body.data();
}

}  // namespace

std::vector<std::uint8_t> withSummarySectionCount(std::vector<std::uint8_t> file, std::int16_t count) {
  constexpr std::size_t kCountInSummary = 34;
  if (file.size() < 12) return file;
  std::uint32_t summary = 0;
  std::memcpy(&summary, &file[8], sizeof summary);
  // The summary is found through the first table entry: its type must be 1 (bytes 0 and 1), and
  // its offset at byte 8 must leave room for the count, which sits 34 bytes into the summary,
  // after the version text and the version word.
  if (file[0] != 1 || file[1] != 0 || summary + kCountInSummary + 2 > file.size()) return file;
  putU16(file, summary + kCountInSummary, static_cast<std::uint16_t>(count));
  return file;
}

std::vector<std::uint8_t> withSectionOmitted(std::vector<std::uint8_t> file, int entry) {
  // The name holds the byte offset of the entry's element-size field, 2 bytes into its 12-byte
  // entry, so entry 3 sets bytes 38 and 39 to zero.
  const std::size_t elementSize = 12 * static_cast<std::size_t>(entry) + 2;
  if (entry >= 0 && elementSize + 2 <= file.size()) putU16(file, elementSize, 0);
  return file;
}

std::vector<std::uint8_t> heroSoulRecord(std::int32_t id, std::int32_t leaderKind,
                                         const std::vector<std::array<std::int32_t, 3>>& attributes) {
  BinaryWriter record;
  record.i32(id).i32(leaderKind).u16(static_cast<std::uint16_t>(attributes.size()));
  for (const auto& attribute : attributes) record.i32(attribute[0]).i32(attribute[1]).i32(attribute[2]);
  std::vector<std::uint8_t> bytes = record.data();
  // After the attributes come 32 zero 16-bit counts, 24 zero bytes for the equipment slots and 3
  // more zero counts, so a record with one attribute is 10 + 12 + 64 + 24 + 6 = 116 bytes.
  const std::vector<std::uint8_t> statusesAndLists = countedZeros(1 + 30 + 1);
  bytes.insert(bytes.end(), statusesAndLists.begin(), statusesAndLists.end());
  bytes.insert(bytes.end(), 4 * 6, 0);  // six empty equipment slots
  const std::vector<std::uint8_t> tail = countedZeros(3);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

std::vector<std::uint8_t> slotFile(const SaveSummarySpec& summary, const std::vector<std::int32_t>& members,
                                   const std::vector<std::vector<std::uint8_t>>& soulRecords,
                                   const std::vector<std::uint8_t>& runCounts) {
  BinaryWriter party;
  // Money goes in the fifth of eight int32 slots, followed by the counted member ids and five zero
  // 16-bit words.
  for (int i = 0; i < 8; ++i) party.i32(i == 4 ? summary.money : 0);
  party.u16(static_cast<std::uint16_t>(members.size()));
  for (std::int32_t id : members) party.i32(id);
  for (int i = 0; i < 5; ++i) party.u16(0);
  std::vector<std::uint8_t> souls;
  for (const auto& record : soulRecords) souls.insert(souls.end(), record.begin(), record.end());
  BinaryWriter itemPool;
  itemPool.i32(24).bytes("IPOS").i32(100);
  for (int i = 0; i < 5; ++i) itemPool.i32(0);
  BinaryWriter talk;
  talk.bytes(std::string_view("Talk Data", 10)).i32(0);
  // Only the soul and run-count sections set counts, and the run-count entry uses element size 1,
  // one byte per count after its leading zero int32.
  return buildSaveFile({{.type = 1, .bytes = buildSaveSummary(summary)},
                        {.type = 2, .bytes = party.data()},
                        {.type = 3, .bytes = souls, .count = static_cast<std::int16_t>(soulRecords.size())},
                        {.type = 4, .bytes = std::vector<std::uint8_t>(320, 0)},
                        {.type = 11, .bytes = runCountBody(runCounts), .count = static_cast<std::int16_t>(runCounts.size()),
                         .elementSize = 1},
                        {.type = 6, .bytes = {}, .count = 0},
                        {.type = 7, .bytes = std::vector<std::uint8_t>(16, 0)},
                        {.type = 8, .bytes = itemPool.data()},
                        {.type = 9, .bytes = std::vector<std::uint8_t>(8, 0)},
                        {.type = 10, .bytes = talk.data()},
                        {.type = 12, .bytes = std::vector<std::uint8_t>(4, 0)}},
                       11);
}

std::vector<std::uint8_t> superSaveFile(const SaveSummarySpec& summary, const std::vector<std::uint8_t>& runCounts) {
  static constexpr std::string_view kText = "Vantorell Grenholt Super Save";
  static constexpr std::string_view kKey = "FinalRoad";
  std::vector<std::uint8_t> header;
  // Each header byte is a text character plus the key character at the same position modulo the
  // key length, wrapping at 256, and a zero byte ends the header.
  for (std::size_t i = 0; i < kText.size(); ++i)
    header.push_back(static_cast<std::uint8_t>(kText[i] + kKey[i % kKey.size()]));
  header.push_back(0);
  SaveSummarySpec superSummary = summary;
  superSummary.versionText = "Grenholt Save File Ver1.00";
  superSummary.sectionCount = 5;
  superSummary.version = 0;
  return buildSaveFile({{.type = 1, .bytes = buildSaveSummary(superSummary)},
                        {.type = 0, .bytes = header},
                        {.type = 4, .bytes = std::vector<std::uint8_t>(256, 0)},
                        {.type = 11, .bytes = runCountBody(runCounts), .count = static_cast<std::int16_t>(runCounts.size()),
                         .elementSize = 1},
                        {.type = 9, .bytes = std::vector<std::uint8_t>(4, 0)}},
                       5);
}

}  // namespace formats
