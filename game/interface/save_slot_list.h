// The save-slot services the save and load window is given: listing the existing slots with
// their summaries, saving into a slot with a summary filled from the running game, deleting a
// slot, and the thumbnail's path and size. The 100-byte slot summary (little-endian):
//   0 version text (32 bytes, NUL-terminated), 32 int16 version, 34 int16 section count (11),
//   36 int16 leader id, 38 int16 scene number, 40 int16 leader's attribute 1, 44 int32 play
//   time (the party's third value, 1/30 s ticks), 48 int32 money, 76 the save name (21 bytes,
//   not terminated when it fills them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/game_services.h"

namespace game {

class CGameDataBase;
class CMsoulResource;

// An existing slot as the save window lists it: its number and its summary.
struct ListedSaveSlot {
  int slot = 0;
  SaveSummary summary{};
};
using SaveSummaryList = std::vector<ListedSaveSlot>;

constexpr int kSaveVersion = 100;
constexpr int kSaveSectionCount = 11;
constexpr int kSaveNameOffset = 76;
constexpr int kSaveNameBytes = 21;
constexpr int kSaveSlotLimit = 100;  // slots 0..99

// The fields of a summary the save window shows, read within the 100 bytes.
struct SaveSummaryFields {
  int leaderId = 0;
  int sceneNumber = 0;
  int figure = 0;
  std::int32_t playTime = 0;
  std::int32_t money = 0;
  std::string name;  // at most 21 bytes, up to the first NUL
};
SaveSummaryFields ReadSaveSummaryFields(const SaveSummary& summary);

// "Grenholt Save File Ver %d.%02d" of version / 100 and version % 100.
std::string FormatSaveVersionText(int version);
// ".\save\GHSave%02d.bmp" of the slot.
std::string FormatThumbnailPath(int slot);
// The thumbnail a save writes and the record window shows: the whole screen, whose size
// GetScreenSizeForThumb gives, shrunk to 220 x 160.
constexpr int kThumbnailWidth = 220;
constexpr int kThumbnailHeight = 160;
// 640 and 480; 0.
int GetScreenSizeForThumb(int* width, int* height);
int GetScreenSizeForThumb(void* unused, int* width, int* height);

// The slot number of a slot file name: "GHSave" + digits + ".sav", case-blind, 0..99.
std::optional<int> SaveSlotNumberOfName(std::string_view fileName);
// Appends every existing slot from 0 to the highest found in "save" whose summary reads, with
// its number, in slot order: a missing slot, or one whose summary cannot be read, is left out.
// With no slot file the list is left unchanged.
void ListSaveSlots(SaveSummaryList& list);
// The slot a new record takes: the one after the highest slot file in "save", listed or not (a
// file whose summary cannot be read is still a slot, never to be written over unseen); 0 with
// none; -1 when that would be past the last slot.
int NewSaveSlotNumber();
// A summary of the running game (leader, scene, level, play time, money and the name).
SaveSummary BuildSaveSummary(CGameDataBase& database, int sceneNumber, std::string_view name);
// Saves the running game into the slot; once written, the list's entry of that slot takes the
// summary, or a new entry is put in its place in slot order. The game object's answer (0 without
// one).
int SaveToSlot(int slot, std::string_view name, SaveSummaryList& list);
// The game object's slot deletion; -1 without one.
int DeleteSlot(int slot);
// The int32 at byte 24 of the current scene's 120-byte record of the scene table (section 25);
// 0 when there is no such record.
std::int32_t GetCurrentSceneValue();
// The text at the start of scene record `sceneNumber` - 1 of section 25 (at most its 120
// bytes); " " for a number outside the table.
std::string SceneRecordName(const CMsoulResource* resource, int sceneNumber);

}  // namespace game
