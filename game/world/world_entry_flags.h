// The flag word shared by the running world's objects, NPC actors and positional sound slots.
#pragma once

#include <cstdint>

namespace game {

constexpr std::uint32_t kWorldEntryPresent = 0x0001;  // shown (a sound slot: playing)
constexpr std::uint32_t kWorldEntrySkyOrMountain = 0x1000;  // a second "present" bit
constexpr std::uint32_t kWorldEntryDisabled = 0x2000;

// An entry takes part in updates and showing while one of its present bits is set and it is
// not disabled.
constexpr bool IsWorldEntryActive(std::uint32_t flags) {
  return (flags & (kWorldEntryPresent | kWorldEntrySkyOrMountain)) != 0 && (flags & kWorldEntryDisabled) == 0;
}

}  // namespace game
