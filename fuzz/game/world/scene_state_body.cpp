// Scene-state save sections (type 6): the first two bytes are the scene count of the section
// table (little-endian), the rest the body. A body the store takes holds non-decreasing slice
// ends over exactly its entries and writes back to the same bytes, padding zeroed.
#include <cstdint>
#include <span>

#include "game/world/scene_state_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int count = data[0] | data[1] << 8;
  const std::span<const std::uint8_t> body(data + 2, size - 2);
  game::SceneStateStore store;
  if (!store.ReadBody(count, body)) {
    if (store.SceneCount() != 0) __builtin_trap();
    return 0;
  }
  if (store.SceneCount() != count || count > game::SceneStateStore::kMaxScenes) __builtin_trap();
  std::int16_t previous = 0;
  for (const std::int16_t end : store.SliceEnds()) {
    if (end < previous) __builtin_trap();
    previous = end;
  }
  if (store.Entries().size() != static_cast<std::size_t>(previous)) __builtin_trap();
  const std::vector<std::uint8_t> written = store.WriteBody();
  if (written.size() != body.size()) __builtin_trap();
  for (std::size_t i = 0; i < written.size(); ++i) {
    const bool padding = i >= 4u * count && (i - 4u * count) % 8 >= 6;
    if (written[i] != (padding ? 0 : body[i])) __builtin_trap();
  }
  for (int k = 0; k < store.SceneCount(); ++k)
    if (!store.Find(store.SceneIds()[static_cast<std::size_t>(k)])) __builtin_trap();
  return 0;
}
