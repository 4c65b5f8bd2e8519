/*
 * Builds the byte images of the story tables and adds them to a ResWriter as plain sections. Event
 * records point into the entry table by a running first-entry index, so storyEventBytes and
 * storyEntryBytes must walk the events in the same order: each event's conditions, then its
 * commands. Scene records are laid out zero-filled first, and the encounter fields are then
 * patched into that same buffer. addMissingStoryTables only fills in types the writer does not
 * hold yet.
 */
#include "tools/formats/story_tables_writer.h"

#include <algorithm>

namespace formats {

namespace {

// Stores the low 16 bits little-endian, so 0x1234 becomes 0x34 then 0x12; higher bits are dropped,
// and the two bytes must already exist in the buffer.
void putStoryU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Copies at most room - 1 bytes and writes no terminator itself: the last byte of the field stays
// the zero from the buffer's initial fill. A 13-byte field therefore keeps 12 characters.
void putStoryText(std::vector<std::uint8_t>& out, std::size_t at, const std::string& text, std::size_t room) {
  const std::size_t length = std::min(text.size(), room - 1);
  std::copy_n(text.begin(), length, out.begin() + static_cast<std::ptrdiff_t>(at));
}

// The value goes through uint16 so that negative operands keep their two's-complement bits, for
// example -1 gives the bytes FF FF.
void appendStoryEntry(std::vector<std::uint8_t>& out, const StoryEntry& entry) {
  out.push_back(entry.opcode);
  out.push_back(entry.small);
  out.push_back(static_cast<std::uint8_t>(entry.value));
  out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(entry.value) >> 8));
}

}  // namespace

std::vector<std::uint8_t> storyEventBytes(const StoryTables& tables) {
  constexpr std::size_t kRecordBytes = 18;
  std::vector<std::uint8_t> out(tables.events.size() * kRecordBytes, 0);
  std::size_t nextEntry = 0;
  for (std::size_t i = 0; i < tables.events.size(); ++i) {
    const StoryEvent& event = tables.events[i];
    const std::size_t at = i * kRecordBytes;
    putStoryText(out, at, event.name, 13);
    out[at + 13] = event.runCount;
    // An override of zero or more is used as it stands; a negative one yields the true value.
    const auto pick = [](int override, std::size_t real) { return override >= 0 ? static_cast<std::size_t>(override) : real; };
    // The counts are cut to one byte, so 300 conditions would be stored as 44.
    out[at + 14] = static_cast<std::uint8_t>(pick(event.conditionCountOverride, event.conditions.size()));
    out[at + 15] = static_cast<std::uint8_t>(pick(event.commandCountOverride, event.commands.size()));
    // The first entry is the number of entries of all earlier events: events with 2+1 and 1+3
    // entries get 0 and 3. An override changes only this record, because nextEntry always advances
    // by the true sizes.
    putStoryU16(out, at + 16, static_cast<std::uint32_t>(pick(event.firstEntryOverride, nextEntry)));
    nextEntry += event.conditions.size() + event.commands.size();
  }
  return out;
}

std::vector<std::uint8_t> storyEntryBytes(const StoryTables& tables) {
  std::vector<std::uint8_t> out;
  for (const StoryEvent& event : tables.events) {
    for (const StoryEntry& entry : event.conditions) appendStoryEntry(out, entry);
    for (const StoryEntry& entry : event.commands) appendStoryEntry(out, entry);
  }
  return out;
}

std::vector<std::uint8_t> storySceneBytes(const std::vector<StoryScene>& scenes) {
  std::vector<std::uint8_t> out(scenes.size() * kStorySceneRecordBytes, 0);
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const StoryScene& scene = scenes[i];
    const std::size_t at = i * kStorySceneRecordBytes;
    constexpr std::size_t kDisplayNameBytes = 12;
    // The display name gets no terminator; a 12-byte name fills bytes 0 to 11 right up to the base
    // name at byte 12.
    std::copy_n(scene.displayName.begin(), std::min(scene.displayName.size(), kDisplayNameBytes),
                out.begin() + static_cast<std::ptrdiff_t>(at));
    putStoryText(out, at + 12, scene.name, 12);
    // The int32 is split into its low half at byte 24 and its high half at byte 26.
    putStoryU16(out, at + 24, static_cast<std::uint32_t>(scene.dayNight));
    putStoryU16(out, at + 26, static_cast<std::uint32_t>(scene.dayNight) >> 16);
    putStoryU16(out, at + 28, static_cast<std::uint16_t>(scene.area));
    putStoryU16(out, at + 30, scene.firstEvent);
    putStoryU16(out, at + 32, scene.firstObjectEvent);
  }
  return out;
}

std::vector<std::uint8_t> storySceneBytes(const std::vector<StoryScene>& scenes,
                                          const std::vector<StorySceneEncounters>& encounters) {
  constexpr std::size_t kEnemyIds = 34, kEnemyIdCount = 9, kBattleStages = 52, kStepThreshold = 56;
  // Encounters past the number of scenes are ignored, enemy ids past nine are dropped, and missing
  // ids keep the zero fill.
  std::vector<std::uint8_t> out = storySceneBytes(scenes);
  for (std::size_t i = 0; i < encounters.size() && i < scenes.size(); ++i) {
    const StorySceneEncounters& table = encounters[i];
    const std::size_t at = i * kStorySceneRecordBytes;
    for (std::size_t k = 0; k < table.enemyIds.size() && k < kEnemyIdCount; ++k)
      putStoryU16(out, at + kEnemyIds + 2 * k, static_cast<std::uint16_t>(table.enemyIds[k]));
    putStoryU16(out, at + kBattleStages, static_cast<std::uint16_t>(table.battleStages[0]));
    putStoryU16(out, at + kBattleStages + 2, static_cast<std::uint16_t>(table.battleStages[1]));
    putStoryU16(out, at + kStepThreshold, static_cast<std::uint16_t>(table.stepThreshold));
    putStoryU16(out, at + kStepThreshold + 2, static_cast<std::uint16_t>(table.rate));
    putStoryU16(out, at + kStepThreshold + 4, static_cast<std::uint16_t>(table.countFactor));
  }
  return out;
}

ResWriter& addStoryTables(ResWriter& writer, const StoryTables& tables, const std::vector<StoryScene>& scenes) {
  return addStoryTables(writer, tables, scenes, {});
}

ResWriter& addStoryTables(ResWriter& writer, const StoryTables& tables, const std::vector<StoryScene>& scenes,
                          const std::vector<StorySceneEncounters>& encounters) {
  // The entry bytes are built once so that their size divided by four gives the entry count of the
  // section.
  const auto entries = storyEntryBytes(tables);
  const auto sceneCount = static_cast<std::int16_t>(scenes.size());
  return writer.plain(kStoryEventType, static_cast<std::int16_t>(tables.events.size()), storyEventBytes(tables))
      .plain(kStoryEntryType, static_cast<std::int16_t>(entries.size() / 4), entries)
      .plain(kStorySceneCountType, sceneCount, std::vector<std::uint8_t>(scenes.size(), 0))
      .plain(kStorySceneTableType, sceneCount, storySceneBytes(scenes, encounters));
}

ResWriter& addObjectEventTable(ResWriter& writer, const std::vector<StoryObjectEvents>& ranges) {
  // Each range takes four bytes: first, then end, each little-endian.
  std::vector<std::uint8_t> bytes(ranges.size() * 4, 0);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    putStoryU16(bytes, i * 4, static_cast<std::uint16_t>(ranges[i].first));
    putStoryU16(bytes, i * 4 + 2, static_cast<std::uint16_t>(ranges[i].end));
  }
  return writer.plain(kStoryObjectEventType, static_cast<std::int16_t>(ranges.size()), bytes);
}

ResWriter& addMissingStoryTables(ResWriter& writer) {
  for (const std::uint16_t type : {kStoryEventType, kStoryEntryType, kStoryObjectEventType, kStoryNpcTableType,
                                   kStorySceneCountType, kStorySceneTableType})
    if (!writer.holds(type)) writer.plain(type, 0, {});
  return writer;
}

}  // namespace formats
