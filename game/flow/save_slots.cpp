// The save slots as the interface's save and load window reaches them: a slot is the file
// "save\GhSave%02d.sav" with its companions ".map" and ".bmp". A slot file begins with a table
// of 11 twelve-byte section entries {int16 type, uint16 element size, int16 count, uint16
// length, int32 offset}; entry 0 is the 100-byte summary (type 1). Until the rest of the save
// is built, a slot holds the table and the summary only.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/components/byte_cursor.h"
#include "game/data/game_database.h"
#include "game/flow/game_services.h"
#include "game/interface/save_slot_list.h"
#include "game/flow/save_file_format.h"
#include "game/flow/save_slot_files.h"
#include "platform/files.h"

namespace game {

namespace {

constexpr int kSaveTableEntries = 11;
constexpr int kSaveTableBytes = 12 * kSaveTableEntries;
constexpr std::int16_t kSummarySectionType = 1;

void PutSaveTableU16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutSaveTableU32(std::uint8_t* at, std::uint32_t value) {
  PutSaveTableU16(at, value);
  PutSaveTableU16(at + 2, value >> 16);
}


}  // namespace

int CGameMain::SaveGame(int slot, const SaveSummary& summary) {
  std::error_code ignored;
  std::filesystem::create_directories(platform::resolvePathForWrite("save"), ignored);
  std::FILE* file = platform::openFile(SaveSlotFileName(slot, "sav"), "wb");
  if (!file) return 0;
  std::array<std::uint8_t, kSaveTableBytes> table{};
  PutSaveTableU16(&table[0], kSummarySectionType);
  PutSaveTableU16(&table[2], kSaveSummaryBytes);
  PutSaveTableU16(&table[4], 1);
  PutSaveTableU16(&table[6], kSaveSummaryBytes);
  PutSaveTableU32(&table[8], kSaveTableBytes);
  const bool written = std::fwrite(table.data(), 1, table.size(), file) == table.size() &&
                       std::fwrite(summary.data(), 1, summary.size(), file) == summary.size();
  const bool closed = std::fclose(file) == 0;
  platform::forgetDirectoryListings();
  return closed && written ? 1 : 0;
}

int CGameMain::ReadSaveSummary(SaveSummary& out, int slot) const {
  out.fill(0);
  std::FILE* file = platform::openFile(SaveSlotFileName(slot, "sav"), "rb");
  if (!file) return 0;
  std::array<std::uint8_t, kSaveTableBytes> table{};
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
