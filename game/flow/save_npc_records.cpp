/*
 * Converts between the NPC state the game object keeps while a menu is open and a scene-object
 * record of 32-bit values, one function each way. Floats and the unsigned flags are stored as
 * their bit patterns through std::bit_cast, so a round trip gives back exactly the same values.
 * Both functions use the same index layout, so moving a slot means changing both.
 */
#include "game/flow/save_npc_records.h"

#include <bit>

namespace game {

namespace {

// Each of these is the first index of a run: three position floats at 4..6, three direction floats
// at 7..9 and two path values at 10..11.
constexpr std::size_t kNpcRecordPosition = 4;
constexpr std::size_t kNpcRecordDirection = 7;
constexpr std::size_t kNpcRecordPathProgress = 10;

}  // namespace

SceneObjectRecord SceneObjectRecordOf(const CGameMain::SavedNpcState& state) {
  // Value-initialised, so every slot past index 11 stays zero.
  SceneObjectRecord record{};
  record[0] = state.action;
  record[1] = std::bit_cast<std::int32_t>(state.flags);
  record[2] = state.states[0];
  record[3] = state.states[1];
  for (std::size_t i = 0; i < 3; ++i) {
    record[kNpcRecordPosition + i] = std::bit_cast<std::int32_t>(state.position[i]);
    record[kNpcRecordDirection + i] = std::bit_cast<std::int32_t>(state.direction[i]);
  }
  for (std::size_t i = 0; i < 2; ++i) record[kNpcRecordPathProgress + i] = state.pathProgress[i];
  return record;
}

CGameMain::SavedNpcState SavedNpcStateOf(const SceneObjectRecord& record) {
  CGameMain::SavedNpcState state;
  state.action = record[0];
  state.flags = std::bit_cast<std::uint32_t>(record[1]);
  state.states = {record[2], record[3]};
  for (std::size_t i = 0; i < 3; ++i) {
    state.position[i] = std::bit_cast<float>(record[kNpcRecordPosition + i]);
    state.direction[i] = std::bit_cast<float>(record[kNpcRecordDirection + i]);
  }
  for (std::size_t i = 0; i < 2; ++i) state.pathProgress[i] = record[kNpcRecordPathProgress + i];
  return state;
}

}  // namespace game
