/*
 * Writes and reads the fixed 100-byte save summary, turns slot file names into numbers, and keeps
 * the save window's slot list in slot order. Listing and new-slot numbering both scan the "save"
 * directory through HighestSaveSlotFile. Saving builds a summary from the global database and the
 * current scene, writes it through SaveGameToSlot, and only then updates the list. Scene values
 * and names come from 120-byte records of resource table 25.
 */
#include "game/interface/save_slot_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/components/byte_cursor.h"
#include "game/data/game_database.h"
#include "game/data/msoul_resource.h"
#include "game/data/party_leader.h"
#include "platform/files.h"

namespace game {

namespace {

constexpr int kSlotSceneTableType = 25;
constexpr std::size_t kSlotSceneRecordBytes = 120;
constexpr std::size_t kSlotSceneValueOffset = 24;
constexpr int kThumbScreenWidth = 640, kThumbScreenHeight = 480;

// Low byte first, then high byte: 0x1234 at 32 stores 0x34 at 32 and 0x12 at 33; the caller keeps
// at + 1 inside the 100 bytes.
void PutSummaryU16(SaveSummary& summary, std::size_t at, int value) {
  summary[at] = static_cast<std::uint8_t>(value);
  summary[at + 1] = static_cast<std::uint8_t>(static_cast<unsigned>(value) >> 8);
}

// Two little-endian halves; the high half is shifted from the unsigned value, so -1 becomes FF FF
// FF FF.
void PutSummaryU32(SaveSummary& summary, std::size_t at, std::int32_t value) {
  PutSummaryU16(summary, at, value & 0xFFFF);
  PutSummaryU16(summary, at + 2, static_cast<int>(static_cast<std::uint32_t>(value) >> 16));
}

// The scene record of a 1-based number, or an empty span.
std::span<const std::uint8_t> SlotSceneRecord(const CMsoulResource* resource, int sceneNumber) {
  if (!resource || sceneNumber < 1) return {};
  const MsoulTable table = resource->Table(kSlotSceneTableType);
  const std::size_t index = static_cast<std::size_t>(sceneNumber - 1);
  // A negative table count counts as empty, and the record must also fit in the bytes: scene 3
  // needs bytes 240..359, so a table shorter than 360 bytes gives an empty span.
  if (index >= static_cast<std::size_t>(std::max(table.count, 0)) ||
      (index + 1) * kSlotSceneRecordBytes > table.bytes.size())
    return {};
  return table.bytes.subspan(index * kSlotSceneRecordBytes, kSlotSceneRecordBytes);
}

// The highest slot number of the slot files in "save"; -1 with none.
int HighestSaveSlotFile() {
  int highest = -1;
  for (const platform::DirectoryEntry& entry : platform::listDirectory("save"))
    if (!entry.directory)
      if (const std::optional<int> number = SaveSlotNumberOfName(entry.name)) highest = std::max(highest, *number);
  return highest;
}

}  // namespace

SaveSummaryFields ReadSaveSummaryFields(const SaveSummary& summary) {
  ByteCursor cursor(summary);
  // Bytes 0..35 hold the version text, version and section count; 36, 38 and 40 are read as int16,
  // 42..43 skipped, then 44 and 48 as int32, the layout BuildSaveSummary writes.
  cursor.Skip(36);
  SaveSummaryFields fields;
  fields.leaderId = cursor.I16();
  fields.sceneNumber = cursor.I16();
  fields.figure = cursor.I16();
  cursor.Skip(2);
  fields.playTime = cursor.I32();
  fields.money = cursor.I32();
  const char* name = reinterpret_cast<const char*>(summary.data() + kSaveNameOffset);
  // strnlen stops at 21 bytes, so a name that fills its field without a NUL is read in full and no
  // further.
  fields.name.assign(name, strnlen(name, kSaveNameBytes));
  return fields;
}

std::string FormatSaveVersionText(int version) {
  char text[48];
  // Version 100 gives "1.00"; 123 gives "1.23".
  std::snprintf(text, sizeof text, "Grenholt Save File Ver %d.%02d", version / 100, version % 100);
  return text;
}

std::string FormatThumbnailPath(int slot) {
  char path[40];
  std::snprintf(path, sizeof path, ".\\save\\GHSave%02d.bmp", slot);
  return path;
}

int GetScreenSizeForThumb(int* width, int* height) {
  if (width) *width = kThumbScreenWidth;
  if (height) *height = kThumbScreenHeight;
  return 0;
}

int GetScreenSizeForThumb(void*, int* width, int* height) { return GetScreenSizeForThumb(width, height); }

std::optional<int> SaveSlotNumberOfName(std::string_view fileName) {
  constexpr std::string_view kPrefix = "ghsave", kSuffix = ".sav";
  // At least one character must lie between prefix and suffix, so a 10-character "ghsave.sav" is
  // refused.
  if (fileName.size() <= kPrefix.size() + kSuffix.size()) return std::nullopt;
  auto sameLetters = [](std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // Only the file name's character is lowered, so the match is case-blind because both
      // patterns are lowercase.
      return std::tolower(static_cast<unsigned char>(x)) == y;
    });
  };
  if (!sameLetters(fileName.substr(0, kPrefix.size()), kPrefix) ||
      !sameLetters(fileName.substr(fileName.size() - kSuffix.size()), kSuffix))
    return std::nullopt;
  const std::string_view digits = fileName.substr(kPrefix.size(), fileName.size() - kPrefix.size() - kSuffix.size());
  // One or two digits keep the number within 0..99: "GHSave7.sav" gives 7, "GHSave007.sav" is
  // refused.
  if (digits.size() > 2) return std::nullopt;
  int number = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

void ListSaveSlots(SaveSummaryList& list) {
  const int highest = HighestSaveSlotFile();
  // The ascending loop keeps the list in slot order; a slot whose summary does not read is simply
  // not appended.
  for (int slot = 0; slot <= highest; ++slot) {
    SaveSummary summary{};
    if (ReadGameSaveSummary(summary, slot)) list.push_back({slot, summary});
  }
}

int NewSaveSlotNumber() {
  const int next = HighestSaveSlotFile() + 1;
  // With slot 99 present, next is 100, which reaches the limit and gives -1.
  return next < kSaveSlotLimit ? next : -1;
}

SaveSummary BuildSaveSummary(CGameDataBase& database, int sceneNumber, std::string_view name) {
  SaveSummary summary{};
  const std::string version = FormatSaveVersionText(kSaveVersion);
  // At most 31 bytes of the version text are copied, so byte 31 of the zeroed summary stays a
  // terminator.
  std::memcpy(summary.data(), version.data(), std::min<std::size_t>(version.size(), 31));
  PutSummaryU16(summary, 32, kSaveVersion);
  PutSummaryU16(summary, 34, kSaveSectionCount);
  const CGDPartyData& party = database.party;
  // An empty party writes leader id 0.
  PutSummaryU16(summary, 36, party.members.empty() ? 0 : party.members.front());
  PutSummaryU16(summary, 38, sceneNumber);
  const CGDMainManSoul* leader = FindPartyLeader(database);
  PutSummaryU16(summary, 40, leader ? leader->GetAttribute(1) : 0);
  PutSummaryU32(summary, 44, party.values[2]);
  PutSummaryU32(summary, 48, party.Money());
  // The zeroed summary terminates a short name; a name of 21 bytes or more fills the field
  // unterminated and is cut there.
  std::memcpy(summary.data() + kSaveNameOffset, name.data(), std::min<std::size_t>(name.size(), kSaveNameBytes));
  return summary;
}

int SaveToSlot(int slot, std::string_view name, SaveSummaryList& list) {
  if (slot < 0) return 0;
  const SaveSummary summary = BuildSaveSummary(g_gameDataBase, CurrentSceneNumber(), name);
  const int result = SaveGameToSlot(slot, summary);
  // The list shows only what was written.
  if (!result) return 0;
  const auto at =
      std::find_if(list.begin(), list.end(), [slot](const ListedSaveSlot& listed) { return listed.slot >= slot; });
  if (at != list.end() && at->slot == slot)
    at->summary = summary;
  else
    list.insert(at, {slot, summary});
  return result;
}

int DeleteSlot(int slot) { return DeleteGameSaveSlot(slot); }

std::int32_t GetCurrentSceneValue() {
  const std::span<const std::uint8_t> record = SlotSceneRecord(GameMsoulResource(), CurrentSceneNumber());
  if (record.empty()) return 0;
  ByteCursor cursor(record);
  cursor.Skip(kSlotSceneValueOffset);
  return cursor.I32();
}

std::string SceneRecordName(const CMsoulResource* resource, int sceneNumber) {
  const std::span<const std::uint8_t> record = SlotSceneRecord(resource, sceneNumber);
  // A single space stands in for a scene with no record.
  if (record.empty()) return " ";
  const char* text = reinterpret_cast<const char*>(record.data());
  return std::string(text, strnlen(text, record.size()));
}

}  // namespace game
