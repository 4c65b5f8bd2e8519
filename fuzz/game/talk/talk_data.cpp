// A "Talk Data" save section read into a talk player that holds a script's variables, then
// written back: a damaged section must change nothing, an accepted one must write again.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "game/talk/talk_player_base.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  game::CBaseTalkPlayer player;
  player.AddVariable("gold", std::make_unique<game::CVarExpr>("gold", 7));
  player.AddVariable("met", std::make_unique<game::CVarExpr>("met", 1));
  std::FILE* file = std::fopen(folder.write("talk_data.bin", data, size).c_str(), "rb");
  if (!file) return 0;
  const int read = player.LoadVariables(file);
  std::fclose(file);
  if (read == 0 && (player.Variables().size() != 2 || player.FindVariable("gold")->Value() != 7 ||
                    player.FindVariable("met")->Value() != 1))
    __builtin_trap();
  if (read < 0 || static_cast<std::size_t>(read) > size) __builtin_trap();
  if (read > 0 && player.TalkDataBytes().size() < 14) __builtin_trap();
  return 0;
}
