// The boss appearance table read from an arbitrary "resource/bi.dat", and the input parsed as
// one line.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "game/data/boss_appear_info.h"
#include "support/input_file.h"

// Feeds the input to the boss appearance table as resource/bi.dat, and separately as one line to
// ParseBossAppearLine. The folder is made current only once, so the file written before the table
// is built is the one it reads. The run traps if any entry holds more than kMaxIds boss ids, or if
// lookups at 0 or at size+1 return an entry.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  static const bool entered = [] {
    const auto root = std::filesystem::path(folder.write("entered", nullptr, 0)).parent_path();
    std::filesystem::create_directories(root / "resource");
    std::filesystem::current_path(root);
    return true;
  }();
  (void)entered;
  folder.write("resource/bi.dat", data, size);
  const game::GhAppearBossInfo table;
  for (const auto& entry : table.Entries())
    if (entry.bossIds.size() > game::BossAppearEntry::kMaxIds) __builtin_trap();
  if (table.Entry(0) || table.Entry(static_cast<int>(table.Entries().size()) + 1)) __builtin_trap();
  const auto line = game::ParseBossAppearLine(std::string_view(reinterpret_cast<const char*>(data), size));
  if (line && line->bossIds.size() > game::BossAppearEntry::kMaxIds) __builtin_trap();
  return 0;
}
