// The battle's three text files read from an arbitrary input: as hit reference points, as
// battle scripts (read as they stand, however damaged) and as throw points.
#include <cstdint>
#include <filesystem>

#include "game/battle/battle_files.h"
#include "platform/message_box.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  static const bool entered = [] {
    std::filesystem::current_path(std::filesystem::path(folder.write("entered", nullptr, 0)).parent_path());
    platform::setMessageBoxSink([](const std::string&, const std::string&) {});
    return true;
  }();
  (void)entered;
  folder.write("battle.txt", data, size);

  std::vector<game::HitVertexRecord> records;
  game::ReadHitVertexFile("battle.txt", records);
  for (const auto& record : records)
    if (record.key.empty() || record.key.size() > game::HitVertexRecord::kMaxKeyLength) __builtin_trap();

  game::CBattleScriptData script;
  if (script.Load("battle.txt") != 1) __builtin_trap();

  game::BattleThrowData throws;
  if (game::ReadThrowDataFile("battle.txt", throws) != 1) __builtin_trap();
  return 0;
}
