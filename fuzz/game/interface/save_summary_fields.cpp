// The fields of a slot summary as the save window shows them, and slot file names. Input: the
// first 100 bytes are a summary (missing bytes zero), the rest a file name. The name read back
// holds at most 21 bytes; the play time text stays short; a slot number is 0..99.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "game/interface/record_window.h"
#include "game/interface/save_slot_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  game::SaveSummary summary{};
  std::memcpy(summary.data(), data, std::min(size, summary.size()));
  const game::SaveSummaryFields fields = game::ReadSaveSummaryFields(summary);
  if (fields.name.size() > 21) __builtin_trap();
  if (game::FormatPlayTime(fields.playTime).size() > 24) __builtin_trap();
  if (size > summary.size()) {
    const std::string_view name(reinterpret_cast<const char*>(data) + summary.size(), size - summary.size());
    if (const auto number = game::SaveSlotNumberOfName(name); number && (*number < 0 || *number > 99))
      __builtin_trap();
  }
  return 0;
}
