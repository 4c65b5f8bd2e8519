/*
 * Lays out and reads back the save files' section tables. BuildSaveFile writes the 12-byte entries
 * and then the sections at absolute offsets, and VisitSaveSections bounds each listed section to
 * the file, with the summary section deciding how many entries are visited. The super save's
 * header is scrambled and checked with a repeating key, and ReadSaveCount rejects counts the
 * remaining bytes cannot hold.
 */
#include "game/flow/save_file_format.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "game/components/byte_cursor.h"
#include "game/data/little_endian.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

constexpr std::string_view kSuperSaveHeaderText = "Vantorell Grenholt Super Save";
// The header text is stored with byte i raised by key byte (i mod 9).
constexpr std::string_view kSuperSaveHeaderKey = "FinalRoad";

// The key repeats every 9 bytes, so index 10 uses key byte 1.
std::uint8_t SuperSaveKeyByte(std::size_t index) {
  return static_cast<std::uint8_t>(kSuperSaveHeaderKey[index % kSuperSaveHeaderKey.size()]);
}

}  // namespace

SaveSectionBlock SaveSectionBlock::Single(std::int16_t type, std::vector<std::uint8_t> bytes, std::int16_t count) {
  SaveSectionBlock block;
  block.type = type;
  // Only the low 16 bits of the length are kept: a 70,000-byte block records 4,464.
  block.elementSize = static_cast<std::uint16_t>(bytes.size());
  block.count = count;
  block.bytes = std::move(bytes);
  return block;
}

std::string SaveSlotFileName(int slot, const char* extension) {
  char name[48];
  std::snprintf(name, sizeof name, "save\\GhSave%02d.%s", slot, extension);
  return name;
}

std::vector<std::uint8_t> BuildSaveFile(std::span<const SaveSectionBlock> sections, int tableEntries) {
  const std::size_t tableBytes = kSaveEntryBytes * static_cast<std::size_t>(tableEntries);
  std::vector<std::uint8_t> file;
  // Section bytes start right after the table. With 11 entries the first section lands at offset
  // 132, and each later one at the previous offset plus its length.
  std::size_t offset = tableBytes;
  for (int i = 0; i < tableEntries; ++i) {
    if (static_cast<std::size_t>(i) >= sections.size()) {
      // Entries past the given sections are 12 zero bytes, which readers pass over as absent.
      file.resize(file.size() + kSaveEntryBytes, 0);
      continue;
    }
    const SaveSectionBlock& section = sections[static_cast<std::size_t>(i)];
    le::PutU16(file, static_cast<std::uint16_t>(section.type));
    le::PutU16(file, section.elementSize);
    le::PutU16(file, static_cast<std::uint16_t>(section.count));
    le::PutU16(file, static_cast<std::uint16_t>(section.bytes.size()));
    le::PutU32(file, static_cast<std::uint32_t>(offset));
    offset += section.bytes.size();
  }
  for (std::size_t i = 0; i < sections.size() && i < static_cast<std::size_t>(tableEntries); ++i)
    file.insert(file.end(), sections[i].bytes.begin(), sections[i].bytes.end());
  return file;
}

std::optional<std::vector<SaveSectionEntry>> ReadSaveTable(std::span<const std::uint8_t> file, int tableEntries) {
  ByteCursor cursor(file);
  std::vector<SaveSectionEntry> entries(static_cast<std::size_t>(tableEntries));
  for (SaveSectionEntry& entry : entries) {
    entry.type = cursor.I16();
    entry.elementSize = cursor.U16();
    entry.count = cursor.I16();
    entry.length = cursor.U16();
    // Fields are read even after the cursor fails; only the check below decides, so a short file
    // yields no table.
    entry.offset = cursor.I32();
  }
  if (cursor.Failed()) return std::nullopt;
  return entries;
}

std::optional<SaveSectionVisit> VisitSaveSections(std::span<const std::uint8_t> file, int tableEntries) {
  const auto table = ReadSaveTable(file, tableEntries);
  if (!table) return std::nullopt;
  const std::int64_t tableBytes = static_cast<std::int64_t>(kSaveEntryBytes) * tableEntries;
  const auto fileBytes = static_cast<std::int64_t>(file.size());
  SaveSectionVisit visit;
  // Only entry 0 is visited until a summary section raises the limit.
  int visitLimit = 1;
  int next = 0;  // the first entry the visit leaves
  while (next < visitLimit && next < tableEntries) {
    const int i = next++;
    const SaveSectionEntry& entry = (*table)[static_cast<std::size_t>(i)];
    if (entry.elementSize == 0) continue;
    std::int64_t extent = entry.length;
    if (entry.type == kSaveHeroSouls) {
      const bool last = i + 1 >= tableEntries;
      // A hero-soul extent comes from the offsets, and its low 16 bits must equal the stored
      // length: an extent of 70,000 matches a length of 4,464.
      extent = (last ? fileBytes : (*table)[static_cast<std::size_t>(i) + 1].offset) - std::int64_t{entry.offset};
      if (extent < 0 || (extent & 0xFFFF) != entry.length) return std::nullopt;
    }
    if (entry.offset < tableBytes || entry.offset + extent > fileBytes) return std::nullopt;
    visit.sections.push_back(
        {entry, file.subspan(static_cast<std::size_t>(entry.offset), static_cast<std::size_t>(extent))});
    if (entry.type != kSaveSummarySection) continue;
    if (entry.length != kSaveSummaryLength) {
      platform::debugTrace("Save file version no compatible!");
      break;
    }
    ByteCursor summary(visit.sections.back().bytes);
    summary.Skip(SaveSummaryField::kSectionCount);
    // The count is clamped to 1..tableEntries, so in an 11-entry slot a count of 0 gives 1 and 50
    // gives 11.
    visitLimit = std::clamp<int>(summary.I16(), 1, tableEntries);
  }
  // next is the first entry not visited, also after a break on a wrong-length summary.
  visit.leftListedSections = std::any_of(table->begin() + next, table->end(),
                                         [](const SaveSectionEntry& entry) { return entry.elementSize != 0; });
  return visit;
}

std::vector<std::uint8_t> ScrambleSuperSaveHeader() {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < kSuperSaveHeaderText.size(); ++i)
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(kSuperSaveHeaderText[i]) + SuperSaveKeyByte(i)));
  // The closing NUL marks where IsSuperSaveHeader stops reading.
  bytes.push_back(0);
  return bytes;
}

bool IsSuperSaveHeader(std::span<const std::uint8_t> bytes) {
  std::string text;
  // A stored zero byte ends the text, as does the span's end.
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != 0; ++i)
    text.push_back(static_cast<char>(static_cast<std::uint8_t>(bytes[i] - SuperSaveKeyByte(i))));
  if (text.size() != kSuperSaveHeaderText.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(kSuperSaveHeaderText[i])))
      return false;
  return true;
}

int ReadSaveCount(ByteCursor& cursor, std::size_t elementBytes) {
  const int count = cursor.I16();
  // With 8-byte elements, a count of 10 needs 80 bytes left; with 79 the cursor fails.
  if (count < 0 || static_cast<std::size_t>(count) * elementBytes > cursor.Left()) {
    cursor.Fail();
    return 0;
  }
  return count;
}

}  // namespace game
