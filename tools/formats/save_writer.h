// Builds save files (slots and the super save) section by section, right or deliberately
// wrong: any table size, and per section a count, element size, length or offset that
// disagrees with the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace formats {

struct SaveSectionSpec {
  std::int16_t type = 0;
  std::vector<std::uint8_t> bytes;
  std::int16_t count = 1;
  std::optional<std::uint16_t> elementSize = std::nullopt;  // default: the length
  std::optional<std::uint16_t> length = std::nullopt;       // default: the byte count's low 16 bits
  std::optional<std::int32_t> offset = std::nullopt;        // default: where the bytes land
};

// The table of `tableEntries` entries (unused ones zero), then each section's bytes in order.
std::vector<std::uint8_t> buildSaveFile(const std::vector<SaveSectionSpec>& sections, int tableEntries);

// A 100-byte summary: the version text, version 100, the section count, leader id, 1-based
// scene index, level, tick count, money, placement and save name at their offsets.
struct SaveSummarySpec {
  const char* versionText = "Grenholt Save File Ver 1.00";
  std::int16_t version = 100;  // a slot's; the super save leaves it 0
  std::int16_t sectionCount = 11;
  std::int16_t leaderId = 1;
  std::int16_t sceneIndex = 1;
  std::int16_t level = 1;
  std::int32_t ticks = 0;
  std::int32_t money = 0;
  float position[3] = {0, 0, 0};
  float direction[3] = {0, 1, 0};
  const char* saveName = "";
};
std::vector<std::uint8_t> buildSaveSummary(const SaveSummarySpec& summary);

// A written save file changed as damage or a writer's choice leaves it. The summary's section
// count (the summary found at the first table entry's offset) set to `count`; the file is kept
// as it is when its first entry does not lead to a summary.
std::vector<std::uint8_t> withSummarySectionCount(std::vector<std::uint8_t> file, std::int16_t count);
// Table entry `entry` with an element size of 0: the section omitted, as a writer may omit one.
std::vector<std::uint8_t> withSectionOmitted(std::vector<std::uint8_t> file, int entry);

// A hero-soul record: its id, the leader kind it last led as (0 for a hero that never led) and
// its attributes {id, base, bonus}; every other list empty.
std::vector<std::uint8_t> heroSoulRecord(std::int32_t id, std::int32_t leaderKind,
                                         const std::vector<std::array<std::int32_t, 3>>& attributes);

// A slot of all eleven sections in file order: the summary, a party of the given members,
// the souls, flags and switch bits, run counts (first event 0), no scene states, a 16-byte
// event state, an empty item-pool block, empty switch lists, talk and shop sections.
std::vector<std::uint8_t> slotFile(const SaveSummarySpec& summary, const std::vector<std::int32_t>& members,
                                   const std::vector<std::vector<std::uint8_t>>& soulRecords,
                                   const std::vector<std::uint8_t>& runCounts);

// A super save of the five sections; the header text scrambled with the key, as the game
// writes it.
std::vector<std::uint8_t> superSaveFile(const SaveSummarySpec& summary, const std::vector<std::uint8_t>& runCounts);

}  // namespace formats
