// Builds move files (.fn) of sword-fighting creatures: header, T tables of M move records
// and M move trees written depth first.
#pragma once

#include <cstdint>
#include <vector>

namespace formats {

struct FnStep {
  std::int32_t kept = 0;
  std::int32_t action = 0;
  std::int32_t playMode = 0;
  std::uint32_t flags = 0;  // 28-31 first-frame rule, 26-27 trail/hide, 24-25 movement
  std::int32_t length = 1;
  float end[3] = {};
  float turns[3] = {};  // degrees about axes 2, 0, 1
  std::uint8_t startOffset = 0;
  std::uint8_t endTrim = 0;
  std::uint8_t afterimageRate = 0;
  std::uint8_t afterimageFade = 0;
};

struct FnMove {
  std::int32_t id = 0;
  std::int32_t keptA = 0;
  std::uint32_t flags = 0;  // 28-31 camera kind, 24-27 kind, 20-23 side, 16-19 companion
  std::int32_t keptB = 0;
  std::vector<std::uint32_t> events;  // bits 0-15 frame, 16-31 value
  std::vector<FnStep> steps;
};

struct FnTree {
  std::int32_t moveKey = 0;
  std::int32_t comboId = -1;
  std::vector<FnTree> children;
};

struct FnFile {
  std::int32_t version = 0x20001;
  std::int32_t kept[4] = {};
  std::int32_t dropped = 0;
  std::int32_t stepSize = 72;  // only the first stepSize bytes of each 72-byte step are written
  std::vector<std::vector<FnMove>> tables;
  std::vector<FnTree> trees;  // one per move
};

// The file's bytes. The table and move counts written are tables.size() and trees.size().
std::vector<std::uint8_t> fnFile(const FnFile& file);

}  // namespace formats
