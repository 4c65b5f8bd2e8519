// Move sets of sword-fighting creatures, read from move files (.fn) beside the model: tables
// of moves, each a run of steps that play the model's actions with hit events at given
// frames, and one move tree per move naming the moves that may follow it in a combo.
// Every count and size is checked against the bytes the file has before anything is kept.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/components/fence_tree.h"

namespace game {

constexpr std::int32_t kFenceFileVersion = 0x20001;
constexpr std::size_t kFenceStepBytes = 72;
// Trees nested deeper than this are taken for damaged data.
constexpr int kFenceTreeDepthLimit = 64;

// One move step: 72 bytes, of which the file gives the first S (the rest stay zero).
struct FenceStep {
  std::array<std::uint8_t, kFenceStepBytes> bytes{};

  std::int32_t ActionIndex() const { return Word(4); }
  std::int32_t PlayMode() const { return Word(8); }
  std::uint32_t Flags() const { return static_cast<std::uint32_t>(Word(12)); }
  std::int32_t Length() const { return Word(16); }
  float EndOffset(int axis) const { return Float(20 + 4 * axis); }
  // Degrees about axis 2, 0 and 1, in that order of the fields.
  float Turn(int field) const { return Float(32 + 4 * field); }
  int StartOffset() const { return bytes[64]; }
  int EndTrim() const { return bytes[65]; }
  int AfterimageRate() const { return bytes[66]; }
  int AfterimageFadeDivisor() const { return bytes[67]; }

  int FirstFrameRule() const { return static_cast<int>(Flags() >> 28); }
  int TrailKind() const { return static_cast<int>(Flags() >> 26 & 3); }
  int Movement() const { return static_cast<int>(Flags() >> 24 & 3); }

 private:
  std::int32_t Word(std::size_t at) const {
    return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  }
  float Float(std::size_t at) const {
    const std::uint32_t bits = static_cast<std::uint32_t>(Word(at));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
};

struct FenceMove {
  std::int32_t id = 0;
  std::int32_t keptA = 0;
  std::uint32_t flags = 0;
  std::int32_t keptB = 0;
  std::vector<std::uint32_t> events;  // bits 0-15 the frame, 16-31 the value
  std::vector<FenceStep> steps;

  int CameraKind() const { return static_cast<int>(flags >> 28); }
  // 0, 1, or -1 for any other value of the field.
  int Kind() const { return ThreeWay(flags >> 24 & 0xF); }
  int Side() const { return ThreeWay(flags >> 20 & 0xF); }
  bool HasCompanion() const { return (flags >> 16 & 0xF) == 1; }
  int Length() const;

 private:
  static int ThreeWay(std::uint32_t field) { return field <= 1 ? static_cast<int>(field) : -1; }
};

struct FenceMoveSet {
  std::array<std::int32_t, 4> keptHeader{};
  std::int32_t stepSize = 0;
  std::vector<std::vector<FenceMove>> tables;  // T tables of M moves
  FenceTrees trees;                            // M trees, shared by every table
  // Counts the times the trees were replaced or pruned, so that creatures sharing the set
  // know when the combo nodes they hold are gone.
  std::uint64_t treeGeneration = 0;

  int MoveCount() const { return static_cast<int>(trees.size()); }
  FenceMoveSet Clone() const;
};

// A move can be played when it has steps, each at least one frame long and playing an action
// of the model's table, whose lengths add up to a frame count that fits.
bool FenceMovePlayable(const FenceMove& move, int actionCount);

// Index of the first move of `table` with that id; -1 when none.
int FindFenceMove(const std::vector<FenceMove>& table, std::int32_t id);

// nullopt when the bytes are not a whole move file; a wrong version reports
// "Fence File Version incorrect! :<fileName>" to the debug trace.
std::optional<FenceMoveSet> ReadFenceMoves(std::span<const std::uint8_t> file, const std::string& fileName);

// Reads "<directory>\<model name up to its first '.'>.fn" through the resolver.
std::optional<FenceMoveSet> LoadFenceMoves(const std::string& directory, const std::string& modelName);

}  // namespace game
