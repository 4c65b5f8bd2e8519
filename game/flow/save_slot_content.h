// A slot file's sections, in file order: the summary, the party, the hero souls, the story
// flags and switch bits, the run counts, the scene switch states, the event state, the item
// pool's "IPOS" block, the switch lists, the talk variables and the shop sale list. The game
// object gathers them from their owners to write a slot; reading gives them back checked,
// before anything of the running game changes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/data/main_man_soul.h"
#include "game/data/party_data.h"
#include "game/flow/save_switch_lists.h"
#include "game/world/scene_state_store.h"

namespace game {

using SaveSummaryBytes = std::array<std::uint8_t, 100>;
constexpr std::size_t kStoryFlagBytes = 64;
constexpr std::size_t kSwitchBitBytes = 256;

// What a slot is written from; the owners' own sections come as their bytes.
struct SaveSlotSources {
  const SaveSummaryBytes* summary = nullptr;
  const CGDPartyData* party = nullptr;
  std::span<const CGDMainManSoul> souls;
  const std::array<std::uint8_t, kStoryFlagBytes>* storyFlags = nullptr;
  const std::array<std::uint8_t, kSwitchBitBytes>* switchBits = nullptr;
  std::int32_t firstEvent = 0;
  std::span<const std::uint8_t> runCounts;  // one per event
  const SceneStateStore* sceneStates = nullptr;
  std::span<const std::uint8_t> eventState;
  std::span<const std::uint8_t> itemPool;  // the int32 size and the "IPOS" block
  std::span<const std::uint8_t> switchLists;
  std::span<const std::uint8_t> talkData;
  std::span<const std::uint8_t> shopList;
};

std::vector<std::uint8_t> BuildSaveSlot(const SaveSlotSources& sources);

// A slot as read back. Sections the file lacks stay empty (`present` tells which types were
// found); the owners' sections are their bytes, for them to parse.
struct ParsedSaveSlot {
  std::array<bool, 13> present{};
  SaveSummaryBytes summary{};
  CGDPartyData party;
  std::vector<CGDMainManSoul> souls;
  std::array<std::uint8_t, kStoryFlagBytes> storyFlags{};
  std::array<std::uint8_t, kSwitchBitBytes> switchBits{};  // zero when the section held only the flags
  std::vector<std::uint8_t> runCounts;  // type 11 body (first event, counts)
  std::vector<std::uint8_t> plainRunCounts;  // type 5 body
  SceneStateStore sceneStates;
  SwitchLists switchLists;
  std::vector<std::uint8_t> eventState, itemPool, talkData, shopList;

  bool Has(int type) const { return type >= 0 && type < static_cast<int>(present.size()) && present[type]; }
  std::int16_t SummaryWord(std::size_t offset) const;
  std::int32_t SummaryInt(std::size_t offset) const;
  float SummaryFloat(std::size_t offset) const;
};

// Reads and checks a whole slot: the table and every offset and length, the summary's size,
// each section's counts against its bytes (the switch lists decoded), the hero souls against
// the `heroCount` the database holds, the run counts against `eventCount` and the scene
// states against the store's limits, and a 1-based scene index within `sceneCount`.
// None (with a debug text) when anything is wrong.
std::optional<ParsedSaveSlot> ParseSaveSlot(std::span<const std::uint8_t> file, int eventCount, int sceneCount,
                                            int heroCount);

}  // namespace game
