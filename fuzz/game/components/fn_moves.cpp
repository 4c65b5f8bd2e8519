// Move files (.fn): whatever the reader accepts must keep the promises the fighter relies on:
// one table row per tree, steps of the fixed size, trees no deeper than the limit.
#include <cstdint>
#include <span>

#include "game/components/fence_moves.h"

namespace {

int fuzzFenceTreeDepth(const game::CFenceTree& node) {
  int deepest = 0;
  for (int i = 0; i < node.ChildCount(); ++i) {
    const int depth = fuzzFenceTreeDepth(*node.Child(i)) + 1;
    if (depth > deepest) deepest = depth;
  }
  std::vector<std::int32_t> ids;
  node.CollectIds(ids);
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto set = game::ReadFenceMoves(std::span(data, size), "fuzz.fn");
  if (!set) return 0;
  if (set->tables.empty() || set->MoveCount() <= 0 || set->stepSize <= 0 || set->stepSize > 72) __builtin_trap();
  for (const auto& table : set->tables) {
    if (static_cast<int>(table.size()) != set->MoveCount()) __builtin_trap();
    for (const game::FenceMove& move : table) {
      if (game::FenceMovePlayable(move, 4) && move.Length() < static_cast<int>(move.steps.size())) __builtin_trap();
      if (game::FindFenceMove(table, move.id) < 0) __builtin_trap();
    }
  }
  game::FenceMoveSet copy = set->Clone();
  for (auto& tree : copy.trees) {
    if (fuzzFenceTreeDepth(*tree) > game::kFenceTreeDepthLimit) __builtin_trap();
    game::FilterFenceTree(*tree);
  }
  return 0;
}
