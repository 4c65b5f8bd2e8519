/*
 * Opens the root script file and runs the generated parser over it through a TalkScriptParse bound
 * to the player. It reports whether the file opened, the parser's result, and whether the parse
 * stopped with the root still open.
 */
#include "game/talk/talk_script.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/talk/generated_parsers.h"
#include "game/talk/talk_script_parse.h"
#include "platform/files.h"

namespace game {

TalkScriptParseOutcome ParseTalkScript(CBaseTalkPlayer& player, std::string_view scriptName) {
  TalkScriptParseOutcome outcome;
  const auto path = platform::resolvePath(scriptName);
  std::error_code error;
  std::FILE* root =
      path && std::filesystem::is_regular_file(*path, error) ? platform::openFile(*path, "r") : nullptr;
  if (!root) return outcome;
  outcome.opened = true;
  TalkScriptParse parse(player, root, *path);
  outcome.result = RunTalkParser(parse, root);
  // Read before the parse's destructor runs Finish, which closes every open file, the root
  // included.
  outcome.rootLeftOpen = parse.RootStillOpen();
  return outcome;
}

}  // namespace game
