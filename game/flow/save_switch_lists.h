// Save section 9: the switches waiting for their scene, then (except in the super save) the
// current scene's object records: an int32 count and {int32 object number, int32 state}
// entries, an int32 count and 60-byte records of fifteen 32-bit values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace game {

struct PendingSwitch {
  std::int32_t object = 0;  // the object number, which names its scene
  std::int32_t state = 0;
  bool operator==(const PendingSwitch&) const = default;
};

using SceneObjectRecord = std::array<std::int32_t, 15>;

struct SwitchLists {
  std::vector<PendingSwitch> pending;
  std::vector<SceneObjectRecord> objects;
};

std::vector<std::uint8_t> EncodeSwitchLists(const SwitchLists& lists, bool pendingOnly);
// None when a count is negative or its entries do not fit in the bytes.
std::optional<SwitchLists> DecodeSwitchLists(std::span<const std::uint8_t> bytes, bool pendingOnly);

}  // namespace game
