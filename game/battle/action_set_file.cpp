/*
 * Reads the battle's action table from a data file into a list of BattleActionSet records through
 * a ByteCursor. Once the cursor fails, reading stops and the table counts as damaged.
 * LoadActionTable reads the fixed table path, and FindActionSet looks up a set by key in a loaded
 * list.
 */
#include <string>

#include "game/battle/battle_files.h"
#include "game/components/byte_cursor.h"
#include "game/components/data_file_bytes.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

constexpr std::size_t kActionSetHeaderBytes = 12;
constexpr std::size_t kActionTransitionBytes = 24;
constexpr std::size_t kActionRecordBytes = 96;

template <std::size_t N>
void ReadActionWords(ByteCursor& in, std::array<std::int32_t, N>& words) {
  // Each word comes from the cursor in turn. After a failure the remaining reads still run, and
  // the caller's Failed check catches them.
  for (std::int32_t& word : words) word = in.I32();
}

// One set: {key, transition count, action count}, then the transitions and the actions.
// Counts that the bytes left cannot hold fail the cursor before anything is allocated.
void ReadActionSet(ByteCursor& in, BattleActionSet& set) {
  set.key = in.I32();
  const std::int32_t transitions = in.I32();
  const std::int32_t actions = in.I32();
  // The size check assumes each transition array holds 6 words and each action 24, matching the
  // 24- and 96-byte constants. The 64-bit products cannot overflow. For example, 2 transitions and
  // 1 action need 2*24+96 = 144 bytes, so with 100 left the cursor fails before any resize.
  if (in.Failed() || transitions < 0 || actions < 0 ||
      static_cast<std::uint64_t>(transitions) * kActionTransitionBytes +
              static_cast<std::uint64_t>(actions) * kActionRecordBytes >
          in.Left()) {
    in.Fail();
    return;
  }
  set.transitions.resize(static_cast<std::size_t>(transitions));
  for (auto& transition : set.transitions) ReadActionWords(in, transition);
  set.actions.resize(static_cast<std::size_t>(actions));
  for (auto& action : set.actions) ReadActionWords(in, action);
}

}  // namespace

int LoadActionSets(std::string_view path, std::vector<BattleActionSet>& list) {
  const auto bytes = ReadDataFileBytes(path);
  if (!bytes) {
    platform::debugTrace("Cannot open the action table " + std::string(path));
    return 0;
  }
  ByteCursor in(*bytes);
  in.Skip(8);  // two words the game does not use
  // Count is given the 12-byte size of one set header, the least a set can take.
  const std::int32_t count = in.Count(kActionSetHeaderBytes);
  for (std::int32_t read = 0; read < count && !in.Failed(); ++read) {
    BattleActionSet set;
    ReadActionSet(in, set);
    // A set whose records failed is dropped, not kept half-read.
    if (!in.Failed()) list.push_back(std::move(set));
  }
  // The list is appended to, never cleared, so a damaged table leaves its earlier sets in the list
  // even though 0 is returned.
  if (in.Failed()) {
    platform::debugTrace("The action table " + std::string(path) +
                         " is damaged: only its sets before the damage were read");
    return 0;
  }
  return 1;
}

int LoadActionTable(std::vector<BattleActionSet>& list) {
  return LoadActionSets(kActionTablePath, list);
}

const BattleActionSet* FindActionSet(const std::vector<BattleActionSet>& list, std::int32_t key) {
  // With duplicate keys the first set wins. The returned pointer is invalidated if the list's
  // vector later reallocates.
  for (const auto& set : list)
    if (set.key == key) return &set;
  return nullptr;
}

}  // namespace game
