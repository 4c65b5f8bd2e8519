// The game object's save slots: writing a slot with its companions (never one its own load
// would refuse), reading a slot's summary and deleting a slot (the files' layout is
// save_file_format.h, loading save_slot_load.cpp).
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "game/components/byte_cursor.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/little_endian.h"
#include "game/data/msoul_resource.h"
#include "game/flow/event_runner.h"
#include "game/flow/game_object.h"
#include "game/flow/save_event_state.h"
#include "game/flow/save_file_format.h"
#include "game/flow/save_memory_files.h"
#include "game/flow/save_npc_records.h"
#include "game/flow/save_slot_acceptance.h"
#include "game/flow/save_slot_content.h"
#include "game/flow/save_slot_files.h"
#include "game/flow/save_switch_lists.h"
#include "game/flow/scene_behaviours.h"
#include "game/flow/stages.h"
#include "game/interface/save_slot_list.h"
#include "game/interface/shop_sale_list.h"
#include "game/talk/talk_runner.h"
#include "game/world/automap_file.h"
#include "game/world/data_file_replace.h"
#include "game/world/scene_manager.h"
#include "game/world/screen_capture.h"
#include "platform/debug_trace.h"
#include "platform/files.h"

namespace game {

namespace {

constexpr std::size_t kSaveSlotTableBytes = kSaveEntryBytes * kSlotSectionCount;

// The summary as the slot stores it: the kept leader placement over bytes 52 to 75 and the
// save name ended within its 21 bytes.
SaveSummaryBytes SlotSummaryBytes(const CGameMain::SaveSummary& given, const CGameMain::Placement& placement) {
  SaveSummaryBytes summary = given;
  std::vector<std::uint8_t> fields;
  for (float value : placement.position) le::PutF32(fields, value);
  for (float value : placement.direction) le::PutF32(fields, value);
  std::copy(fields.begin(), fields.end(), summary.begin() + SaveSummaryField::kPosition);
  summary[SaveSummaryField::kSaveName + SaveSummaryField::kSaveNameBytes - 1] = 0;
  return summary;
}

SwitchLists GameSwitchLists(const CGameMain& game) {
  SwitchLists lists;
  for (const auto& [object, state] : game.pendingSwitches) lists.pending.push_back({object, state});
  for (const CGameMain::SavedNpcState& npc : game.savedNpcs) lists.objects.push_back(SceneObjectRecordOf(npc));
  return lists;
}

}  // namespace

int CGameMain::SaveGame(int slot, const SaveSummary& summary) {
  const SaveSummaryBytes summaryBytes = SlotSummaryBytes(summary, savedLeaderPlacement);
  MScene* loaded = currentScene;
  if (loaded) loaded->SaveSceneStates();
  const auto itemPoolBytes = BytesWrittenBy([this](std::FILE* file) { return itemPool->WriteSave(file); });
  const auto shopListBytes = BytesWrittenBy([this](std::FILE* file) { return WriteShopSaleList(shopSales, file); });
  if (!itemPoolBytes || !shopListBytes) {
    TellSaveNotWritten(SaveSlotFileName(slot, "sav"));
    return 0;
  }
  const auto storyFlagBytes = PackSaveBits(storyFlags);
  const auto switchBitBytes = PackSaveBits(eventRunner->Switches());
  const std::vector<std::uint8_t> eventState = EncodeEventState(*eventRunner, specials->elapsed);
  const std::vector<std::uint8_t> switchLists = EncodeSwitchLists(GameSwitchLists(*this), false);
  const CTalkPlayer* talkPlayer = talkRunner ? talkRunner->Player() : nullptr;
  const std::vector<std::uint8_t> talkData = talkPlayer ? talkPlayer->TalkDataBytes() : std::vector<std::uint8_t>{};

  SaveSlotSources sources;
  sources.summary = &summaryBytes;
  sources.party = &g_gameDataBase.party;
  sources.souls = g_gameDataBase.heroSouls;
  sources.storyFlags = &storyFlagBytes;
  sources.switchBits = &switchBitBytes;
  sources.firstEvent = firstEvent;
  sources.runCounts = eventRunner->RunCounts();
  sources.sceneStates = loaded ? loaded->stateStore.get() : nullptr;
  sources.eventState = eventState;
  sources.itemPool = *itemPoolBytes;
  sources.switchLists = switchLists;
  sources.talkData = talkData;
  sources.shopList = *shopListBytes;

  std::vector<std::uint8_t> slotBytes = BuildSaveSlot(sources);
  // A slot the game's own load would refuse is not written: the slot on disk, perhaps a good
  // one, stays as it was, and the player is told the save was not written. A stage the scene
  // table lacks cannot be named by the summary: the table's file is at fault, not the slot.
  if (!AcceptSaveSlot(*this, slotBytes)) {
    const bool stageUnnamed =
        msoulResource && SceneFileOfEntry(*msoulResource, ReadSaveSummaryFields(summaryBytes).sceneNumber - 1).empty();
    TellSaveNotWritten(stageUnnamed ? msoulResource->Path() : SaveSlotFileName(slot, "sav"));
    return 0;
  }

  // The slot and its companions are written together; a companion the game has nothing for
  // (no automap without a scene, no thumbnail without a grabbed screen) is removed, so that
  // none of an older save stays beside the new slot.
  std::vector<DataFileReplacement> files = {{SaveSlotFileName(slot, "sav"), std::move(slotBytes)}};
  std::vector<std::string> stale;
  if (loaded && loaded->automap)
    files.push_back({SaveSlotFileName(slot, "map"), BuildAutomapFile(loaded->automap->Core().Grids())});
  else
    stale.push_back(SaveSlotFileName(slot, "map"));
  if (screenCapture && screenCapture->HasPicture())
    files.push_back({SaveSlotFileName(slot, "bmp"), screenCapture->BmpFile()});
  else
    stale.push_back(SaveSlotFileName(slot, "bmp"));

  std::error_code ignored;
  std::filesystem::create_directories(platform::resolvePathForWrite("save"), ignored);
  const bool written = ReplaceDataFiles(files);
  if (written)
    for (const std::string& name : stale) std::filesystem::remove(platform::resolvePathForWrite(name), ignored);
  platform::forgetDirectoryListings();
  if (!written) {
    platform::debugTrace("Save slot " + std::to_string(slot) + " could not be written");
    TellSaveNotWritten(SaveSlotFileName(slot, "sav"));
  }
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

int CGameMain::DeleteSaveSlot(int slot) {
  std::string fileAtFault;
  const int result = DeleteSaveSlotFiles(slot, fileAtFault);
  if (result < 0) TellSlotNotDeleted(fileAtFault);
  return result;
}

}  // namespace game
