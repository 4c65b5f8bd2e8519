// A talk script parsed from a file, then run as a talk would run it: names resolved, every
// condition and script evaluated (system calls answered as the game answers them), options
// filtered, nodes chosen, and the tree reset.
#include <cstdint>

#include "game/talk/talk_expr.h"
#include "game/talk/talk_player_base.h"
#include "game/talk/talk_script.h"
#include "support/input_file.h"

namespace {

// The game's procedure upper-cases the command text in place and answers with a record.
game::SystemCallResult answerSystemCall(game::SystemCallResult* record, int, char* command, int value) {
  for (char* c = command; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  *record = game::SystemCallResult{0, value, 1};
  return *record;
}

void exercise(game::CBaseTalkPlayer& player, game::CBaseListContainer& node) {
  if (node.Condition()) node.Condition()->Evaluate();
  if (node.Script()) node.Script()->Evaluate();
  node.FilterOptions();
  node.Choose(player);
  for (int i = 0; i < node.ChildCount(); ++i) exercise(player, *node.GetChild(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  game::SetSystemCallback(answerSystemCall);
  game::CBaseTalkPlayer player;
  const auto outcome = game::ParseTalkScript(player, folder.write("talk.pt", data, size));
  if (!outcome.opened || outcome.result < 0 || outcome.result > 2) __builtin_trap();
  player.Resolve(player);
  exercise(player, player);
  player.Reset();
  return 0;
}
