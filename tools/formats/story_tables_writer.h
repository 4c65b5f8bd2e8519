// Writes the story tables of "msoul.res": the 18-byte event records with their 4-byte
// condition and command entries, and the 120-byte scene records, from descriptions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/res_writer.h"

namespace formats {

// One 4-byte entry: opcode (or condition type), a small operand, and either a 16-bit operand
// or (wide = false) two 8-bit operands.
struct StoryEntry {
  std::uint8_t opcode = 0;
  std::uint8_t small = 0;
  std::int16_t value = 0;

  static StoryEntry of(int opcode, int value = 0, int small = 0) {
    return {static_cast<std::uint8_t>(opcode), static_cast<std::uint8_t>(small), static_cast<std::int16_t>(value)};
  }
  // The item operand: byte 1 kind (above 127 inverted), byte 2 id, byte 3 signed count.
  static StoryEntry item(int opcode, int kindByte, int id, int count) {
    const auto low = static_cast<std::uint8_t>(id);
    const auto high = static_cast<std::uint8_t>(static_cast<std::int8_t>(count));
    return {static_cast<std::uint8_t>(opcode), static_cast<std::uint8_t>(kindByte),
            static_cast<std::int16_t>(low | (high << 8))};
  }
};

struct StoryEvent {
  std::string name;  // at most 12 characters are kept (13 bytes with the terminator)
  std::vector<StoryEntry> conditions;
  std::vector<StoryEntry> commands;
  std::uint8_t runCount = 0;
  // Overrides of the record's counts and first entry, for damaged tables (-1: the true value).
  int conditionCountOverride = -1;
  int commandCountOverride = -1;
  int firstEntryOverride = -1;
};

struct StoryTables {
  std::vector<StoryEvent> events;
};

struct StoryScene {
  std::string name;  // base name without ".SB", at most 11 characters
  std::int32_t dayNight = 0;
  std::int16_t area = 0;
  std::uint16_t firstEvent = 0;
  std::uint16_t firstObjectEvent = 0;
  // The name the player sees (Big5) in the record's first 12 bytes; at most 12 bytes are kept,
  // and a name of 12 runs into the base name without a terminator. None when empty.
  std::string displayName{};
};

// A scene's random encounters, written into its record as int16 fields: up to nine enemy ids
// from byte 34 (the rest 0), the two battle stages (1-based scene entries) at 52 and 54, the
// step threshold at 56, the rate at 58 and the count factor at 60.
struct StorySceneEncounters {
  std::vector<std::int16_t> enemyIds;
  std::array<std::int16_t, 2> battleStages{};
  std::int16_t stepThreshold = 0;
  std::int16_t rate = 0;
  std::int16_t countFactor = 0;
};

// Section types and the scene record's layout as the game reads them.
constexpr std::uint16_t kStoryEventType = 1;
constexpr std::uint16_t kStoryEntryType = 2;
constexpr std::uint16_t kStorySceneCountType = 23;
constexpr std::uint16_t kStorySceneTableType = 24;
constexpr std::size_t kStorySceneRecordBytes = 120;

std::vector<std::uint8_t> storyEventBytes(const StoryTables& tables);
std::vector<std::uint8_t> storyEntryBytes(const StoryTables& tables);
std::vector<std::uint8_t> storySceneBytes(const std::vector<StoryScene>& scenes);
// The scene records with the encounters of the first `encounters.size()` scenes.
std::vector<std::uint8_t> storySceneBytes(const std::vector<StoryScene>& scenes,
                                          const std::vector<StorySceneEncounters>& encounters);

// Adds the event and entry sections (types 1 and 2) and the scene table (types 23 and 24).
ResWriter& addStoryTables(ResWriter& writer, const StoryTables& tables, const std::vector<StoryScene>& scenes);
ResWriter& addStoryTables(ResWriter& writer, const StoryTables& tables, const std::vector<StoryScene>& scenes,
                          const std::vector<StorySceneEncounters>& encounters);

// The per-object event ranges (type 3): record n is object-event number n, its events `first`
// up to but not including `end`.
struct StoryObjectEvents {
  std::int16_t first = 0;
  std::int16_t end = 0;
};
constexpr std::uint16_t kStoryObjectEventType = 3;
ResWriter& addObjectEventTable(ResWriter& writer, const std::vector<StoryObjectEvents>& ranges);

// The NPC table: 40-byte entries, the model name at byte 12 and the actor id at byte 24.
constexpr std::uint16_t kStoryNpcTableType = 22;

// Adds, empty, each table the game cannot go on without that the writer does not hold yet: the
// events, their entries, the object events, the NPC table, the scene count and the scene table.
// A file meant to hold other tables (texts, say) is so one the game takes whole.
ResWriter& addMissingStoryTables(ResWriter& writer);

}  // namespace formats
