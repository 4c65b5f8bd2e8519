#include "game/flow/save_slot_acceptance.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "game/components/byte_cursor.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/msoul_resource.h"
#include "game/flow/event_runner.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/flow/save_file_format.h"
#include "game/flow/save_memory_files.h"
#include "game/interface/shop_sale_list.h"
#include "game/talk/talk_player_base.h"
#include "game/world/scene_manager_table.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

constexpr std::size_t kAcceptedShopEntryBytes = 12;

int AcceptedSceneCount(const CMsoulResource& resource) {
  int count = 0;
  while (!SceneTableRecord(resource, count + 1).empty()) ++count;
  return count;
}

// The sections whose owners read them from a file are checked here too, so that a damaged one
// refuses the slot before anything changes: the item pool's size field, the shop list's count
// and the talk variables (read into a player of their own).
bool OwnerSectionsFit(const ParsedSaveSlot& saved) {
  if (saved.Has(kSaveItemPool)) {
    ByteCursor cursor(saved.itemPool);
    const std::int32_t size = cursor.I32();
    if (cursor.Failed() || size < 0 || static_cast<std::size_t>(size) > CGDItemPool::kMaxSaveBlockSize ||
        static_cast<std::size_t>(size) > cursor.Left())
      return false;
  }
  if (saved.Has(kSaveShopList)) {
    ByteCursor cursor(saved.shopList);
    const std::int32_t count = cursor.I32();
    if (cursor.Failed() || count < 0 || count > kShopSaleListLimit ||
        static_cast<std::size_t>(count) * kAcceptedShopEntryBytes > cursor.Left())
      return false;
  }
  if (saved.Has(kSaveTalkData)) {
    CBaseTalkPlayer scratch;
    if (ReadFromBytes(saved.talkData, [&scratch](std::FILE* file) { return scratch.LoadVariables(file); }) <= 0)
      return false;
  }
  return true;
}

// The slot's leader leads as one of the leader kinds: his soul's kind as the slot restores it
// (the database's own where the slot holds no record of him). True for a leader the database
// lacks, whom the hero choice replaces.
bool SavedLeaderKindFits(const ParsedSaveSlot& saved) {
  const int leaderId = saved.SummaryWord(SaveSummaryField::kLeaderId);
  const CGDMainManSoul* known = g_gameDataBase.FindMainManSoul(leaderId);
  if (!known) return true;
  int kind = known->headValue;
  for (const CGDMainManSoul& soul : saved.souls)
    if (soul.id == leaderId) kind = soul.headValue;
  return FindLeaderKindRules(kind) != nullptr;
}

}  // namespace

std::optional<ParsedSaveSlot> AcceptSaveSlot(const CGameMain& game, std::span<const std::uint8_t> file) {
  if (!game.msoulResource || !game.eventRunner) return std::nullopt;
  auto saved = ParseSaveSlot(file, game.eventRunner->EventCount(), AcceptedSceneCount(*game.msoulResource),
                             static_cast<int>(g_gameDataBase.heroSouls.size()));
  if (!saved) return std::nullopt;
  if (!OwnerSectionsFit(*saved)) {
    platform::debugTrace("Save file refused: a section of the items, talks or shops");
    return std::nullopt;
  }
  if (!SavedLeaderKindFits(*saved)) {
    platform::debugTrace("Save file refused: its leader's kind");
    return std::nullopt;
  }
  return saved;
}

}  // namespace game
