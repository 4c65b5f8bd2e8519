/*
 * Turns a SuperSaveContent into the five-section save image and writes it to the save folder
 * through ReplaceDataFile. It checks a file's header and summary entries, and it parses the switch
 * bits, run counts and pending switches back out. Building and checking share the section types
 * and the summary length from save_file_format.h, so a file this code writes passes
 * CheckSuperSave.
 */
#include "game/flow/super_save.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>

#include "game/components/byte_cursor.h"
#include "game/components/data_file_bytes.h"
#include "game/data/little_endian.h"
#include "game/flow/save_file_format.h"
#include "game/world/data_file_replace.h"
#include "platform/debug_trace.h"
#include "platform/files.h"

namespace game {

namespace {

constexpr const char* kSuperSaveVersionText = "Grenholt Save File Ver1.00";
constexpr std::size_t kSuperSaveSwitchBytes = 256;

// The summary is kSaveSummaryLength bytes, zero-filled, with the version text at its start. Four
// little-endian u16 values (8 bytes) go at kSectionCount. Then ticks, money and six floats (32
// bytes) go at kTickCount. The id, scene and kills fields are cast to u16, so a negative value
// keeps its bit pattern.
std::vector<std::uint8_t> SuperSaveSummaryBytes(const SuperSaveSummary& summary) {
  std::vector<std::uint8_t> bytes(kSaveSummaryLength, 0);
  std::memcpy(bytes.data(), kSuperSaveVersionText, std::strlen(kSuperSaveVersionText));
  std::vector<std::uint8_t> fields;
  le::PutU16(fields, kSuperSaveSectionCount);
  le::PutU16(fields, static_cast<std::uint16_t>(summary.leaderId));
  le::PutU16(fields, static_cast<std::uint16_t>(summary.sceneIndex));
  le::PutU16(fields, static_cast<std::uint16_t>(summary.leaderKills));
  std::copy(fields.begin(), fields.end(), bytes.begin() + SaveSummaryField::kSectionCount);
  fields.clear();
  le::PutI32(fields, summary.ticks);
  le::PutI32(fields, summary.money);
  for (float value : summary.position) le::PutF32(fields, value);
  for (float value : summary.direction) le::PutF32(fields, value);
  std::copy(fields.begin(), fields.end(), bytes.begin() + SaveSummaryField::kTickCount);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> BuildSuperSave(const SuperSaveContent& content) {
  // The run-count section's third field is the body size minus 4. A 10-byte body gives 6, and any
  // body shorter than 4 bytes gives 0 rather than a negative value.
  const std::vector<SaveSectionBlock> sections = {
      SaveSectionBlock::Single(kSaveSummarySection, SuperSaveSummaryBytes(content.summary)),
      SaveSectionBlock::Single(kSaveHeaderText, ScrambleSuperSaveHeader()),
      SaveSectionBlock::Single(kSaveFlagsAndSwitches, {content.switchBits.begin(), content.switchBits.end()}),
      {kSaveRunCounts, 1, static_cast<std::int16_t>(content.runCounts.size() - std::min<std::size_t>(4, content.runCounts.size())),
       content.runCounts},
      SaveSectionBlock::Single(kSaveSwitchLists, content.pendingSwitches)};
  return BuildSaveFile(sections, kSuperSaveSectionCount);
}

bool WriteSuperSaveFile(const SuperSaveContent& content) {
  std::error_code ignored;
  // A failure to create the folder is ignored here. It shows up as a failed ReplaceDataFile
  // instead.
  std::filesystem::create_directories(platform::resolvePathForWrite("save"), ignored);
  const bool written = ReplaceDataFile(kSuperSaveFileName, BuildSuperSave(content));
  // Called whether or not the write succeeded, so later listings read the folder again.
  platform::forgetDirectoryListings();
  return written;
}

int CheckSuperSaveFile() {
  const auto file = ReadDataFileBytes(kSuperSaveFileName);
  return file ? CheckSuperSave(*file) : 0;
}

// Only the first two table entries are examined, and an entry of any other type passes. Both
// entries are checked even after one fails, so both problems are traced. An entry whose offset and
// length reach past the end of the file fails as if damaged.
int CheckSuperSave(std::span<const std::uint8_t> file) {
  const auto entries = ReadSaveTable(file, kSuperSaveSectionCount);
  if (!entries) return 0;
  bool valid = true;
  for (std::size_t i = 0; i < 2; ++i) {
    const SaveSectionEntry& entry = (*entries)[i];
    const bool inside = entry.offset >= 0 && std::size_t(entry.offset) + entry.length <= file.size();
    if (entry.type == kSaveHeaderText) {
      if (!inside || !IsSuperSaveHeader(file.subspan(std::size_t(entry.offset), entry.length))) {
        platform::debugTrace("Illegial Save file!");
        valid = false;
      }
    } else if (entry.type == kSaveSummarySection && (entry.length != kSaveSummaryLength || !inside)) {
      platform::debugTrace("Save file version no compatible!");
      valid = false;
    }
  }
  return valid ? 1 : 0;
}

std::optional<SuperSaveRead> ReadSuperSaveFile() {
  const auto file = ReadDataFileBytes(kSuperSaveFileName);
  if (!file) return std::nullopt;
  return ParseSuperSave(*file);
}

// Section types other than the three kept are skipped. If a type appears twice, the later section
// wins.
std::optional<SuperSaveRead> ParseSuperSave(std::span<const std::uint8_t> file) {
  const auto visit = VisitSaveSections(file, kSuperSaveSectionCount);
  if (!visit) return std::nullopt;
  SuperSaveRead read;
  for (const SaveFileSection& section : visit->sections) {
    if (section.entry.type == kSaveFlagsAndSwitches) {
      // A switch section shorter than 256 bytes rejects the whole file. A longer one keeps only
      // its first 256 bytes.
      if (section.bytes.size() < kSuperSaveSwitchBytes) return std::nullopt;
      std::copy_n(section.bytes.begin(), kSuperSaveSwitchBytes, read.switchBits.begin());
      read.hasSwitchBits = true;
    } else if (section.entry.type == kSaveRunCounts) {
      read.runCounts.assign(section.bytes.begin(), section.bytes.end());
    } else if (section.entry.type == kSaveSwitchLists) {
      read.pendingSwitches.assign(section.bytes.begin(), section.bytes.end());
    }
  }
  return read;
}

}  // namespace game
