// The game object's save-slot operations for the interface's save and load window (the files'
// layout is save_file_format.h). Until the rest of the save is wired, a slot holds the section
// table and the summary only.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/components/byte_cursor.h"
#include "game/data/game_database.h"
#include "game/flow/game_services.h"
#include "game/flow/save_file_format.h"
#include "game/flow/save_slot_files.h"
#include "game/interface/save_slot_list.h"
#include "game/world/data_file_replace.h"
#include "platform/files.h"

namespace game {

namespace {

constexpr std::size_t kSaveSlotTableBytes = kSaveEntryBytes * kSlotSectionCount;

}  // namespace

int CGameMain::SaveGame(int slot, const SaveSummary& summary) {
  std::error_code ignored;
  std::filesystem::create_directories(platform::resolvePathForWrite("save"), ignored);
  const SaveSectionBlock sections[] = {SaveSectionBlock::Single(kSaveSummarySection, {summary.begin(), summary.end()})};
  const bool written = ReplaceDataFile(SaveSlotFileName(slot, "sav"), BuildSaveFile(sections, kSlotSectionCount));
  platform::forgetDirectoryListings();
  return written ? 1 : 0;
}

int CGameMain::ReadSaveSummary(SaveSummary& out, int slot) const {
  out.fill(0);
  std::FILE* file = platform::openFile(SaveSlotFileName(slot, "sav"), "rb");
  if (!file) return 0;
  std::array<std::uint8_t, kSaveSlotTableBytes> table{};
  bool read = std::fread(table.data(), 1, table.size(), file) == table.size();
  if (read) {
    ByteCursor entry(table);
    entry.Skip(8);
    const std::uint32_t offset = entry.U32();
    read = std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(out.data(), 1, out.size(), file) == out.size();
  }
  std::fclose(file);
  if (read) return 1;
  out.fill(0);
  return 0;
}

int CGameMain::DeleteSaveSlot(int slot) { return DeleteSaveSlotFiles(slot); }

// Least form until loading a saved game is built: the slot's summary gives back the scene
// number, the play time and the money; a slot without a readable summary changes nothing.
void CGameMain::ApplySavedGame(int slot) {
  SaveSummary summary;
  if (!ReadSaveSummary(summary, slot)) return;
  const SaveSummaryFields fields = ReadSaveSummaryFields(summary);
  sceneNumber = fields.sceneNumber;
  g_gameDataBase.party.values[2] = fields.playTime;
  g_gameDataBase.party.values[CGDPartyData::kMoney] = fields.money;
}

}  // namespace game
