// Builds "environment.dat": a 40-byte header with the entry count at byte 32, a directory of
// 20-byte entries (name, record offset, record size) and the records after it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formats {

struct EnvironmentRecord {
  std::array<std::uint8_t, 3> ambient{110, 110, 110};
  std::uint32_t effects = 0;  // 1 fog, 2 rain, 4 drifting particles, 8 lens flare
  std::uint8_t fogIntensity = 0;
  std::array<std::uint8_t, 3> fogColour{};
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  // The long record (28 bytes) carries the flare direction (hundredths) and the drift
  // settings; without it the record has 20 bytes.
  std::optional<std::array<std::int8_t, 3>> flareDirection;
  std::uint8_t driftAmount = 0;  // tens of particles
  std::uint8_t windStrength = 0;
  std::array<std::int8_t, 3> windDirection{};  // 127ths
};

struct EnvironmentEntry {
  std::string name;  // 12 bytes stored, zero-padded
  EnvironmentRecord record;
  std::optional<std::uint32_t> sizeOverride;  // stored in place of the record's size
};

std::vector<std::uint8_t> environmentFile(const std::vector<EnvironmentEntry>& entries);

}  // namespace formats
