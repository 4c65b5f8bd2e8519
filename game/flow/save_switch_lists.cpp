/*
 * Encodes and decodes save section 9 as little-endian int32 values. DecodeSwitchLists reads back
 * what EncodeSwitchLists wrote only when both are given the same pendingOnly flag, because with it
 * set the object list is neither written nor read.
 */
#include "game/flow/save_switch_lists.h"

#include "game/components/byte_cursor.h"
#include "game/data/little_endian.h"

namespace game {

std::vector<std::uint8_t> EncodeSwitchLists(const SwitchLists& lists, bool pendingOnly) {
  std::vector<std::uint8_t> bytes;
  le::PutI32(bytes, static_cast<std::int32_t>(lists.pending.size()));
  for (const PendingSwitch& pending : lists.pending) {
    le::PutI32(bytes, pending.object);
    le::PutI32(bytes, pending.state);
  }
  if (pendingOnly) return bytes;
  le::PutI32(bytes, static_cast<std::int32_t>(lists.objects.size()));
  for (const SceneObjectRecord& record : lists.objects)
    for (std::int32_t value : record) le::PutI32(bytes, value);
  return bytes;
}

std::optional<SwitchLists> DecodeSwitchLists(std::span<const std::uint8_t> bytes, bool pendingOnly) {
  ByteCursor cursor(bytes);
  SwitchLists lists;
  // Count is given the bytes each entry takes (8 for two int32s, 60 for a record), so a negative
  // count, or one the remaining bytes cannot hold, fails the cursor. A single check at the end
  // then answers for every read.
  lists.pending.resize(static_cast<std::size_t>(cursor.Count(8)));
  for (PendingSwitch& pending : lists.pending) {
    pending.object = cursor.I32();
    pending.state = cursor.I32();
  }
  if (!pendingOnly) {
    lists.objects.resize(static_cast<std::size_t>(cursor.Count(sizeof(SceneObjectRecord))));
    for (SceneObjectRecord& record : lists.objects)
      for (std::int32_t& value : record) value = cursor.I32();
  }
  if (cursor.Failed()) return std::nullopt;
  return lists;
}

}  // namespace game
