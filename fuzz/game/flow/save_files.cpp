// The save-file readers: a slot file parsed whole (for a scene table of 8 scenes, 64 events
// and 4 heroes) and the super save's check and reader. Input: the first byte picks the reader
// (even: slot, odd: super save), the rest is the file.
#include <cstdint>
#include <span>

#include "game/flow/save_slot_content.h"
#include "game/flow/super_save.h"
#include "platform/debug_trace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    platform::setDebugTraceSink([](const std::string&) {});  // refusals are expected here
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    const auto slot = game::ParseSaveSlot(file, 64, 8, 4);
    if (slot && (slot->runCounts.size() > 64 + 4 || slot->sceneStates.SceneCount() > 600 || slot->souls.size() > 4))
      __builtin_trap();
  } else {
    const auto read = game::ParseSuperSave(file);
    if (game::CheckSuperSave(file) == 1 && file.size() < 60) __builtin_trap();
    if (read && read->runCounts.size() > file.size()) __builtin_trap();
  }
  return 0;
}
