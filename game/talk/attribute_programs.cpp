/*
 * Each entry point runs its generated parser on a fresh AttributeProgramParse and then calls the
 * matching Finish method. The node thus gets its result before the parse, and any nodes still
 * unclaimed, are destroyed.
 */
#include "game/talk/attribute_programs.h"

#include "game/talk/attribute_program_parse.h"
#include "game/talk/generated_parsers.h"

namespace game {

int ParseCondition(std::string_view text, CBaseTalkPlayer& player, CBaseListContainer& node) {
  AttributeProgramParse parse(player, node);
  const int result = RunConditionParser(parse, text.data(), text.size());
  parse.FinishCondition(result);
  return result;
}

int ParseStatements(std::string_view text, CBaseTalkPlayer& player, CBaseListContainer& node) {
  AttributeProgramParse parse(player, node);
  const int result = RunStatementParser(parse, text.data(), text.size());
  parse.FinishStatements();
  return result;
}

}  // namespace game
