/*
 * Parses command text against a keyword table and dispatches it by mode to query, change or action
 * functions of the game services. ExecuteGameCommand upper-cases the text. ParseGameCommand strips
 * a sign, takes the first table keyword the text starts with, and collects that entry's numbers.
 * One of three switches then handles the command for the mode. A keyword that a mode's switch does
 * not list does nothing in that mode, and FIGHT appears in none of them.
 */
#include "game/data/game_commands.h"

#include <cstdint>
#include <string>

#include "game/data/ascii_text.h"
#include "game/flow/game_services.h"

namespace game {

const GameCommandEntry kGameCommands[9] = {
    {kAttrCommand, "ATTR", 1}, {kItemCommand, "ITEM", 2}, {kAutoptCommand, "AUTOPT", 1},
    {kFlagCommand, "FLAG", 1}, {kMoneyCommand, "MONEY", 0}, {kShopCommand, "SHOP", 1},
    {kRestCommand, "REST", 0}, {kFightCommand, "FIGHT", 1}, {kGameCommand, "GAME", 1},
};

GameCommandId ParseGameCommand(std::string_view text, std::vector<std::int32_t>& numbers, int& sign) {
  numbers.clear();
  sign = 0;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    sign = text.front() == '+' ? 1 : 2;
    text.remove_prefix(1);
  }
  for (const GameCommandEntry& entry : kGameCommands) {
    if (!text.starts_with(entry.keyword)) continue;
    std::string_view rest = text.substr(std::string_view(entry.keyword).size());
    // With numberCount 2, the text before the first '_' becomes one number and the rest the last,
    // so +ITEM3_5 gives sign 1 and numbers {3, 5}; counts of 0 or 1 skip this loop.
    for (int i = 1; i < entry.numberCount; ++i) {
      const std::size_t separator = rest.find('_');
      numbers.push_back(LeadingDecimal(rest.substr(0, separator)));
      // Without a separator the rest becomes empty, so any later number reads as 0.
      rest = separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
    }
    numbers.push_back(LeadingDecimal(rest));
    return entry.id;
  }
  return kUnknownCommand;
}

namespace {

int QueryGameState(GameCommandId id, const std::vector<std::int32_t>& n) {
  switch (id) {
    case kAttrCommand: return GameLeaderAttribute(n[0]);
    case kItemCommand: return MatchGameGivenItem(n[0], n[1]);
    case kAutoptCommand: return SceneEventRunCount(n[0]);
    case kMoneyCommand: return GameMoney();
    default: return 0;
  }
}

void ChangeGameState(GameCommandId id, const std::vector<std::int32_t>& n, int sign, int value) {
  switch (id) {
    case kAttrCommand: ChangeGameLeaderAttribute(n[0], sign, value); break;
    case kItemCommand: ChangeGameItem(n[0], n[1], sign, value); break;
    case kFlagCommand: SetGameStoryFlag(n[0], value); break;
    case kMoneyCommand: ChangeGameMoney(sign, value); break;
    default: break;
  }
}

void RunGameAction(GameCommandId id, const std::vector<std::int32_t>& n) {
  switch (id) {
    case kAutoptCommand: TriggerSceneEvent(n[0]); break;
    case kShopCommand: OpenGameShop(n[0]); break;
    case kRestCommand: GameRest(); break;
    case kGameCommand: StartGameMiniGame(n[0]); break;
    default: break;
  }
}

}  // namespace

SystemCallResult ExecuteGameCommand(SystemCallResult* record, int mode, char* command, int value) {
  SystemCallResult result;
  std::vector<std::int32_t> numbers;
  int sign = 0;
  // A null command counts as unknown, so the record still receives the zero result.
  const GameCommandId id = command ? ParseGameCommand(AsciiUpper(command), numbers, sign) : kUnknownCommand;
  if (id != kUnknownCommand) {
    if (mode == 0) result.first = QueryGameState(id, numbers);
    if (mode == 1) ChangeGameState(id, numbers, sign, value);
    if (mode == 2) RunGameAction(id, numbers);
  }
  if (record) *record = result;
  return result;
}

}  // namespace game
