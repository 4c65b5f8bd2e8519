// The game object's super save: written when a game of the first hero reaches its ending, read
// by a new game of the second hero once its first scene is loaded (the file is super_save.h).
#include <vector>

#include "game/data/game_database.h"
#include "game/data/party_leader.h"
#include "game/flow/event_runner.h"
#include "game/flow/game_object.h"
#include "game/flow/save_event_state.h"
#include "game/flow/save_run_counts.h"
#include "game/flow/save_switch_lists.h"
#include "game/flow/super_save.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

// The leader attribute stored as leaderKills in the summary.
constexpr int kSuperSaveLeaderAttribute = 26;

}  // namespace

// Writes only from a game with hero choice 1 that has an event runner. Any other game returns 0
// and writes nothing. The pending switches are copied into a SwitchLists before encoding.
int CGameMain::WriteSuperSave() {
  if (heroChoice != 1 || !eventRunner) return 0;
  SuperSaveContent content;
  const CGDPartyData& partyData = g_gameDataBase.party;
  SuperSaveSummary& summary = content.summary;
  // With no party members, the leader id is 0.
  summary.leaderId = static_cast<std::int16_t>(partyData.members.empty() ? 0 : partyData.members.front());
  summary.sceneIndex = static_cast<std::int16_t>(sceneNumber);
  if (const CGDMainManSoul* leader = FindPartyLeader(g_gameDataBase))
    summary.leaderKills = static_cast<std::int16_t>(leader->GetAttribute(kSuperSaveLeaderAttribute));
  summary.ticks = partyData.values[2];
  summary.money = partyData.Money();
  party.GetLeaderPlacement(summary.position.data(), summary.direction.data());
  content.switchBits = PackSaveBits(eventRunner->Switches());
  content.runCounts = EncodeRunCounts(firstEvent, eventRunner->RunCounts());
  SwitchLists lists;
  for (const auto& [object, state] : pendingSwitches) lists.pending.push_back({object, state});
  content.pendingSwitches = EncodeSwitchLists(lists, true);
  if (WriteSuperSaveFile(content)) return 1;
  platform::debugTrace("The super save could not be written");
  return 0;
}

int CGameMain::CheckSuperSave() const { return CheckSuperSaveFile(); }

// Returns 0 and changes nothing when the file is missing or unreadable, or when there is no event
// runner.
int CGameMain::ReadSuperSave() {
  const auto read = ReadSuperSaveFile();
  if (!read || !eventRunner) return 0;
  const auto pending = DecodeSwitchLists(read->pendingSwitches, true);
  // The switch list is decoded before anything is applied. A damaged list therefore leaves the
  // switches, the run counts and the pending switches as they were.
  if (!read->pendingSwitches.empty() && !pending) return 0;
  if (read->hasSwitchBits) UnpackSaveBits(std::span<const std::uint8_t>(read->switchBits), eventRunner->Switches());
  if (!read->runCounts.empty()) RestoreRunCounts(eventRunner->RunCounts(), read->runCounts, firstEvent);
  // The pending switches are replaced only when the file held a list. Otherwise the current list
  // stays.
  if (pending) {
    pendingSwitches.clear();
    for (const PendingSwitch& entry : pending->pending) pendingSwitches.emplace_back(entry.object, entry.state);
  }
  return 1;
}

}  // namespace game
