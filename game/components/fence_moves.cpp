#include "game/components/fence_moves.h"

#include <limits>

#include "game/components/data_file_bytes.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

constexpr std::uint64_t kFenceRecordHeadBytes = 24;
constexpr std::uint64_t kFenceNodeBytes = 12;

// Reads little-endian words one after another; any read past the end fails the rest.
class FenceFieldReader {
 public:
  explicit FenceFieldReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::uint64_t left() const { return ok_ ? bytes_.size() - offset_ : 0; }
  // True when `count` records of `size` bytes fit in what is left.
  bool fits(std::int64_t count, std::uint64_t size) const {
    return ok_ && count >= 0 && static_cast<std::uint64_t>(count) <= left() / size;
  }
  const std::uint8_t* take(std::uint64_t count) {
    if (!ok_ || count > left()) {
      ok_ = false;
      return nullptr;
    }
    const std::uint8_t* at = bytes_.data() + offset_;
    offset_ += count;
    return at;
  }
  std::int32_t i32() {
    const std::uint8_t* at = take(4);
    if (!at) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                                     static_cast<std::uint32_t>(at[2]) << 16 |
                                     static_cast<std::uint32_t>(at[3]) << 24);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint64_t offset_ = 0;
  bool ok_ = true;
};

bool readFenceMoveRecord(FenceFieldReader& in, std::uint64_t stepSize, FenceMove& move) {
  move.id = in.i32();
  const std::int32_t stepCount = in.i32();
  move.keptA = in.i32();
  move.flags = static_cast<std::uint32_t>(in.i32());
  move.keptB = in.i32();
  const std::int32_t eventCount = in.i32();
  if (!in.fits(eventCount, 4)) return false;
  move.events.resize(static_cast<std::size_t>(eventCount));
  for (std::uint32_t& event : move.events) event = static_cast<std::uint32_t>(in.i32());
  if (!in.fits(stepCount, stepSize)) return false;
  move.steps.resize(static_cast<std::size_t>(stepCount));
  for (FenceStep& step : move.steps) {
    const std::uint8_t* bytes = in.take(stepSize);
    if (!bytes) return false;
    std::memcpy(step.bytes.data(), bytes, stepSize);
  }
  return in.ok();
}

std::unique_ptr<CFenceTree> readFenceTreeNode(FenceFieldReader& in, int depth) {
  if (depth > kFenceTreeDepthLimit) return nullptr;
  const std::int32_t moveKey = in.i32();
  const std::int32_t comboId = in.i32();
  const std::int32_t childCount = in.i32();
  if (!in.fits(childCount, kFenceNodeBytes)) return nullptr;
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
  return static_cast<int>(total);
}

FenceMoveSet FenceMoveSet::Clone() const {
  FenceMoveSet copy;
  copy.keptHeader = keptHeader;
  copy.stepSize = stepSize;
  copy.tables = tables;
  copy.trees = CloneFenceTrees(trees);
  return copy;
}

bool FenceMovePlayable(const FenceMove& move, int actionCount) {
  if (move.steps.empty()) return false;
  std::int64_t total = 0;
  for (const FenceStep& step : move.steps) {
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
  FenceFieldReader in(file);
  const std::uint8_t* magic = in.take(2);
  if (!magic || magic[0] != 'F' || magic[1] != 'H') return std::nullopt;
  const std::int32_t version = in.i32();
  if (!in.ok()) return std::nullopt;
  if (version != kFenceFileVersion) {
    platform::debugTrace("Fence File Version incorrect! :" + fileName);
    return std::nullopt;
  }
  FenceMoveSet set;
  for (std::int32_t& kept : set.keptHeader) kept = in.i32();
  in.i32();  // read and dropped
  set.stepSize = in.i32();
  const std::int32_t tableCount = in.i32();
  const std::int32_t moveCount = in.i32();
  if (!in.ok() || set.stepSize <= 0 || static_cast<std::size_t>(set.stepSize) > kFenceStepBytes || tableCount <= 0 ||
      moveCount <= 0)
    return std::nullopt;
  // A step size of 0 would let any step count pass without bytes; it carries no step anyway.
  // Every record and every tree root takes bytes of its own: counts beyond them are damage.
  if (!in.fits(moveCount, kFenceNodeBytes) ||
      !in.fits(static_cast<std::int64_t>(tableCount) * moveCount, kFenceRecordHeadBytes))
    return std::nullopt;
  set.tables.resize(static_cast<std::size_t>(tableCount));
  for (std::vector<FenceMove>& table : set.tables) {
    table.resize(static_cast<std::size_t>(moveCount));
    for (FenceMove& move : table)
      if (!readFenceMoveRecord(in, static_cast<std::uint64_t>(set.stepSize), move)) return std::nullopt;
  }
  set.trees.reserve(static_cast<std::size_t>(moveCount));
  for (std::int32_t i = 0; i < moveCount; ++i) {
    auto tree = readFenceTreeNode(in, 0);
    if (!tree) return std::nullopt;
    set.trees.push_back(std::move(tree));
  }
  return set;
}

std::optional<FenceMoveSet> LoadFenceMoves(const std::string& directory, const std::string& modelName) {
  const std::string fileName = directory + "\\" + modelName.substr(0, modelName.find('.')) + ".fn";
  const auto bytes = ReadDataFileBytes(fileName);
  if (!bytes) return std::nullopt;
  return ReadFenceMoves(*bytes, fileName);
}

}  // namespace game
