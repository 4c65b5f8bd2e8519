/*
 * Parses a move file into a FenceMoveSet. It reads a two-byte tag, a version and a header of
 * counts, then T tables of M move records, then M move trees read depth first. Each count is
 * tested against the bytes the cursor still has before any vector is sized by it, so damaged
 * counts end the read with nullopt instead of a huge allocation. LoadFenceMoves builds the file
 * name from the model name, fetches the bytes and hands them to ReadFenceMoves; CFenceTree
 * supplies tree building and the deep copy Clone needs.
 */
#include "game/components/fence_moves.h"

#include <limits>

#include "engine/core/qx_unloadable.h"
#include "game/components/byte_cursor.h"
#include "game/components/data_file_bytes.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

// Smallest size of one move record: the six 32-bit words read before its event list, used to bound
// the total record count.
constexpr std::uint64_t kFenceRecordHeadBytes = 24;
// Smallest size of one tree node: its move key, combo id and child count, three 32-bit words; it
// bounds both child counts and the tree count.
constexpr std::uint64_t kFenceNodeBytes = 12;

// True when `count` records of `size` bytes fit in what the cursor has left.
bool fenceCountFits(const ByteCursor& in, std::int64_t count, std::uint64_t size) {
  // Dividing what is left by size, instead of multiplying count by size, cannot overflow; e.g. 100
  // bytes left and size 12 allow at most 8 records. A negative count or an already failed cursor
  // fails the test.
  return !in.Failed() && count >= 0 && static_cast<std::uint64_t>(count) <= in.Left() / size;
}

// Field order in the file: id, step count, keptA, flags, keptB, event count, the events, then the
// steps; the step count is read early but checked only after the events, against what is left
// then.
bool readFenceMoveRecord(ByteCursor& in, std::uint64_t stepSize, FenceMove& move) {
  move.id = in.I32();
  const std::int32_t stepCount = in.I32();
  move.keptA = in.I32();
  move.flags = static_cast<std::uint32_t>(in.I32());
  move.keptB = in.I32();
  const std::int32_t eventCount = in.I32();
  if (!fenceCountFits(in, eventCount, 4)) return false;
  move.events.resize(static_cast<std::size_t>(eventCount));
  for (std::uint32_t& event : move.events) event = static_cast<std::uint32_t>(in.I32());
  if (!fenceCountFits(in, stepCount, stepSize)) return false;
  move.steps.resize(static_cast<std::size_t>(stepCount));
  // Each step takes only stepSize bytes from the file, and the rest of its 72-byte array stays
  // zero; the caller has checked stepSize against kFenceStepBytes, so the span stays inside the
  // array.
  for (FenceStep& step : move.steps) in.Bytes(std::span<std::uint8_t>(step.bytes.data(), stepSize));
  return !in.Failed();
}

// A damaged child returns nullptr up the whole recursion, and the unique_ptrs free every node
// already built on the way.
std::unique_ptr<CFenceTree> readFenceTreeNode(ByteCursor& in, int depth) {
  // Roots are depth 0, so at most 65 nested levels are read before the data is taken as damaged.
  if (depth > kFenceTreeDepthLimit) return nullptr;
  const std::int32_t moveKey = in.I32();
  const std::int32_t comboId = in.I32();
  const std::int32_t childCount = in.I32();
  // Each child needs at least its own three words, so a count beyond the bytes left divided by 12
  // is rejected before any node is made.
  if (!fenceCountFits(in, childCount, kFenceNodeBytes)) return nullptr;
  auto node = std::make_unique<CFenceTree>(moveKey, comboId);
  for (std::int32_t i = 0; i < childCount; ++i) {
    auto child = readFenceTreeNode(in, depth + 1);
    if (!child) return nullptr;
    node->AddChild(std::move(child));
  }
  return node;
}

}  // namespace

int FenceMove::Length() const {
  std::int64_t total = 0;
  for (const FenceStep& step : steps) total += step.Length();
  // The sum is kept in 64 bits so long steps cannot overflow while adding; the narrowing to int is
  // exact only for moves FenceMovePlayable accepts.
  return static_cast<int>(total);
}

FenceMoveSet FenceMoveSet::Clone() const {
  FenceMoveSet copy;
  copy.keptHeader = keptHeader;
  copy.stepSize = stepSize;
  copy.tables = tables;
  // Trees hold unique_ptrs and cannot be copied, hence the deep copy; treeGeneration is not copied
  // and stays 0 in the clone.
  copy.trees = CloneFenceTrees(trees);
  return copy;
}

bool FenceMovePlayable(const FenceMove& move, int actionCount) {
  if (move.steps.empty()) return false;
  std::int64_t total = 0;
  for (const FenceStep& step : move.steps) {
    // With an actionCount of 0 no step can pass, so no move is playable.
    if (step.Length() < 1 || step.ActionIndex() < 0 || step.ActionIndex() >= actionCount) return false;
    total += step.Length();
  }
  return total <= std::numeric_limits<std::int32_t>::max();  // the move's frame count must fit
}

int FindFenceMove(const std::vector<FenceMove>& table, std::int32_t id) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].id == id) return static_cast<int>(i);
  return -1;
}

std::optional<FenceMoveSet> ReadFenceMoves(std::span<const std::uint8_t> file, const std::string& fileName) {
  ByteCursor in(file);
  const std::uint8_t magic0 = in.U8();
  const std::uint8_t magic1 = in.U8();
  if (in.Failed() || magic0 != 'F' || magic1 != 'H') return std::nullopt;
  const std::int32_t version = in.I32();
  if (in.Failed()) return std::nullopt;
  // Only an exact version match is accepted; this is the one failure reported to the debug trace.
  if (version != kFenceFileVersion) {
    platform::debugTrace("Fence File Version incorrect! :" + fileName);
    return std::nullopt;
  }
  FenceMoveSet set;
  for (std::int32_t& kept : set.keptHeader) kept = in.I32();
  in.I32();  // read and dropped
  set.stepSize = in.I32();
  const std::int32_t tableCount = in.I32();
  const std::int32_t moveCount = in.I32();
  // stepSize must lie in 1..72 because each step copies that many bytes into a 72-byte array, and
  // both counts must be positive.
  if (in.Failed() || set.stepSize <= 0 || static_cast<std::size_t>(set.stepSize) > kFenceStepBytes || tableCount <= 0 ||
      moveCount <= 0)
    return std::nullopt;
  // A step size of 0 would let any step count pass without bytes; it carries no step anyway.
  // Every record and every tree root takes bytes of its own: counts beyond them are damage.
  if (!fenceCountFits(in, moveCount, kFenceNodeBytes) ||
      !fenceCountFits(in, static_cast<std::int64_t>(tableCount) * moveCount, kFenceRecordHeadBytes))
    return std::nullopt;
  // Both resizes are bounded by the checks above; the product of the counts was formed in 64 bits,
  // so e.g. 70000 tables of 70000 moves cannot wrap round to a small number.
  set.tables.resize(static_cast<std::size_t>(tableCount));
  for (std::vector<FenceMove>& table : set.tables) {
    table.resize(static_cast<std::size_t>(moveCount));
    for (FenceMove& move : table)
      if (!readFenceMoveRecord(in, static_cast<std::uint64_t>(set.stepSize), move)) return std::nullopt;
  }
  // The trees follow all tables: one per move, each root read at depth 0.
  set.trees.reserve(static_cast<std::size_t>(moveCount));
  for (std::int32_t i = 0; i < moveCount; ++i) {
    auto tree = readFenceTreeNode(in, 0);
    if (!tree) return std::nullopt;
    set.trees.push_back(std::move(tree));
  }
  return set;
}

std::optional<FenceMoveSet> LoadFenceMoves(const std::string& directory, const std::string& modelName) {
  // The model name is cut at its first '.', so "hero.x" gives "<directory>\hero.fn"; a name
  // without '.' is used whole, since find returns npos and substr then takes everything.
  const std::string fileName = directory + "\\" + modelName.substr(0, modelName.find('.')) + ".fn";
  const auto bytes = ReadDataFileBytes(fileName);
  // A creature without a move file has no moves; one whose file is there and damaged fights
  // without them, the file told once a run.
  if (!bytes) return std::nullopt;
  auto set = ReadFenceMoves(*bytes, fileName);
  if (!set) QxTellUnloadableFileOnce(fileName);
  return set;
}

}  // namespace game
