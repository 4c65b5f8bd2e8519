#include "game/talk/attribute_programs.h"

#include "game/talk/attribute_program_parse.h"
#include "game/talk/generated_parsers.h"

namespace game {

int ParseCondition(std::string_view text, CBaseTalkPlayer& player, CBaseListContainer& node) {
  AttributeProgramParse parse(player, node);
  return RunConditionParser(parse, text.data(), text.size());
}

int ParseStatements(std::string_view text, CBaseTalkPlayer& player, CBaseListContainer& node) {
  AttributeProgramParse parse(player, node);
  return RunStatementParser(parse, text.data(), text.size());
}

}  // namespace game
